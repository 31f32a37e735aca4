/*
 * Checks the program file format: a four-byte identifier, a four-byte size and then the state.
 * ProgramFile::write is compared with files that fileOf assembles independently, and
 * ProgramFile::read is given both good files and files it must refuse. The identifier also tells
 * the reader the byte order: when it matches only after reversing, the size field is reversed too
 * and counts units of four bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProgramFile.h"

namespace {

constexpr juce::int32 productID = 0x51787470;

juce::MemoryBlock bytesOf(std::initializer_list<int> values) {
  juce::MemoryBlock block;
  for (int v : values) {
    const auto byte = static_cast<char>(v);
    block.append(&byte, 1);
  }
  return block;
}

// Each byte holds its own index, so a shifted or shortened copy compares unequal.
juce::MemoryBlock counting(size_t size) {
  juce::MemoryBlock block(size);
  for (size_t i = 0; i < size; ++i)
    static_cast<unsigned char*>(block.getData())[i] = (unsigned char)i;
  return block;
}

// Identifier and size as the file stores them, then the body.
juce::MemoryBlock fileOf(juce::uint32 identifierField, juce::uint32 sizeField,
                         const juce::MemoryBlock& body) {
  // writeInt stores the low byte first, so a caller imitates a big-endian field by passing its
  // value already reversed.
  juce::MemoryOutputStream out;
  out.writeInt(static_cast<int>(identifierField));
  out.writeInt(static_cast<int>(sizeField));
  out.write(body.getData(), body.getSize());
  return out.getMemoryBlock();
}

TEST(ProgramFile, ATwentyByteStateGivesATwentyEightByteFileLedByIdentifierAndSize) {
  const juce::MemoryBlock state = counting(20);
  juce::MemoryOutputStream out;
  ASSERT_TRUE(ProgramFile::write(out, productID, state));
  const juce::MemoryBlock file = out.getMemoryBlock();
  ASSERT_EQ(file.getSize(), 28u);
  EXPECT_EQ(file, fileOf(productID, 20, state));
  // Spells the header out in bytes, so that a byte order mistaken in both write and fileOf would
  // still show.
  EXPECT_EQ(bytesOf({0x70, 0x74, 0x78, 0x51, 20, 0, 0, 0}), juce::MemoryBlock(file.getData(), 8));

  juce::MemoryInputStream in(file, false);
  juce::MemoryBlock read;
  EXPECT_TRUE(ProgramFile::read(in, productID, read).wasOk());
  EXPECT_EQ(read, state);
}

TEST(ProgramFile, ASizeFieldReadingABigEndianTwentyIsReadAsEightyBytesAfterReversing) {
  const juce::MemoryBlock state = counting(80);
  // The field 0x14000000 reverses to 20, and 20 units of four bytes make the 80 bytes of state.
  const juce::MemoryBlock file =
      fileOf(juce::ByteOrder::swap(static_cast<juce::uint32>(productID)), 0x14000000, state);
  juce::MemoryInputStream in(file, false);
  juce::MemoryBlock read;
  EXPECT_TRUE(ProgramFile::read(in, productID, read).wasOk());
  EXPECT_EQ(read, state);
}

TEST(ProgramFile, BytesAfterTheAnnouncedStateAreLeftUnread) {
  // The size field says 4 while ten bytes follow; only the first four belong to the state.
  juce::MemoryBlock file = fileOf(productID, 4, counting(10));
  juce::MemoryInputStream in(file, false);
  juce::MemoryBlock read;
  EXPECT_TRUE(ProgramFile::read(in, productID, read).wasOk());
  EXPECT_EQ(read, counting(4));
}

// An input whose length is unknown until it ends, as a pipe's would be.
class UnsizedStream : public juce::InputStream {
 public:
  // Copies the bytes, so the stream does not depend on the caller's block. Everything but the
  // length is forwarded to the inner stream.
  explicit UnsizedStream(const juce::MemoryBlock& bytes)
      : inner(bytes.getData(), bytes.getSize(), true) {}
  // In JUCE -1 means that the length is unknown, so a reader cannot compare the announced size
  // with it beforehand.
  juce::int64 getTotalLength() override { return -1; }
  bool isExhausted() override { return inner.isExhausted(); }
  int read(void* buffer, int bytes) override { return inner.read(buffer, bytes); }
  juce::int64 getPosition() override { return inner.getPosition(); }
  bool setPosition(juce::int64 position) override { return inner.setPosition(position); }

 private:
  juce::MemoryInputStream inner;
};

TEST(ProgramFile, FilesThatDoNotFitAreRefusedAndLeaveTheStateAsItWas) {
  struct Case {
    const char* description;
    juce::MemoryBlock file;
    bool unsized;
  };
  const juce::uint32 reversedID = juce::ByteOrder::swap(static_cast<juce::uint32>(productID));
  // The size 0xfffffff0 reverses to 0xf0ffffff, and four times that is about 16.2 billion, which
  // no longer fits in 32 bits. In the last case the identifier matches as it stands, so the size
  // is taken unreversed as 0x65000000, far more than the eight bytes present.
  const std::vector<Case> cases = {
      {"shorter than its header", bytesOf({0x70, 0x74, 0x78, 0x51, 20}), false},
      {"empty", juce::MemoryBlock(), false},
      {"truncated state", fileOf(productID, 20, counting(19)), false},
      {"truncated state of unknown length", fileOf(productID, 20, counting(19)), true},
      {"big-endian size whose fourfold is beyond the file",
       fileOf(reversedID, 0x14000000, counting(20)), false},
      {"size field asking for 16 GiB", fileOf(reversedID, 0xfffffff0u, counting(64)), false},
      {"100 MiB announced in a small file", fileOf(productID, 104857600u, counting(64)), false},
      {"100 MiB announced in a stream of unknown length",
       fileOf(productID, 104857600u, counting(64)), true},
      {"another product's identifier", fileOf(0x41424344, 4, counting(4)), false},
      {"identifier right only before reversing", fileOf(productID, 0x01000000 * 0x65u, counting(8)),
       false},
  };
  for (const auto& c : cases) {
    // A recognisable old state: a failed read must not have resized or partly filled it.
    juce::MemoryBlock state = bytesOf({9, 9, 9});
    juce::MemoryInputStream sized(c.file, false);
    UnsizedStream unsized(c.file);
    // The cast gives both branches the common base type; the two stream classes are otherwise
    // unrelated.
    juce::InputStream& in = c.unsized ? static_cast<juce::InputStream&>(unsized) : sized;
    const juce::Result result = ProgramFile::read(in, productID, state);
    EXPECT_TRUE(result.failed()) << c.description;
    EXPECT_TRUE(result.getErrorMessage().isNotEmpty()) << c.description;
    EXPECT_EQ(state, bytesOf({9, 9, 9})) << c.description;
  }
}

}  // namespace
