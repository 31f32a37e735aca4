/*
 * Checks the functions that turn a tracker's characteristic bytes into values, and the one that
 * turns a command into bytes, with no radio involved. Most decoder cases are tables run through a
 * small harness, which holds the decoded value and the buffer a decoder may allocate for it.
 * Separate tests use one harness for several runs, or preset its value, to show that a refused
 * input leaves the earlier result in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hx_memory.h"
#include "hx_tracker_value.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs a decoder on an exactly sized heap copy of the bytes (none at all for an empty value), so
// that the address sanitizer catches any read past the end.
class Decoding {
 public:
  // Decoders that give a text or an address allocate buffer_, and it stays with this object across
  // runs until it is freed here.
  ~Decoding() { hx_free(buffer_); }

  // Gives back the decoder's own verdict. The input copy is freed on return, so a decoded text or
  // address has to live in buffer_ and not point into the input. value_ and buffer_ are not
  // cleared between runs.
  bool Run(HXTrackerUnmarshalFunc decoder, const Bytes& bytes) {
    std::unique_ptr<uint8_t[]> exact;
    if (!bytes.empty()) {
      exact.reset(new uint8_t[bytes.size()]);
      std::memcpy(exact.get(), bytes.data(), bytes.size());
    }
    return decoder(&value_, &buffer_, exact.get(), bytes.size());
  }

  HXTrackerValue value_{};
  void* buffer_ = nullptr;
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Takes the first part by value and appends to that copy, so the shared prefix constant stays
// unchanged.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Stands for the nine bytes a firmware value carries before its text. They are not zero, so a
// decoder that began too early would give a different text instead of an empty one.
const Bytes kFirmwarePrefix(9, 0xEE);

// One row of the table. When decoded is false, text is null and is not looked at; name becomes
// part of the test's name.
struct TextCase {
  const char* name;
  HXTrackerUnmarshalFunc decoder;
  Bytes wire;
  bool decoded;
  const char* text;
};

class TextDecoders : public testing::TestWithParam<TextCase> {};

TEST_P(TextDecoders, GiveATerminatedTextOrRefuseAShortValue) {
  const TextCase& c = GetParam();
  Decoding d;
  ASSERT_EQ(d.Run(c.decoder, c.wire), c.decoded);
  // In a new harness, a refusal must leave both pointers null, so nothing has been allocated for a
  // value that is not used.
  if (!c.decoded) {
    EXPECT_EQ(d.value_.text, nullptr);
    EXPECT_EQ(d.buffer_, nullptr);
    return;
  }
  ASSERT_NE(d.value_.text, nullptr);
  EXPECT_EQ(static_cast<const void*>(d.value_.text), d.buffer_)
      << "the text lives in the owned buffer";
  EXPECT_STREQ(d.value_.text, c.text);
}

// The two decoders differ on text without a zero. A manufacturer value of the single byte "X"
// gives an empty text, while a firmware text of the single byte "4" is kept. Both stop at eight
// characters: "ABCDEFGHI" gives "ABCDEFGH" and "123456789A" gives "12345678". Nine bytes of
// firmware prefix with nothing after them are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextDecoders,
    testing::Values(
        TextCase{"ManufacturerTerminated", hx_tracker_unmarshal_manufacturer, Text({"Acme", 5}),
                 true, "Acme"},
        TextCase{"ManufacturerNineBytesWithoutZeroKeepsEight", hx_tracker_unmarshal_manufacturer,
                 Text("ABCDEFGHI"), true, "ABCDEFGH"},
        TextCase{"ManufacturerStopsAtZero", hx_tracker_unmarshal_manufacturer, Text({"AB\0CD", 5}),
                 true, "AB"},
        TextCase{"ManufacturerSingleByteIsEmpty", hx_tracker_unmarshal_manufacturer, Text("X"),
                 true, ""},
        TextCase{
            "ManufacturerEmptyValueRefused", hx_tracker_unmarshal_manufacturer, {}, false, nullptr},
        TextCase{"FirmwareTextFromByteNine", hx_tracker_unmarshal_firmware,
                 Concat(kFirmwarePrefix, Text({"1.2.3", 6})), true, "1.2.3"},
        TextCase{"FirmwareKeepsAtMostEightCharacters", hx_tracker_unmarshal_firmware,
                 Concat(kFirmwarePrefix, Text("123456789A")), true, "12345678"},
        TextCase{"FirmwareUnterminatedShortTextReadsOnlyItsBytes", hx_tracker_unmarshal_firmware,
                 Concat(kFirmwarePrefix, Text("7.1")), true, "7.1"},
        TextCase{"FirmwareOneTextByte", hx_tracker_unmarshal_firmware,
                 Concat(kFirmwarePrefix, Text("4")), true, "4"},
        TextCase{"FirmwareWithoutTextRefused", hx_tracker_unmarshal_firmware, kFirmwarePrefix,
                 false, nullptr},
        TextCase{"FirmwareEmptyValueRefused", hx_tracker_unmarshal_firmware, {}, false, nullptr}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// The wire bytes start with w, while the expected components are listed as x, y, z, w, the order
// of the decoded array.
struct OrientationCase {
  const char* name;
  Bytes wire;
  float x, y, z, w;
};

class OrientationDecoder : public testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationDecoder, ReadsBigEndianFixedPointInWireOrderWxyz) {
  const OrientationCase& c = GetParam();
  Decoding d;
  ASSERT_TRUE(d.Run(hx_tracker_unmarshal_orientation, c.wire));
  EXPECT_FLOAT_EQ(d.value_.quaternion[0], c.x);
  EXPECT_FLOAT_EQ(d.value_.quaternion[1], c.y);
  EXPECT_FLOAT_EQ(d.value_.quaternion[2], c.z);
  EXPECT_FLOAT_EQ(d.value_.quaternion[3], c.w);
  // The quaternion is stored in the value itself, so no buffer is allocated.
  EXPECT_EQ(d.buffer_, nullptr);
}

// Each component is a signed 32-bit number divided by 2 to the power 30. In the third case
// 0x20000000 gives w = 0.5, 0x10000000 gives x = 0.25, 0xF0000000 gives y = -0.25 and 0x08000000
// gives z = 0.125. The range reaches down to -2, from 0x80000000. The last case has a seventeenth
// byte, which must be ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrientationDecoder,
    testing::Values(
        OrientationCase{
            "Identity", {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 1},
        OrientationCase{
            "MinusOneOnX", {0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 0, 0, 0},
        OrientationCase{"EachComponentInItsPlace",
                        {0x20, 0, 0, 0, 0x10, 0, 0, 0, 0xF0, 0, 0, 0, 0x08, 0, 0, 0},
                        0.25f,
                        -0.25f,
                        0.125f,
                        0.5f},
        OrientationCase{"LowestBitIsTwoToMinusThirty",
                        {0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0},
                        9.3132257e-10f,
                        -9.3132257e-10f,
                        -2,
                        0},
        OrientationCase{"MostNegativeIsMinusTwo",
                        {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA},
                        0,
                        0,
                        0,
                        -2}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

// For a refused row, byte is only a placeholder; the test then expects its own preset value.
struct ByteCase {
  const char* name;
  HXTrackerUnmarshalFunc decoder;
  Bytes wire;
  bool decoded;
  uint8_t byte;
};

class ByteDecoders : public testing::TestWithParam<ByteCase> {};

TEST_P(ByteDecoders, GiveOneByteOrNoValue) {
  const ByteCase& c = GetParam();
  Decoding d;
  // A marker that no row expects as its result, so a decoder that writes before it refuses is
  // noticed.
  d.value_.byte = 0x5A;
  ASSERT_EQ(d.Run(c.decoder, c.wire), c.decoded);
  EXPECT_EQ(d.value_.byte, c.decoded ? c.byte : 0x5A) << "a refused value leaves the old one";
}

// A battery value is its first byte: 0x39 is 57, whatever follows. A calibration value needs three
// bytes, of which the first must be 1 or 2. The third is the flag, and any non-zero flag becomes
// 1, so {2, 0, 9} gives 1. The middle byte has no effect on the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteDecoders,
    testing::Values(
        ByteCase{"BatteryPercent", hx_tracker_unmarshal_battery_level, {0x64}, true, 100},
        ByteCase{
            "BatteryUsesFirstByte", hx_tracker_unmarshal_battery_level, {0x39, 0x01}, true, 57},
        ByteCase{"BatteryEmptyRefused", hx_tracker_unmarshal_battery_level, {}, false, 0},
        ByteCase{"CalibratedStatusOne", hx_tracker_unmarshal_calibrated, {1, 0x77, 1}, true, 1},
        ByteCase{"CalibratedStatusTwoNotCalibrated",
                 hx_tracker_unmarshal_calibrated,
                 {2, 0x77, 0},
                 true,
                 0},
        ByteCase{"CalibratedAnyNonZeroFlag", hx_tracker_unmarshal_calibrated, {2, 0, 9}, true, 1},
        ByteCase{"CalibratedOtherReportRefused",
                 hx_tracker_unmarshal_calibrated,
                 {0, 0x77, 1},
                 false,
                 0},
        ByteCase{"CalibratedReportThreeRefused",
                 hx_tracker_unmarshal_calibrated,
                 {3, 0x77, 1},
                 false,
                 0},
        ByteCase{"CalibratedShortRefused", hx_tracker_unmarshal_calibrated, {1, 0x77}, false, 0},
        ByteCase{"CalibratedEmptyRefused", hx_tracker_unmarshal_calibrated, {}, false, 0}),
    [](const testing::TestParamInfo<ByteCase>& info) { return info.param.name; });

TEST(OrientationDecoder, RefusesShortValuesAndKeepsThePreviousQuaternion) {
  // A quaternion needs 16 bytes. Length 4 holds one whole component and 15 lacks a single byte, so
  // the length has to be checked before anything is stored.
  for (size_t length : {0, 1, 4, 15}) {
    Decoding d;
    d.value_.quaternion[3] = 1;
    // Bytes of 0x40 would decode to a w slightly above 1, so even a partly stored value would
    // change the 1 set above.
    EXPECT_FALSE(d.Run(hx_tracker_unmarshal_orientation, Bytes(length, 0x40))) << length;
    EXPECT_EQ(d.value_.quaternion[3], 1) << length;
  }
}

// Eight bytes go in and the last two are dropped.
TEST(AddressDecoder, CopiesTheFirstSixBytesIntoTheOwnedBuffer) {
  Decoding d;
  ASSERT_TRUE(d.Run(hx_tracker_unmarshal_address, {1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(static_cast<const void*>(d.value_.address), d.buffer_);
  EXPECT_EQ(Bytes(d.value_.address, d.value_.address + 6), (Bytes{1, 2, 3, 4, 5, 6}));
}

// Five bytes are one too few. Neither refusal may allocate the buffer or set the address.
TEST(AddressDecoder, RefusesFewerThanSixBytes) {
  Decoding d;
  EXPECT_FALSE(d.Run(hx_tracker_unmarshal_address, {1, 2, 3, 4, 5}));
  EXPECT_FALSE(d.Run(hx_tracker_unmarshal_address, {}));
  EXPECT_EQ(d.value_.address, nullptr);
  EXPECT_EQ(d.buffer_, nullptr);
}

// The second text is shorter than the first, so its own end must be marked or the rest of the
// first would show. The empty value is then refused without touching "Second".
TEST(TextDecoders, ANewValueReusesTheOwnedBufferAndARefusedOneKeepsTheOldText) {
  Decoding d;
  ASSERT_TRUE(d.Run(hx_tracker_unmarshal_manufacturer, Text({"First maker", 12})));
  ASSERT_TRUE(d.Run(hx_tracker_unmarshal_manufacturer, Text({"Second", 7})));
  EXPECT_STREQ(d.value_.text, "Second");
  EXPECT_EQ(static_cast<const void*>(d.value_.text), d.buffer_);
  EXPECT_FALSE(d.Run(hx_tracker_unmarshal_manufacturer, {}));
  EXPECT_STREQ(d.value_.text, "Second");
}

TEST(ControlEncoder, WritesEachCommandWithItsTerminatingZero) {
  for (const char* command : {HX_TRACKER_COMMAND_CENTER, HX_TRACKER_COMMAND_CALIBRATE}) {
    HXTrackerValue value{};
    value.text = command;
    uint8_t* bytes = nullptr;
    uint64_t length = 0;
    ASSERT_TRUE(hx_tracker_marshal_control(&value, &bytes, &length));
    // Both commands have 13 characters, and the terminating zero makes 14.
    ASSERT_EQ(length, 14u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), length), std::string(command, 14));
    EXPECT_EQ(bytes[13], 0);
    // The encoder allocates the bytes, and the caller frees them with hx_free.
    hx_free(bytes);
  }
  EXPECT_STREQ(HX_TRACKER_COMMAND_CENTER, "heading_reset");
  EXPECT_STREQ(HX_TRACKER_COMMAND_CALIBRATE, "compass_reset");
}

TEST(ControlEncoder, RefusesAMissingText) {
  HXTrackerValue value{};
  // Both outputs start with recognisable values, a non-null pointer and 99, so the checks below
  // show that a refusal writes to neither.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&value);
  uint64_t length = 99;
  EXPECT_FALSE(hx_tracker_marshal_control(&value, &bytes, &length));
  EXPECT_EQ(bytes, reinterpret_cast<uint8_t*>(&value));
  EXPECT_EQ(length, 99u);
}

}  // namespace
