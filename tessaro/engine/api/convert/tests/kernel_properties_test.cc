// Properties every one of the 400 kernels must have, run on buffers at odd addresses so that
// the sanitizer build sees any access outside the frames or any alignment assumption.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "sample_bytes.h"
#include "tessaro_converter.h"

namespace tessaro::convert::testing {
namespace {

// Checks conversions between all sample variants, which are ten types in two byte orders.
// EveryKernelTest runs once per pair of variants, with expected bytes built by the helpers CodeOf
// and SampleBytes rather than by the converter. The KernelRoundTripTest cases instead send many
// codes through mono converters and back, and compare bits. Most output buffers start filled with
// kUntouched, so a sample that should be skipped can be told from one written as zero.
constexpr uint32_t kVariantCount = 20;
constexpr uint8_t kUntouched = 0xA5;

struct VariantPair {
  Variant in;
  Variant out;
};

// 20 inputs times 20 outputs give the 400 pairs, with the output variant changing fastest.
std::vector<VariantPair> AllPairs() {
  std::vector<VariantPair> pairs;
  for (uint32_t a = 0; a < kVariantCount; ++a) {
    for (uint32_t b = 0; b < kVariantCount; ++b) pairs.push_back({VariantOf(a), VariantOf(b)});
  }
  return pairs;
}

// The fixed seed makes a failure repeatable. The distribution draws int because the standard does
// not allow it to be used with uint8_t.
Bytes RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(generator));
  return bytes;
}

// The index counts samples, not bytes: index 2 with size 3 gives bytes 6 to 8.
Bytes Sample(const Bytes& buffer, size_t index, size_t size) {
  return Bytes(buffer.begin() + index * size, buffer.begin() + (index + 1) * size);
}

// Gives each test a fresh converter from 3 to 4 channels. The unequal counts mean that a kernel
// stepping through input and output by the same number of channels would go wrong from the second
// frame on.
class EveryKernelTest : public ::testing::TestWithParam<VariantPair> {
 protected:
  static constexpr uint32_t kInputChannels = 3;
  static constexpr uint32_t kOutputChannels = 4;
  static constexpr size_t kFrames = 5;

  void SetUp() override {
    converter_ = tessaro_converter_create(Format(GetParam().in, kInputChannels),
                                          Format(GetParam().out, kOutputChannels));
    ASSERT_NE(converter_, nullptr);
  }
  // GoogleTest runs this even when the assertion in SetUp fails; the pointer is then null, which
  // destroy accepts.
  void TearDown() override { tessaro_converter_destroy(converter_); }

  size_t InSize() const { return SizeOf(GetParam().in.type); }
  size_t OutSize() const { return SizeOf(GetParam().out.type); }
  Bytes UntouchedOutput(size_t frames) const {
    return Bytes(frames * kOutputChannels * OutSize(), kUntouched);
  }
  // Input frames whose samples are all the given value, exactly representable in every type.
  Bytes FramesOf(double value) const {
    Bytes frames;
    const Bytes sample = SampleBytes(CodeOf(value, GetParam().in.type), GetParam().in);
    for (size_t i = 0; i < kFrames * kInputChannels; ++i) {
      frames.insert(frames.end(), sample.begin(), sample.end());
    }
    return frames;
  }

  tessaro_converter* converter_ = nullptr;
};

// Entry -1 writes zero bytes, not the type's encoded zero, which for unsigned 8-bit would be 0x80.
// Entry -2 leaves the output as it was. The input is random, so the kernels also meet arbitrary
// bit patterns; the values of mapped samples are checked in the next test.
TEST_P(EveryKernelTest, MapCopiesSilencesAndKeepsPerEntry) {
  const int32_t map[] = {2, -1, -2, 0};
  tessaro_converter_set_channel_map(converter_, map);
  const Bytes input = RandomBytes(kFrames * kInputChannels * InSize(), 7);
  const Conversion result = RunMisaligned(converter_, input, UntouchedOutput(kFrames), kFrames);
  ASSERT_TRUE(result.guards_intact);
  for (size_t f = 0; f < kFrames; ++f) {
    SCOPED_TRACE(f);
    const size_t first = f * kOutputChannels;
    EXPECT_EQ(Sample(result.output, first + 1, OutSize()), Bytes(OutSize(), 0x00));
    EXPECT_EQ(Sample(result.output, first + 2, OutSize()), Bytes(OutSize(), kUntouched));
  }
}

