#pragma once

#include <cstddef>
#include <cstdint>

namespace juce {
class MemoryBlock;
}

// Length-prefixed blocks, the framing of the product's saved state: each block is a uint32 length
// in host byte order (little-endian here) followed by that many bytes; blocks follow one another
// without padding or terminator.
//
// Writing: set `target` to the destination, then appendBlock once per block. Reading:
// setDataBlock with the chunk the host handed over and its size, then getNextBlock once per
// block. The reader never looks outside the chunk: a length field or block that would reach past
// its end reads as "no more blocks", for that call and every later one.
//
// One thread uses an object at a time; it lives for one save or one restore.
class myMemoryBlock {
 public:
  juce::MemoryBlock* target = nullptr;

  // Appends a block of `length` bytes (0 allowed). False, and nothing appended, for a length
  // that a uint32 cannot hold or a missing target.
  bool appendBlock(const void* data, long length);

  // Starts reading the chunk [start, start + chunkSize); `offset` bytes are skipped before the
  // first length field (reading a chunk from its first byte means offset 0).
  void setDataBlock(const void* start, long offset, std::size_t chunkSize);

  // The next block's data and length, or null (length 0) when there is no whole block left.
  const std::uint8_t* getNextBlock(std::uint32_t& length);

  // Bytes of the chunk after the last block read (0 once reading has failed).
  std::size_t remaining() const;
  // The length of the block last written or read.
  std::int64_t lastBlockLength() const { return lastLength; }

 private:
  const std::uint8_t* chunkEnd = nullptr;
  const std::uint8_t* readPosition = nullptr;
  std::int64_t lastLength = 0;
  bool exhausted = true;
};
