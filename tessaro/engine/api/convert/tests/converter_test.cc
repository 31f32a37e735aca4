// The converter record: what creation leaves, how maps and matrices replace each other, the
// precedence of gains over matrix over map, and refusal of inputs that would index outside.
#include <gtest/gtest.h>

#include <vector>

#include "hx_memory.h"
#include "sample_bytes.h"
#include "tessaro_converter.h"

namespace tessaro::convert::testing {
namespace {

// Drives single converters through creation, set-up, conversion and destruction, and compares
// output bytes exactly. RunMisaligned takes the input bytes, the initial content of the output
// buffer and a frame count. Several tests prefill the output with 0xEE, so that bytes left alone
// can be told from zeros that were written. Some tests read or edit the converter's arrays
// directly to check which are kept, dropped or preferred.
const Variant kI16le{TESSARO_SAMPLE_I16, 0};
const Variant kI16be{TESSARO_SAMPLE_I16, 1};
const Variant kF32le{TESSARO_SAMPLE_F32, 0};

// Builds little-endian float samples one after another, so that expected output can be compared
// bit for bit.
Bytes F32Frames(const std::vector<float>& samples) {
  Bytes bytes;
  for (float x : samples) {
    const Bytes sample = SampleBytes(FloatBits(x), kF32le);
    bytes.insert(bytes.end(), sample.begin(), sample.end());
  }
  return bytes;
}

// The two equal stereo layouts give the identity map without a further call. Bytes 01 02 hold the
// little-endian value 0x0201, which is 02 01 in big-endian order.
TEST(ConverterTest, StereoIdentityMapByteReversesBetweenByteOrders) {
  tessaro_converter* converter = tessaro_converter_create(Format(kI16le, 2, TESSARO_LAYOUT_STEREO),
                                                          Format(kI16be, 2, TESSARO_LAYOUT_STEREO));
  const Conversion result = RunMisaligned(converter, {0x01, 0x02, 0x03, 0x04}, Bytes(4), 1);
  EXPECT_EQ(result.output, (Bytes{0x02, 0x01, 0x04, 0x03}));
  tessaro_converter_destroy(converter);
}

TEST(ConverterTest, CustomLayoutWritesNothingUntilAMapIsSet) {
  tessaro_converter* converter = tessaro_converter_create(Format(kF32le, 1), Format(kF32le, 2));
  EXPECT_EQ(RunMisaligned(converter, F32Frames({0.5f}), Bytes(8, 0xEE), 1).output, Bytes(8, 0xEE));
  // One input may feed several outputs: both entries name input 0, so the mono sample appears
  // twice.
  const int32_t map[] = {0, 0};
  tessaro_converter_set_channel_map(converter, map);
  EXPECT_EQ(RunMisaligned(converter, F32Frames({0.5f}), Bytes(8, 0xEE), 1).output,
            F32Frames({0.5f, 0.5f}));
  tessaro_converter_destroy(converter);
}

// The copy set-up gives outputs 4 to 8 the entry -1, so their 20 bytes must change from 0xEE to
// zero.
TEST(ConverterTest, CopySetUpFillsMissingAmbisonicChannelsWithZeroBytes) {
  tessaro_converter* converter = tessaro_converter_create(
      Format(kF32le, 4, TESSARO_LAYOUT_ACN_SN3D), Format(kF32le, 9, TESSARO_LAYOUT_ACN_SN3D));
  const Conversion result =
      RunMisaligned(converter, F32Frames({0.1f, 0.2f, 0.3f, 0.4f}), Bytes(36, 0xEE), 1);
  EXPECT_EQ(result.output, F32Frames({0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 0, 0}));
  tessaro_converter_destroy(converter);
}

TEST(ConverterTest, SettingAMapDropsSetUpGainsAndMatrix) {
  tessaro_converter* converter = tessaro_converter_create(
      Format(kF32le, 4, TESSARO_LAYOUT_ACN_SN3D), Format(kF32le, 4, TESSARO_LAYOUT_ACN_N3D));
  // Both layouts use ACN order, so the set-up map is already the identity and only the change of
  // normalisation calls for gains. If they survived the next call, the output would be scaled and
  // differ from the input.
  ASSERT_NE(converter->gains, nullptr);
  const int32_t* set_up_map = converter->channel_map;
  const int32_t identity[] = {0, 1, 2, 3};
  tessaro_converter_set_channel_map(converter, identity);
  EXPECT_EQ(converter->gains, nullptr);
  EXPECT_EQ(converter->channel_map, set_up_map) << "the map array is reused";
  const Bytes input = F32Frames({0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(RunMisaligned(converter, input, Bytes(16), 1).output, input);

  // Rows belong to outputs and columns to inputs: row 0 is 0, 1, 0, 0 and so takes input 1.
  // Weights of 0 and 1 leave the floats exact, which allows a comparison of bytes.
  const float swap[] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  tessaro_converter_set_channel_matrix(converter, swap);
  EXPECT_EQ(converter->channel_map, nullptr);
  EXPECT_EQ(RunMisaligned(converter, input, Bytes(16), 1).output,
            F32Frames({0.2f, 0.1f, 0.3f, 0.4f}));

  tessaro_converter_set_channel_map(converter, identity);
  EXPECT_EQ(converter->channel_matrix, nullptr);
  EXPECT_EQ(RunMisaligned(converter, input, Bytes(16), 1).output, input);
  tessaro_converter_destroy(converter);
}

// Each array would give a different result from 0.25: gains 0.5, matrix -0.25, map 0.25. The
// output therefore shows which one was used.
TEST(ConverterTest, GainsOutrankMatrixWhichOutranksMap) {
  tessaro_converter* converter = tessaro_converter_create(Format(kF32le, 1), Format(kF32le, 1));
  tessaro_converter_init_alloc(converter, true, true, true);
  converter->channel_map[0] = 0;
  converter->gains[0] = 2.0f;
  converter->channel_matrix[0] = -1.0f;
  const Bytes input = F32Frames({0.25f});
  EXPECT_EQ(RunMisaligned(converter, input, Bytes(4), 1).output, F32Frames({0.5f}));
  hx_free(converter->gains);
  // Clearing the pointer lets the next array take over and leaves no freed block for the later
  // destroy call.
  converter->gains = nullptr;
  EXPECT_EQ(RunMisaligned(converter, input, Bytes(4), 1).output, F32Frames({-0.25f}));
  hx_free(converter->channel_matrix);
  converter->channel_matrix = nullptr;
  EXPECT_EQ(RunMisaligned(converter, input, Bytes(4), 1).output, input);
  tessaro_converter_destroy(converter);
}

TEST(ConverterTest, InitAllocStartsArraysSilentAndKeepsExistingOnes) {
  tessaro_converter* converter = tessaro_converter_create(Format(kF32le, 2), Format(kF32le, 3));
  // The flags ask for map, matrix and gains, in that order.
  tessaro_converter_init_alloc(converter, true, false, true);
  ASSERT_NE(converter->channel_map, nullptr);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(converter->channel_map[j], -1);
  // This mark shows that the second call keeps the contents as well as the address.
  converter->channel_map[1] = 1;
  int32_t* map = converter->channel_map;
  tessaro_converter_init_alloc(converter, true, true, true);
  EXPECT_EQ(converter->channel_map, map);
  EXPECT_EQ(converter->channel_map[1], 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(converter->channel_matrix[i], 0.0f);
  tessaro_converter_destroy(converter);
}

TEST(ConverterTest, RunningSetUpsAgainReplacesTheirArraysWithoutLeaking) {
  // Under LeakSanitizer a lost array fails the run.
  tessaro_converter* converter = tessaro_converter_create(
      Format(kF32le, 4, TESSARO_LAYOUT_FUMA), Format(kF32le, 4, TESSARO_LAYOUT_SID_N3D));
  tessaro_converter_init_alloc(converter, true, true, true);
  tessaro_converter_init(converter);
  tessaro_converter_init(converter);
  EXPECT_EQ(converter->channel_matrix, nullptr);
  ASSERT_NE(converter->gains, nullptr);
  // Set-ups called directly read only the channel counts, so they work here although the
  // converter's own layouts are a different pair.
  tessaro_converter_init_fuma_fuma_to_acn_sn3d(converter);
  tessaro_converter_init_acn_sn3d_to_sid_sn3d(converter);
  EXPECT_EQ(converter->gains, nullptr) << "a reordering set-up has no gains";
  tessaro_converter_init_copy(converter);
  tessaro_converter_init_copy(converter);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(converter->channel_map[j], j);
  tessaro_converter_destroy(converter);
}

// With two inputs the valid entries are 0 and 1, so 2 is the first one out of range. Output 0
// takes input 1, bytes 03 04, and the other two are zero.
TEST(ConverterTest, MapEntriesBeyondTheInputFrameBecomeSilent) {
  tessaro_converter* converter = tessaro_converter_create(Format(kI16le, 2), Format(kI16le, 3));
  const int32_t map[] = {1, 2, 1000000};
  tessaro_converter_set_channel_map(converter, map);
  EXPECT_EQ(converter->channel_map[1], -1);
  EXPECT_EQ(converter->channel_map[2], -1);
  const Conversion result = RunMisaligned(converter, {0x01, 0x02, 0x03, 0x04}, Bytes(6, 0xEE), 1);
  EXPECT_EQ(result.output, (Bytes{0x03, 0x04, 0x00, 0x00, 0x00, 0x00}));
  tessaro_converter_destroy(converter);
}

// Type 10 is one past the last type. Type 8 with byte order 2 would be numbered 8 * 2 + 2 = 18,
// the same as type 9 with byte order 0, so checking the combined number alone would accept it.
TEST(ConverterTest, UnknownSampleTypesOrByteOrdersWriteNothing) {
  const std::vector<std::pair<tessaro_format, tessaro_format>> formats = {
      {tessaro_format{48000, 10, 0, 0, 1, 1}, Format(kF32le, 1, 1)},
      {Format(kF32le, 1, 1), tessaro_format{48000, 8, 2, 0, 1, 1}},
      {tessaro_format{48000, 0xFFFFFFFFu, 0, 0, 1, 1}, Format(kF32le, 1, 1)},
  };
  for (const auto& [input, output] : formats) {
    tessaro_converter* converter = tessaro_converter_create(input, output);
    ASSERT_NE(converter, nullptr);
    // A valid map is set so that a missing map cannot be the reason why nothing is written.
    const int32_t map[] = {0};
    tessaro_converter_set_channel_map(converter, map);
    EXPECT_EQ(RunMisaligned(converter, Bytes(8, 0x11), Bytes(4, 0xEE), 1).output, Bytes(4, 0xEE));
    tessaro_converter_destroy(converter);
  }
}

TEST(ConverterTest, MatrixWhoseByteSizeWouldWrapIsNotMade) {
  // 2^31 x 2^31 elements of 4 bytes are exactly 2^64 bytes, which wraps to a zero-byte block.
  const uint32_t channels = 0x80000000u;
  tessaro_converter* converter =
      tessaro_converter_create(Format(kF32le, channels), Format(kF32le, channels));
  ASSERT_NE(converter, nullptr);
  // Only the matrix is requested, because a map for this many outputs would take 8 GiB.
  tessaro_converter_init_alloc(converter, false, true, false);
  EXPECT_EQ(converter->channel_matrix, nullptr);
  // One element is enough, since the call has to give up before it copies from the source.
  const float matrix[1] = {1.0f};
  tessaro_converter_set_channel_matrix(converter, matrix);
  EXPECT_EQ(converter->channel_matrix, nullptr);
  tessaro_converter_destroy(converter);
}

TEST(ConverterTest, DestroyingNullDoesNothing) { tessaro_converter_destroy(nullptr); }

TEST(ConverterTest, SampleTypeSizesAreTheRecordSizes) {
  const size_t expected[] = {1, 1, 2, 2, 3, 3, 4, 4, 4, 8};
  for (uint32_t type = 0; type < TESSARO_SAMPLE_TYPE_COUNT; ++type) {
    EXPECT_EQ(tessaro_bytes_per_sample(type), expected[type]) << type;
  }
  // Six 4-byte fields, matching the six values in the initialisers above, leave no room for
  // padding.
  EXPECT_EQ(sizeof(tessaro_format), 24u);
}

}  // namespace
}  // namespace tessaro::convert::testing
