#include "myMemoryBlock.h"

#include <cstring>

// The reading half, free of JUCE so that the fuzzer can build it alone; appendBlock lives in
// myMemoryBlockAppend.cpp.

void myMemoryBlock::setDataBlock(const void* start, long offset, std::size_t chunkSize) {
  const auto* begin = static_cast<const std::uint8_t*>(start);
  chunkEnd = begin + (begin != nullptr ? chunkSize : 0);
  readPosition = begin;
  exhausted = begin == nullptr || offset < 0 || static_cast<std::size_t>(offset) > chunkSize;
  lastLength = exhausted ? 0 : offset;
}

std::size_t myMemoryBlock::remaining() const {
  if (exhausted) return 0;
  return static_cast<std::size_t>(chunkEnd - readPosition) - static_cast<std::size_t>(lastLength);
}

const std::uint8_t* myMemoryBlock::getNextBlock(std::uint32_t& length) {
  length = 0;
  // Sizes are compared as what is left of the chunk, never as pointers moved past its end.
  if (remaining() < sizeof(std::uint32_t)) {
    exhausted = true;
    return nullptr;
  }
  const std::uint8_t* field = readPosition + lastLength;
  std::uint32_t declared = 0;
  std::memcpy(&declared, field, sizeof declared);
  if (declared > remaining() - sizeof(std::uint32_t)) {
    exhausted = true;
    return nullptr;
  }
  readPosition = field + sizeof(std::uint32_t);
  lastLength = declared;
  length = declared;
  return readPosition;
}
