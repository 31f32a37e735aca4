// Hand-computed conversions of single frames: wrap at +1.0, truncation toward zero, unsigned
// offsets, 24-bit sign extension, out-of-range and NaN codes, and the differences between the
// map, matrix and gains paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sample_bytes.h"
#include "tessaro_converter.h"

namespace tessaro::convert::testing {
namespace {

// Runs tiny frames, most of them one sample long, through a converter and compares the output
// bytes with values worked out by hand. The table in Cases feeds a parameterised test that
// installs either a one-entry channel map or a 1 x 1 matrix, while the later tests build their own
// maps, matrices and gains. Conversions go through RunMisaligned, which prefills the output and
// checks the bytes around it. Each converter is set up before it runs and destroyed by the test
// that made it.
enum VariantIndex : uint32_t {
  kI8le = 0,
  kUi8le = 2,
  kI16le = 4,
  kUi16le = 6,
  kI24le = 8,
  // Even numbers are little-endian and odd ones big-endian, because VariantOf takes index / 2 as
  // the type and index % 2 as the byte order. This entry and kI24le therefore share type 4.
  kI24be = 9,
  kUi24le = 10,
  kI32le = 12,
  kUi32le = 14,
  kF32le = 16,
  kF32be = 17,
  kF64le = 18,
  kF64be = 19,
};

// Selects the setter the test calls before converting: a map that copies input channel 0, or a
// matrix with the single weight 1.
enum class Path { kMap, kMatrix };

// One mono sample in and one out, both held as raw bytes in their variant's byte order. The length
// of expected also sizes the output buffer, so it must equal the sample size of output_variant.
struct VectorCase {
  // Becomes part of the test's name, so it must be unique in the table and use only letters,
  // digits and underscores.
  std::string name;
  uint32_t input_variant;
  uint32_t output_variant;
  Path path;
  Bytes input;
  Bytes expected;
};

// Gives little-endian bytes whatever variant a row names, so a row with kF32be or kF64be must
// spell its bytes out or go through SampleBytes.
Bytes F32(float x) { return SampleBytes(FloatBits(x), VariantOf(kF32le)); }
Bytes F64(double x) { return SampleBytes(DoubleBits(x), VariantOf(kF64le)); }

const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<VectorCase> Cases() {
  // Integers are the low bytes of the truncated product. For example -1.5 / 32768 times 32768 is
  // -1.5, which truncates to -1, or FF FF. The unsigned offset counts before truncation: i16 -1 as
  // ui8 is (1 - 1/32768) x 128 = 127.996, hence 7F. In the same way 1.5 as ui24 is 2.5 x 2^23 =
  // 0x1400000, whose low 24 bits 0x400000 are stored as 00 00 40.
  return {
      {"ui8_zero_level_is_i16_zero", kUi8le, kI16le, Path::kMap, {0x80}, {0x00, 0x00}},
      {"ui8_zero_level_is_f32_zero", kUi8le, kF32le, Path::kMap, {0x80}, F32(0.0f)},
      {"ui8_lowest_code_is_i16_lowest", kUi8le, kI16le, Path::kMap, {0x00}, {0x00, 0x80}},
      {"i16_lowest_is_ui16_zero", kI16le, kUi16le, Path::kMap, {0x00, 0x80}, {0x00, 0x00}},
      {"i16_highest_is_ui16_highest", kI16le, kUi16le, Path::kMap, {0xFF, 0x7F}, {0xFF, 0xFF}},
      {"f32_plus_one_wraps_in_i16", kF32le, kI16le, Path::kMap, F32(1.0f), {0x00, 0x80}},
      {"f32_plus_one_wraps_in_ui16", kF32le, kUi16le, Path::kMap, F32(1.0f), {0x00, 0x00}},
      {"f32_plus_one_wraps_in_i32", kF32le, kI32le, Path::kMap, F32(1.0f), {0, 0, 0, 0x80}},
      {"f32_plus_one_wraps_in_ui24", kF32le, kUi24le, Path::kMap, F32(1.0f), {0, 0, 0}},
      {"f32_plus_one_wraps_in_ui32", kF32le, kUi32le, Path::kMap, F32(1.0f), {0, 0, 0, 0}},
      {"f32_minus_one_is_i16_lowest", kF32le, kI16le, Path::kMap, F32(-1.0f), {0x00, 0x80}},
      {"f32_below_one_is_i16_highest", kF32le, kI16le, Path::kMap, F32(0.99999994f), {0xFF, 0x7F}},
      {"f32_half_step_truncates_to_zero",
       kF32le,
       kI16le,
       Path::kMap,
       F32(0.5f / 32768),
       {0x00, 0x00}},
      {"f32_negative_step_and_half_truncates_to_minus_one",
       kF32le,
       kI16le,
       Path::kMap,
       F32(-1.5f / 32768),
       {0xFF, 0xFF}},
      {"i16_minus_one_is_i8_zero", kI16le, kI8le, Path::kMap, {0xFF, 0xFF}, {0x00}},
      {"i16_minus_one_is_ui8_127_after_offset", kI16le, kUi8le, Path::kMap, {0xFF, 0xFF}, {0x7F}},
      {"i24le_highest_decodes_exactly",
       kI24le,
       kF32le,
       Path::kMap,
       {0xFF, 0xFF, 0x7F},
       F32(8388607.0f / 8388608.0f)},
      {"i24be_lowest_decodes_to_minus_one",
       kI24be,
       kF32le,
       Path::kMap,
       {0x80, 0x00, 0x00},
       F32(-1.0f)},
      {"f32_one_and_half_wraps_in_ui24",
       kF32le,
       kUi24le,
       Path::kMap,
       F32(1.5f),
       {0x00, 0x00, 0x40}},
      {"f32_two_wraps_to_i16_zero", kF32le, kI16le, Path::kMap, F32(2.0f), {0x00, 0x00}},
      // Truncations that do not fit their integer give its most negative value.
      {"f32_nan_is_i16_zero_bits", kF32le, kI16le, Path::kMap, F32(kNaN), {0x00, 0x00}},
      {"f32_nan_is_i32_lowest", kF32le, kI32le, Path::kMap, F32(kNaN), {0, 0, 0, 0x80}},
      {"f32_nan_is_ui24_zero_bits", kF32le, kUi24le, Path::kMap, F32(kNaN), {0, 0, 0}},
      {"f32_huge_is_i32_lowest", kF32le, kI32le, Path::kMap, F32(3.0e9f), {0, 0, 0, 0x80}},
      {"f32_minus_two_is_i32_lowest", kF32le, kI32le, Path::kMap, F32(-2.0f), {0, 0, 0, 0x80}},
      {"f32_huge_is_ui32_zero_bits", kF32le, kUi32le, Path::kMap, F32(1.0e10f), {0, 0, 0, 0}},
      {"f32_minus_infinity_is_i8_zero_bits",
       kF32le,
       kI8le,
       Path::kMap,
       F32(-std::numeric_limits<float>::infinity()),
       {0x00}},
      {"f64_nan_is_i32_lowest",
       kF64le,
       kI32le,
       Path::kMap,
       F64(std::numeric_limits<double>::quiet_NaN()),
       {0, 0, 0, 0x80}},
      // ui32 FFFFFFFF rounds to 2^32 in single precision and decodes to exactly +1.0.
      {"ui32_highest_decodes_to_one",
       kUi32le,
       kF32le,
       Path::kMap,
       {0xFF, 0xFF, 0xFF, 0xFF},
       F32(1.0f)},
      // i32 2147483647 rounds to 2^31 and decodes to +1.0, which wraps; the map copies bytes.
      {"i32_highest_through_matrix_wraps",
       kI32le,
       kI32le,
       Path::kMatrix,
       {0xFF, 0xFF, 0xFF, 0x7F},
       {0x00, 0x00, 0x00, 0x80}},
      {"i32_highest_through_map_is_copied",
       kI32le,
       kI32le,
       Path::kMap,
       {0xFF, 0xFF, 0xFF, 0x7F},
       {0xFF, 0xFF, 0xFF, 0x7F}},
      // A double reaches integers without a detour through single precision on the map path:
      // 0.1 x 2^31 = 214748364.8, while 0.1f x 2^31 = 214748368.
      {"f64_to_i32_map_stays_double",
       kF64le,
       kI32le,
       Path::kMap,
       F64(0.1),
       {0xCC, 0xCC, 0xCC, 0x0C}},
      {"f64_to_i32_matrix_goes_through_float",
       kF64le,
       kI32le,
       Path::kMatrix,
       F64(0.1),
       {0xD0, 0xCC, 0xCC, 0x0C}},
      {"f64_map_copy_is_exact", kF64le, kF64le, Path::kMap, F64(0.1), F64(0.1)},
      {"f64_matrix_copy_is_single_precision", kF64le, kF64le, Path::kMatrix, F64(0.1),
       F64(static_cast<double>(0.1f))},
      {"f64_byte_reversal_is_exact", kF64le, kF64be, Path::kMap, F64(0.1),
       SampleBytes(DoubleBits(0.1), VariantOf(kF64be))},
      {"f32_signalling_nan_payload_survives_byte_reversal",
       kF32le,
       kF32be,
       Path::kMap,
       {0x01, 0x00, 0x80, 0x7F},
       {0x7F, 0x80, 0x00, 0x01}},
  };
}

class KernelVectorTest : public ::testing::TestWithParam<VectorCase> {};

TEST_P(KernelVectorTest, ConvertsOneSampleAsComputedByHand) {
  const VectorCase& c = GetParam();
  tessaro_converter* converter = tessaro_converter_create(Format(VariantOf(c.input_variant), 1),
                                                          Format(VariantOf(c.output_variant), 1));
  // Fatal on purpose, since the setters and the conversion below need a converter.
  ASSERT_NE(converter, nullptr);
  if (c.path == Path::kMap) {
    const int32_t map[] = {0};
    tessaro_converter_set_channel_map(converter, map);
  } else {
    // With weight 1 the sample still goes through float decoding, a product and encoding, so any
    // difference from the map rows comes from the path and not from the weight.
    const float matrix[] = {1.0f};
    tessaro_converter_set_channel_matrix(converter, matrix);
  }
  // No expected value in the table contains the byte 0xEE, so an output byte left unwritten makes
  // the comparison fail.
  const Conversion result = RunMisaligned(converter, c.input, Bytes(c.expected.size(), 0xEE), 1);
  EXPECT_EQ(result.output, c.expected);
  EXPECT_TRUE(result.guards_intact);
  tessaro_converter_destroy(converter);
}

// The lambda turns each row's name into the test suffix, so a failure names the conversion at
// fault instead of a row number.
INSTANTIATE_TEST_SUITE_P(HandVectors, KernelVectorTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Names no layout, so callers install a map or matrix before converting. The caller owns the
// result and must destroy it.
tessaro_converter* F32Converter(uint32_t input_channels, uint32_t output_channels,
                                uint32_t output_variant = kF32le) {
  return tessaro_converter_create(Format(VariantOf(kF32le), input_channels),
                                  Format(VariantOf(output_variant), output_channels));
}

// Packs one interleaved frame, with the channels in the order of the list.
Bytes F32Frame(const std::vector<float>& samples) {
  Bytes bytes;
  for (float x : samples) {
    const Bytes sample = F32(x);
    bytes.insert(bytes.end(), sample.begin(), sample.end());
  }
  return bytes;
}

// 1 + 2^-24 lies exactly halfway between 1 and the next float, 1 + 2^-23, and the tie goes to the
// even neighbour, 1. Adding the two small terms first gives 2^-23, which is large enough to
// survive.
TEST(KernelMatrixTest, SumsInChannelOrderRoundingEveryStep) {
  // ((0 + 1) + 2^-24) + 2^-24 rounds back to 1 at each step; summing the small terms first, or
  // in double precision, would give 1 + 2^-23.
  tessaro_converter* converter = F32Converter(3, 1);
  const float matrix[] = {1.0f, 1.0f, 1.0f};
  tessaro_converter_set_channel_matrix(converter, matrix);
  const Conversion result =
      RunMisaligned(converter, F32Frame({1.0f, 0x1p-24f, 0x1p-24f}), Bytes(4), 1);
  EXPECT_EQ(result.output, F32(1.0f));
  tessaro_converter_destroy(converter);
}

// The exact square is 1 + 2^-11 + 2^-24. Its last term is half a float step above 1, so rounding
// to even drops it and exactly 2^-11 remains once 1 is taken away.
TEST(KernelMatrixTest, RoundsEachProductBeforeAdding) {
  // (1 + 2^-12)^2 rounds to 1 + 2^-11 before -1 is added; a fused multiply-add would keep the
  // 2^-24 term.
  tessaro_converter* converter = F32Converter(2, 1);
  const float a = 1.0f + 0x1p-12f;
  const float matrix[] = {1.0f, a};
  tessaro_converter_set_channel_matrix(converter, matrix);
  // The order of the channels matters. With -1 already in the sum, a fused step would add the
  // unrounded square and keep 2^-24; with the square first, it would be added to 0 and rounded
  // anyway, and the test could not tell the two apart.
  const Conversion result = RunMisaligned(converter, F32Frame({-1.0f, a}), Bytes(4), 1);
  EXPECT_EQ(result.output, F32(0x1p-11f));
  tessaro_converter_destroy(converter);
}

// A zero row sums to 0.0 and is then encoded, giving 80 in ui8, whereas map entry -1 writes zero
// bytes, which in ui8 is the lowest code. The i16 and f32 rows show types where both give the same
// bytes.
TEST(KernelMatrixTest, ZeroRowWritesEncodedZeroUnlikeSilentMapEntry) {
  struct ZeroLevel {
    uint32_t variant;
    Bytes encoded_zero;
  };
  const std::vector<ZeroLevel> levels = {
      {kUi8le, {0x80}}, {kUi16le, {0x00, 0x80}}, {kI16le, {0x00, 0x00}}, {kF32be, F32(0.0f)}};
  for (const ZeroLevel& level : levels) {
    SCOPED_TRACE(VariantLabel(VariantOf(level.variant)));
    tessaro_converter* converter = F32Converter(2, 2, level.variant);
    // One row per output channel: output 0 gets nothing and output 1 copies input 0. Only output 0
    // is compared below.
    const float matrix[] = {0.0f, 0.0f, 1.0f, 0.0f};
    tessaro_converter_set_channel_matrix(converter, matrix);
    const size_t size = level.encoded_zero.size();
    const Conversion matrix_result =
        RunMisaligned(converter, F32Frame({0.5f, 0.25f}), Bytes(2 * size, 0xEE), 1);
    EXPECT_EQ(Bytes(matrix_result.output.begin(), matrix_result.output.begin() + size),
              level.encoded_zero);

    const int32_t map[] = {-1, 0};
    // Replaces the matrix on the same converter. If the matrix still applied, the unsigned
    // variants would give their encoded zero here and fail.
    tessaro_converter_set_channel_map(converter, map);
    const Conversion map_result =
        RunMisaligned(converter, F32Frame({0.5f, 0.25f}), Bytes(2 * size, 0xEE), 1);
    EXPECT_EQ(Bytes(map_result.output.begin(), map_result.output.begin() + size),
              Bytes(size, 0x00));
    tessaro_converter_destroy(converter);
  }
}

// With no inputs each output is an empty sum, 0.0, which ui8 stores as 80 in both frames.
TEST(KernelMatrixTest, NoInputChannelsGiveEncodedZero) {
  tessaro_converter* converter =
      tessaro_converter_create(Format(VariantOf(kF32le), 0), Format(VariantOf(kUi8le), 1));
  // A matrix of one output by zero inputs has no weights, so null is passed for it.
  tessaro_converter_set_channel_matrix(converter, nullptr);
  const Conversion result = RunMisaligned(converter, Bytes(), Bytes(2, 0xEE), 2);
  EXPECT_EQ(result.output, (Bytes{0x80, 0x80}));
  tessaro_converter_destroy(converter);
}

TEST(KernelMapTest, ThreeEntryKindsSelectCopySilenceAndKeep) {
  tessaro_converter* converter =
      tessaro_converter_create(Format(VariantOf(kI16le), 3), Format(VariantOf(kI16le), 3));
  // Output 0 copies input 2, output 1 is cleared and output 2 keeps what the buffer held. In the
  // first frame that gives 05 06, 00 00 and the prefilled EE EE.
  const int32_t map[] = {2, -1, -2};
  tessaro_converter_set_channel_map(converter, map);
  const Bytes input = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16};
  // Two frames of three 2-byte samples make 12 bytes. The second frame shows that the step from
  // frame to frame also counts the channel that is left alone.
  const Conversion result = RunMisaligned(converter, input, Bytes(12, 0xEE), 2);
  const Bytes expected = {0x05, 0x06, 0x00, 0x00, 0xEE, 0xEE, 0x15, 0x16, 0x00, 0x00, 0xEE, 0xEE};
  EXPECT_EQ(result.output, expected);
  EXPECT_TRUE(result.guards_intact);
  tessaro_converter_destroy(converter);
}

TEST(KernelGainsTest, GainMultipliesTheDecodedSampleInSinglePrecision) {
  // A first-order ACN/SN3D to ACN/N3D set-up weights degree 1 by sqrt(3); the f64 output shows
  // the single-precision product.
  tessaro_converter* converter =
      tessaro_converter_create(Format(VariantOf(kF32le), 4, TESSARO_LAYOUT_ACN_SN3D),
                               Format(VariantOf(kF64le), 4, TESSARO_LAYOUT_ACN_N3D));
  // Without gains the conversion would be a plain copy, so the test stops here instead of
  // reporting a confusing byte mismatch.
  ASSERT_NE(converter->gains, nullptr);
  const Conversion result =
      RunMisaligned(converter, F32Frame({0.5f, 0.25f, -0.5f, 0.125f}), Bytes(32), 1);
  // Must stay a float root. The samples are powers of two, so the products are exact and the f64
  // output carries just the digits of this value; a double root would give other bytes.
  const float s = std::sqrt(3.0f);
  Bytes expected;
  for (float x : {0.5f, 0.25f * s, -0.5f * s, 0.125f * s}) {
    const Bytes sample = F64(static_cast<double>(x));
    expected.insert(expected.end(), sample.begin(), sample.end());
  }
  EXPECT_EQ(result.output, expected);
  tessaro_converter_destroy(converter);
}

}  // namespace
}  // namespace tessaro::convert::testing
