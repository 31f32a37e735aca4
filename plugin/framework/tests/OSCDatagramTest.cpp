/*
 * Checks that decodeOSCMessage turns the raw bytes of one OSC message into a juce::OSCMessage, and
 * gives an empty optional for input it cannot read whole. One handwritten message serves as the
 * good input and, cut to every shorter length, as bad input. A table adds datagrams that are wrong
 * in other ways, such as a missing comma or an unsupported type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "OSCDatagram.h"

namespace {

using Bytes = std::vector<unsigned char>;

// "/a/b" ",ifsb" 7 0.5 "hi" blob(1 2 3), written byte by byte after the OSC 1.0 layout.
Bytes everyType() {
  // Each part is filled with zeros to a multiple of four bytes: the blob's length 3 is followed by
  // three bytes and one zero. The whole message is 36 bytes.
  return {'/',  'a', '/', 'b', 0,   0, 0, 0,   // address
          ',',  'i', 'f', 's', 'b', 0, 0, 0,   // type tags
          0,    0,   0,   7,                   // int32
          0x3f, 0,   0,   0,                   // float32 0.5
          'h',  'i', 0,   0,                   // string
          0,    0,   0,   3,   1,   2, 3, 0};  // blob
}

TEST(OSCDatagram, ReadsEachArgumentTypeFromItsBytes) {
  const Bytes bytes = everyType();
  const auto message = decodeOSCMessage(bytes.data(), bytes.size());
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->getAddressPattern().toString(), "/a/b");
  ASSERT_EQ(message->size(), 4);
  EXPECT_EQ((*message)[0].getInt32(), 7);
  EXPECT_EQ((*message)[1].getFloat32(), 0.5f);
  EXPECT_EQ((*message)[2].getString(), "hi");
  EXPECT_EQ((*message)[3].getBlob(), juce::MemoryBlock("\x01\x02\x03", 3));
}

TEST(OSCDatagram, EveryShorterPrefixOfAMessageIsRefused) {
  const Bytes bytes = everyType();
  // Size 35 lacks only the zero that pads the blob, so padding is required even where no value is
  // missing.
  for (size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(decodeOSCMessage(bytes.data(), size).has_value()) << size;
}

TEST(OSCDatagram, MalformedOrUnsupportedDatagramsAreRefused) {
  struct Case {
    const char* description;
    Bytes bytes;
  };
  // The string case fills its four bytes without a terminating zero. The blob case announces
  // 0x7fffffff bytes, the largest int32, so adding a position to it in signed 32-bit arithmetic
  // would overflow.
  const std::vector<Case> cases = {
      {"no type tags", {'/', 'a', 0, 0}},
      {"type tags without comma", {'/', 'a', 0, 0, 'i', 0, 0, 0, 0, 0, 0, 1}},
      {"address without slash", {'a', 0, 0, 0, ',', 0, 0, 0}},
      {"unsupported type", {'/', 'a', 0, 0, ',', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"bytes after the arguments", {'/', 'a', 0, 0, ',', 0, 0, 0, 0, 0, 0, 0}},
      {"string running to the end", {'/', 'a', 0, 0, ',', 's', 0, 0, 'a', 'b', 'c', 'd'}},
      {"blob longer than the datagram",
       {'/', 'a', 0, 0, ',', 'b', 0, 0, 0x7f, 0xff, 0xff, 0xff, 1, 2, 3, 4}},
      {"bundle", {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"address with a blank", {'/', 'a', ' ', 0, ',', 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(decodeOSCMessage(c.bytes.data(), c.bytes.size()).has_value()) << c.description;
}

}  // namespace