TEST_P(EveryKernelTest, MapCarriesExactValuesAcrossTypes) {
  const int32_t map[] = {0, 1, 2, 0};
  tessaro_converter_set_channel_map(converter_, map);
  // These values are exact in every type; in signed 8-bit they are 64, -32, 0 and -128. The value
  // 1.0 is absent because integer types have no code for it: signed 16-bit would need 32768, which
  // wraps to -32768.
  for (double value : {0.5, -0.25, 0.0, -1.0}) {
    SCOPED_TRACE(value);
    const Conversion result =
        RunMisaligned(converter_, FramesOf(value), UntouchedOutput(kFrames), kFrames);
    const Bytes expected = SampleBytes(CodeOf(value, GetParam().out.type), GetParam().out);
    for (size_t i = 0; i < kFrames * kOutputChannels; ++i) {
      ASSERT_EQ(Sample(result.output, i, OutSize()), expected) << "sample " << i;
    }
  }
}

// A zero row still encodes its sum, so unsigned 8-bit gets 0x80 where a map entry of -1 would give
// 0x00. With every input at -0.5, the third row gives 0.5 * -0.5 + 0.5 * -0.5 = -0.5, the same as
// the two rows that take a single input.
TEST_P(EveryKernelTest, MatrixZeroRowWritesEncodedZeroAndWeightsTheRest) {
  // Rows: zero, input 1 alone, half of inputs 0 and 2, and input 2 alone.
  const float matrix[] = {0, 0, 0, 0, 1, 0, 0.5f, 0, 0.5f, 0, 0, 1};
  tessaro_converter_set_channel_matrix(converter_, matrix);
  const Conversion result =
      RunMisaligned(converter_, FramesOf(-0.5), UntouchedOutput(kFrames), kFrames);
  ASSERT_TRUE(result.guards_intact);
  const Variant out = GetParam().out;
  const std::vector<Bytes> expected = {
      SampleBytes(CodeOf(0.0, out.type), out), SampleBytes(CodeOf(-0.5, out.type), out),
      SampleBytes(CodeOf(-0.5, out.type), out), SampleBytes(CodeOf(-0.5, out.type), out)};
  for (size_t i = 0; i < kFrames * kOutputChannels; ++i) {
    ASSERT_EQ(Sample(result.output, i, OutSize()), expected[i % kOutputChannels]) << i;
  }
}

TEST_P(EveryKernelTest, GainsScaleTheMappedSample) {
  // Map and gains are written straight into the arrays. No matrix is made.
  tessaro_converter_init_alloc(converter_, true, false, true);
  for (uint32_t j = 0; j < kOutputChannels; ++j) {
    // The last output is skipped through -2, and its gain must not cause a write. The others give
    // 0.5 * 0.5 = 0.25, exact in every type.
    converter_->channel_map[j] = j < 3 ? static_cast<int32_t>(j) : -2;
    converter_->gains[j] = 0.5f;
  }
  const Conversion result =
      RunMisaligned(converter_, FramesOf(0.5), UntouchedOutput(kFrames), kFrames);
  const Bytes quarter = SampleBytes(CodeOf(0.25, GetParam().out.type), GetParam().out);
  for (size_t i = 0; i < kFrames * kOutputChannels; ++i) {
    const Bytes want = i % kOutputChannels == 3 ? Bytes(OutSize(), kUntouched) : quarter;
    ASSERT_EQ(Sample(result.output, i, OutSize()), want) << i;
  }
}

TEST_P(EveryKernelTest, ZeroFramesWriteNothing) {
  // The -1 entry needs no input, so it would reveal a kernel that writes silence before checking
  // the frame count.
  const int32_t map[] = {0, -1, 1, 2};
  tessaro_converter_set_channel_map(converter_, map);
  const Conversion result = RunMisaligned(converter_, Bytes(), UntouchedOutput(1), 0);
  EXPECT_EQ(result.output, UntouchedOutput(1));
  EXPECT_TRUE(result.guards_intact);
}

INSTANTIATE_TEST_SUITE_P(AllVariantPairs, EveryKernelTest, ::testing::ValuesIn(AllPairs()),
                         [](const auto& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores; naming both variants shows the failing kernel at once.
                           return VariantLabel(info.param.in) + "_to_" +
                                  VariantLabel(info.param.out);
                         });

