/*
 * Checks how myMemoryBlock frames blocks of bytes in a chunk, each as a four-byte length followed
 * directly by its data, without padding. The framed helper writes through appendBlock, and the
 * tests read back through setDataBlock and repeated getNextBlock calls until one returns null. The
 * remaining tests damage the chunk or pass bad arguments, to show that reading stays inside the
 * chunk and that refused appends write nothing.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

#include "myMemoryBlock.h"

namespace {

std::vector<std::uint8_t> framed(const std::vector<std::vector<std::uint8_t>>& blocks) {
  juce::MemoryBlock chunk;
  myMemoryBlock writer;
  writer.target = &chunk;
  for (const auto& block : blocks)
    EXPECT_TRUE(writer.appendBlock(block.data(), static_cast<long>(block.size())));
  const auto* bytes = static_cast<const std::uint8_t*>(chunk.getData());
  // Copies the bytes out, because the chunk ends with this function.
  return {bytes, bytes + chunk.getSize()};
}

// Every block the reader returns from the first `size` bytes of the chunk.
std::vector<std::uint32_t> lengthsRead(const std::vector<std::uint8_t>& chunk, size_t size) {
  myMemoryBlock reader;
  reader.setDataBlock(chunk.data(), 0, size);
  std::vector<std::uint32_t> lengths;
  std::uint32_t length = 0;
  // Only a null pointer ends the loop. An empty block has length 0 but a non-null pointer, which
  // may equal the end of the chunk.
  while (const auto* data = reader.getNextBlock(length)) {
    EXPECT_GE(data, chunk.data());
    EXPECT_LE(data + length, chunk.data() + size);
    lengths.push_back(length);
  }
  EXPECT_EQ(reader.getNextBlock(length), nullptr) << "a failed read stays failed";
  return lengths;
}

TEST(StateFraming, BlocksOfTwelveAndZeroBytesFrameToTwentyAndReadBack) {
  const auto chunk = framed({std::vector<std::uint8_t>(12, 7), {}});
  ASSERT_EQ(chunk.size(), 20u);
  myMemoryBlock reader;
  reader.setDataBlock(chunk.data(), 0, chunk.size());
  // Starts from 99 so that the length 0 of the second block must really have been written.
  std::uint32_t first = 99, second = 99;
  const auto* a = reader.getNextBlock(first);
  const auto* b = reader.getNextBlock(second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(first, 12u);
  EXPECT_EQ(second, 0u);
  // The 12 data bytes of the first block and the 4-byte length field of the second lie between the
  // two pointers.
  EXPECT_EQ(b - a, 16);
  EXPECT_EQ(a[11], 7);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(reader.getNextBlock(first), nullptr);
}

TEST(StateFraming, TruncatedChunksReadOnlyTheirWholeBlocks) {
  const auto chunk = framed({std::vector<std::uint8_t>(5, 1), std::vector<std::uint8_t>(3, 2)});
  ASSERT_EQ(chunk.size(), 16u);
  struct Case {
    size_t size;
    std::vector<std::uint32_t> lengths;
  };
  // The blocks take 4 + 5 = 9 and 4 + 3 = 7 bytes. Size 9 therefore just holds the first, 8 cuts
  // its last byte, and 10 to 15 leave the second incomplete.
  const Case cases[] = {{16, {5, 3}}, {15, {5}}, {12, {5}}, {11, {5}},
                        {9, {5}},     {8, {}},   {3, {}},   {0, {}}};
  for (const auto& c : cases) EXPECT_EQ(lengthsRead(chunk, c.size), c.lengths) << c.size;
}

TEST(StateFraming, OversizedLengthFieldsEndTheReading) {
  // Four data bytes follow the field, so 5 is one too many. 0xFFFFFFFC plus the field's own 4
  // bytes wraps to 0 in 32 bits, and 0x80000000 is negative when read as signed.
  for (std::uint32_t declared : {5u, 0xFFFFFFFFu, 0x80000000u, 0xFFFFFFFCu}) {
    std::vector<std::uint8_t> chunk(4 + 4, 0);
    std::memcpy(chunk.data(), &declared, 4);
    EXPECT_TRUE(lengthsRead(chunk, chunk.size()).empty()) << declared;
  }
}

TEST(StateFraming, AnOffsetSkipsBytesAndAnOffsetPastTheEndReadsNothing) {
  auto chunk = framed({std::vector<std::uint8_t>(2, 9)});
  chunk.insert(chunk.begin(), 3, 0xAA);
  myMemoryBlock reader;
  // The size counts from the start of the chunk and includes the skipped bytes.
  reader.setDataBlock(chunk.data(), 3, chunk.size());
  std::uint32_t length = 0;
  ASSERT_NE(reader.getNextBlock(length), nullptr);
  EXPECT_EQ(length, 2u);
  reader.setDataBlock(chunk.data(), 100, chunk.size());
  EXPECT_EQ(reader.getNextBlock(length), nullptr);
  reader.setDataBlock(nullptr, 0, 50);
  EXPECT_EQ(reader.getNextBlock(length), nullptr);
}

TEST(StateFraming, AppendRefusesWhatAFieldCannotHold) {
  juce::MemoryBlock chunk;
  myMemoryBlock writer;
  const char byte = 1;
  EXPECT_FALSE(writer.appendBlock(&byte, 1)) << "no target";
  writer.target = &chunk;
  EXPECT_FALSE(writer.appendBlock(&byte, -1));
  // One more than the largest value of a 32-bit length field.
  EXPECT_FALSE(writer.appendBlock(&byte, 0x100000000L));
  EXPECT_FALSE(writer.appendBlock(nullptr, 4));
  EXPECT_EQ(chunk.getSize(), 0u);
  // A null pointer is accepted when there is nothing to copy; only the length field is written.
  EXPECT_TRUE(writer.appendBlock(nullptr, 0));
  EXPECT_EQ(chunk.getSize(), 4u);
}

}  // namespace