// Equal mono layouts give the map its single entry 0 at creation, so each sample is one frame and
// no gain or matrix applies.
Bytes ConvertAll(const Bytes& input, Variant from, Variant to, size_t samples) {
  tessaro_converter* converter = tessaro_converter_create(Format(from, 1, TESSARO_LAYOUT_MONO),
                                                          Format(to, 1, TESSARO_LAYOUT_MONO));
  const Conversion result =
      RunMisaligned(converter, input, Bytes(samples * SizeOf(to.type)), samples);
  tessaro_converter_destroy(converter);
  return result.output;
}

// Every code of a type of up to 16 bits, and a spread of 24- and 32-bit codes with the extremes.
Bytes ManyCodes(Variant v) {
  const size_t size = SizeOf(v.type);
  std::vector<uint64_t> codes;
  if (size <= 2) {
    for (uint64_t c = 0; c < (uint64_t{1} << (8 * size)); ++c) codes.push_back(c);
  } else {
    // Shifting a 64-bit value by 64 is undefined, so 8-byte types get their mask separately.
    const uint64_t mask = size >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;
    std::mt19937_64 generator(11);
    for (int i = 0; i < 4096; ++i) codes.push_back(generator() & mask);
    // For 24 bits the last two are 0x7FFFFF and 0x800000, the highest and lowest signed codes.
    for (uint64_t c : {uint64_t{0}, uint64_t{1}, mask, mask >> 1, (mask >> 1) + 1}) {
      codes.push_back(c);
    }
  }
  Bytes bytes(codes.size() * size);
  for (size_t i = 0; i < codes.size(); ++i) PutBits(codes[i], v, bytes.data() + i * size);
  return bytes;
}

// A 32-bit integer or a double would lose bits if it passed through float, so pairs of one type
// must carry the full pattern. Bits are compared instead of values because random float patterns
// can be NaN, which never equals itself.
TEST(KernelRoundTripTest, ByteOrderReversalIsBitExactForEveryType) {
  for (uint32_t type = 0; type < TESSARO_SAMPLE_TYPE_COUNT; ++type) {
    SCOPED_TRACE(TypeLabel(type));
    const Variant le{type, 0};
    const Variant be{type, 1};
    const Bytes original = ManyCodes(le);
    const size_t samples = original.size() / SizeOf(type);
    const Bytes reversed = ConvertAll(original, le, be, samples);
    for (size_t i = 0; i < samples; ++i) {
      ASSERT_EQ(GetBits(be, reversed.data() + i * SizeOf(type)),
                GetBits(le, original.data() + i * SizeOf(type)));
    }
    EXPECT_EQ(ConvertAll(reversed, be, le, samples), original);
  }
}

// A float holds 24 significant bits, which is why the 32-bit integers are left out. Unsigned 8-bit
// 200 becomes (200 - 128) / 128 = 0.5625, and 0.5625 * 128 + 128 gives 200 again.
TEST(KernelRoundTripTest, UpTo24BitIntegersSurviveFloatAndSignednessRoundTrips) {
  const std::vector<std::pair<uint32_t, uint32_t>> partners = {
      {TESSARO_SAMPLE_I8, TESSARO_SAMPLE_UI8},   {TESSARO_SAMPLE_I16, TESSARO_SAMPLE_UI16},
      {TESSARO_SAMPLE_I24, TESSARO_SAMPLE_UI24}, {TESSARO_SAMPLE_UI8, TESSARO_SAMPLE_I8},
      {TESSARO_SAMPLE_UI16, TESSARO_SAMPLE_I16}, {TESSARO_SAMPLE_UI24, TESSARO_SAMPLE_I24}};
  for (const auto& [type, other_sign] : partners) {
    for (uint32_t order : {0u, 1u}) {
      const Variant v{type, order};
      SCOPED_TRACE(VariantLabel(v));
      const Bytes original = ManyCodes(v);
      const size_t samples = original.size() / SizeOf(type);
      // Two of the three intermediate variants also reverse the byte order, so both directions of
      // that change are covered.
      for (Variant via : {Variant{TESSARO_SAMPLE_F32, order},
                          Variant{TESSARO_SAMPLE_F64, 1 - order}, Variant{other_sign, 1 - order}}) {
        SCOPED_TRACE(VariantLabel(via));
        EXPECT_EQ(ConvertAll(ConvertAll(original, v, via, samples), via, v, samples), original);
      }
    }
  }
}

}  // namespace
}  // namespace tessaro::convert::testing
