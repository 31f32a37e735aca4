/*
 * Checks the binaural ambisonic decoder, and the BlvsDecoder beneath it, against references
 * computed directly in the time domain. DecoderRig cuts a multichannel stream into frames, runs
 * the decoder on them and joins the two ear signals, while ConvolvedSum yields the expected ear by
 * plain convolution of the same stream and filters. Filters have to be loaded before a decode can
 * give sound, and the loaded ears decide the mode: left only is 0, right only is 1, both is 2 and
 * none is -1. The allocation hook serves the memory tests, by counting allocations or by making
 * them fail.
 */
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

#include "allocation_hook.h"
#include "ambisonics/ambisonic_format.h"
#include "ambisonics/ambisonic_tables.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "decoder_test_support.h"
#include "dsp/equalizer.h"

namespace tessaro {

namespace {

using decoder_test::AddConvolution;
using decoder_test::Impulse;
using decoder_test::Pointers;
using decoder_test::RandomSignal;
using decoder_test::RandomSignals;
using decoder_test::Signal;

// A decoder of one order with the stream buffers to feed it frame by frame.
class DecoderRig {
 public:
  // The code from Create is kept in `result` because gtest's ASSERT macros return from the
  // function and so cannot be used in a constructor. Load and Decode use the decoder without a
  // null check, so they need a successful Create.
  DecoderRig(int fftOrder, int order, int frames, int maxLength, int extraLength = 0)
      : frames_(frames), channelCount_((order + 1) * (order + 1)) {
    result =
        AmbisonicBinauralDecoder::Create(decoder, fftOrder, order, frames, maxLength, extraLength);
    if (decoder) decoder->SetEncodingFormat(order, order);
    buffers_.assign(channelCount_, Signal(frames));
    // The pointer table refers to the storage inside `buffers_`, so it is filled only after all
    // buffers have their size.
    for (Signal& b : buffers_) channels_.push_back(b.data());
    left_.resize(frames);
    right_.resize(frames);
  }
  ~DecoderRig() { AmbisonicBinauralDecoder::Destroy(decoder); }

  int Load(const std::vector<Signal>* left, const std::vector<Signal>* right, int length) {
    // An absent ear is passed as a table of null pointers, one per channel, and not as a null
    // table.
    std::vector<const float*> l(channelCount_, nullptr), r(channelCount_, nullptr);
    if (left) l = Pointers(*left);
    if (right) r = Pointers(*right);
    return decoder->UpdateHoaFilters(l.data(), r.data(), length);
  }

  void SetFrameLength(int frames) {
    // A failed ASSERT leaves only this helper, with the rig still at its old frame length; the
    // calling test runs on.
    ASSERT_EQ(decoder->SetFrameLength(frames), 0);
    frames_ = frames;
    for (Signal& b : buffers_) b.resize(frames);
    // Resizing may move a buffer's storage, so the old pointers are dropped and taken again.
    channels_.clear();
    for (Signal& b : buffers_) channels_.push_back(b.data());
    left_.resize(frames);
    right_.resize(frames);
  }

  // Decodes `stream` (one signal per channel) in consecutive frames; returns left and right.
  std::pair<Signal, Signal> Decode(const std::vector<Signal>& stream) {
    const size_t length = stream[0].size();
    Signal left, right;
    // The last frame is filled up with zeros when the stream does not divide evenly. With 1400
    // samples and frames of 500, three frames run, 1500 samples are collected per ear, and the
    // surplus 100 are cut off at the end.
    for (size_t start = 0; start < length; start += frames_) {
      for (int c = 0; c < channelCount_; ++c) {
        for (int i = 0; i < frames_; ++i) {
          buffers_[c][i] = start + i < length ? stream[c][start + i] : 0.0f;
        }
      }
      float* out[2] = {left_.data(), right_.data()};
      decoder->Decode(channels_.data(), out);
      left.insert(left.end(), left_.begin(), left_.end());
      right.insert(right.end(), right_.begin(), right_.end());
    }
    left.resize(length);
    right.resize(length);
    return {left, right};
  }

  float** Channels() { return channels_.data(); }
  // A test may overwrite samples here but must keep each buffer's size, or the pointers from
  // Channels() may dangle.
  std::vector<Signal>& Buffers() { return buffers_; }

  AmbisonicBinauralDecoder* decoder = nullptr;
  int result = -1;

 private:
  int frames_;
  int channelCount_;
  std::vector<Signal> buffers_;
  std::vector<float*> channels_;
  Signal left_, right_;
};

std::vector<SIGNAL_TYPE> TypesOf(int order) {
  const int count = (order + 1) * (order + 1);
  std::vector<SIGNAL_TYPE> types(count);
  AmbisonicBinauralDecoder::FillTypes(types.data(), count, order);
  return types;
}

// The other ear's filters under the left/right mirror: antisymmetric channels change sign.
std::vector<Signal> Mirrored(const std::vector<Signal>& filters, int order) {
  const std::vector<SIGNAL_TYPE> types = TypesOf(order);
  std::vector<Signal> mirrored = filters;
  for (size_t c = 0; c < filters.size(); ++c) {
    // At order 1 the types are symmetric, symmetric, antisymmetric, symmetric, so only the filter
    // of channel 2 is negated.
    if (types[c] == SIGNAL_TYPE_ANTISYMMETRIC) {
      for (float& x : mirrored[c]) x = -x;
    }
  }
  return mirrored;
}

// Expected signal of one ear: each channel convolved with its own filter, all added up. The result
// is as long as the stream, so the filter tail after the last sample is not compared. Summing in
// double keeps the reference's rounding error well below the float tolerances.
std::vector<double> ConvolvedSum(const std::vector<Signal>& stream,
                                 const std::vector<Signal>& filters) {
  std::vector<double> sum(stream[0].size(), 0.0);
  for (size_t c = 0; c < stream.size(); ++c) AddConvolution(stream[c], filters[c], 1.0, sum);
  return sum;
}

void ExpectClose(const Signal& actual, const std::vector<double>& expected, double tolerance,
                 const char* what) {
  // The size check has to come first, since the loop indexes `expected` by the length of `actual`.
  // Stopping at the first bad sample avoids one message for each of the thousands that follow.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    ASSERT_NEAR(actual[i], expected[i], tolerance) << what << " sample " << i;
  }
}

// A plane wave of signal s from (azimuth, elevation) in the internal stream (SID, N3D).
std::vector<Signal> PlaneWave(const Signal& s, int order, float azimuth, float elevation) {
  InitEncode();
  const int count = (order + 1) * (order + 1);
  std::vector<float> gains(count);
  getambicomponents_azimelev(gains.data(), order, order, azimuth, elevation, kEncodingN3D);
  std::vector<Signal> stream(count, s);
  for (int c = 0; c < count; ++c) {
    // Every channel carries the same signal and differs only in its gain, which is what makes it a
    // plane wave. From the left at order 1 the gains are 1 for W, root 3 for Y and 0 for X and Z.
    for (float& x : stream[c]) x *= gains[c];
  }
  return stream;
}

// The channels run W, X, Y, Z. Y is the one along the left/right axis, so it alone changes sign
// when the scene is mirrored.
TEST(HoaDecodingTest, FirstOrderChannelTypesFollowTheMirror) {
  const std::vector<SIGNAL_TYPE> types = TypesOf(1);
  EXPECT_EQ(types, (std::vector<SIGNAL_TYPE>{SIGNAL_TYPE_SYMMETRIC, SIGNAL_TYPE_SYMMETRIC,
                                             SIGNAL_TYPE_ANTISYMMETRIC, SIGNAL_TYPE_SYMMETRIC}));
  // Mixed orders: the horizontal-only pairs (n, +n), (n, -n) alternate.
  std::vector<SIGNAL_TYPE> mixed(8);
  // Full order 1 takes up (1 + 1)^2 = 4 channels, so the horizontal pairs begin at index 4, each
  // with its symmetric member first.
  AmbisonicBinauralDecoder::FillTypes(mixed.data(), 8, 1);
  EXPECT_EQ(mixed[4], SIGNAL_TYPE_SYMMETRIC);
  EXPECT_EQ(mixed[5], SIGNAL_TYPE_ANTISYMMETRIC);
  EXPECT_EQ(mixed[6], SIGNAL_TYPE_SYMMETRIC);
  EXPECT_EQ(mixed[7], SIGNAL_TYPE_ANTISYMMETRIC);
}

// FFT of 256 points and 64-tap filters: the hop is 256 - 63 = 193 samples.
struct FrameCase {
  // Becomes the suffix of the test's name, so it may hold only characters gtest accepts there,
  // which excludes spaces.
  const char* name;
  int frames;
  // Taps reserved on top of the filter length. They shorten the hop even when no equalizer is
  // attached: 256 - (64 + 32 - 1) = 161.
  int extraLength;
};

// gtest finds this function by argument-dependent lookup and prints its text instead of the raw
// bytes of the parameter.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.frames << " frames, " << c.extraLength << " extra taps";
}

class HoaConvolutionTest : public testing::TestWithParam<FrameCase> {};

// Loads the same random filters as a left set, as a right set and as half of a two-ear set, and
// compares both ears with direct convolution over many frames. An error in carrying samples from
// one frame or transform block to the next would show up as a deviation after the first block.
TEST_P(HoaConvolutionTest, EveryModeEqualsDirectConvolutionAcrossFrames) {
  const int order = 2, length = 64, count = 9;
  const std::vector<Signal> stream = RandomSignals(count, 1400, 1);
  const std::vector<Signal> first = RandomSignals(count, length, 50, 0.2f);
  // These filters are unrelated to the mirror of `first`, so mode 2 cannot pass by deriving the
  // right ear from the left one.
  const std::vector<Signal> second = RandomSignals(count, length, 90, 0.2f);
  const std::vector<double> firstSum = ConvolvedSum(stream, first);
  const std::vector<double> firstMirrorSum = ConvolvedSum(stream, Mirrored(first, order));
  const std::vector<double> secondSum = ConvolvedSum(stream, second);

  // With a single set loaded, the other ear is expected to be the stream convolved with the
  // mirrored filters, which is why modes 0 and 1 use the same two sums in swapped places.
  struct ModeCase {
    const std::vector<Signal>* left;
    const std::vector<Signal>* right;
    int mode;
    const std::vector<double>* expectedLeft;
    const std::vector<double>* expectedRight;
  } modes[] = {
      {&first, nullptr, 0, &firstSum, &firstMirrorSum},
      {nullptr, &first, 1, &firstMirrorSum, &firstSum},
      {&first, &second, 2, &firstSum, &secondSum},
  };
  for (const ModeCase& m : modes) {
    // A new decoder for each mode starts without any signal history from the mode before.
    DecoderRig rig(8, order, GetParam().frames, length, GetParam().extraLength);
    ASSERT_EQ(rig.result, 0);
    ASSERT_EQ(rig.Load(m.left, m.right, length), 0);
    EXPECT_EQ(rig.decoder->Blvs()->Mode(), m.mode);
    const auto [left, right] = rig.Decode(stream);
    ExpectClose(left, *m.expectedLeft, 2e-4, "left");
    ExpectClose(right, *m.expectedRight, 2e-4, "right");
  }
}

// The frame lengths lie below, at and above the hop of 193. A frame of 500 spans more than two
// hops, and 1400 samples in frames of 193 end in a partly filled eighth frame.
INSTANTIATE_TEST_SUITE_P(FrameLengths, HoaConvolutionTest,
                         testing::Values(FrameCase{"BelowHop", 100, 0}, FrameCase{"AtHop", 193, 0},
                                         FrameCase{"AboveHop", 500, 0},
                                         // Room for a 32-tap equalizer: the hop drops to 161.
                                         FrameCase{"ExtraLengthReserved", 256, 32}),
                         [](const testing::TestParamInfo<FrameCase>& info) {
                           return info.param.name;
                         });

// Mode 0 gets the right ear from the left filters by symmetry, whereas mode 2 filters it
// separately. Giving mode 2 the mirrored filters explicitly must therefore lead to the same two
// signals, here for 16 channels and 3000 samples.
TEST(HoaDecodingTest, LeftEarSetEqualsBothEarsWithMirroredRightFilters) {
  const int order = 3, length = 128, count = 16;
  const std::vector<Signal> stream = RandomSignals(count, 3000, 7);
  const std::vector<Signal> left = RandomSignals(count, length, 300, 0.1f);
  const std::vector<Signal> right = Mirrored(left, order);
  DecoderRig oneEar(9, order, 256, length);
  DecoderRig bothEars(9, order, 256, length);
  ASSERT_EQ(oneEar.Load(&left, nullptr, length), 0);
  ASSERT_EQ(bothEars.Load(&left, &right, length), 0);
  const auto [l0, r0] = oneEar.Decode(stream);
  const auto [l2, r2] = bothEars.Decode(stream);
  for (size_t i = 0; i < l0.size(); ++i) {
    ASSERT_NEAR(l0[i], l2[i], 1e-4) << i;
    ASSERT_NEAR(r0[i], r2[i], 1e-4) << i;
  }
}

TEST(HoaDecodingTest, PlaneWaveFromTheLeftReachesTheEarsAsOnePlusMinusRootThree) {
  const Signal s = RandomSignal(600, 5);
  // One-tap impulses make each filter an identity, so an ear is just the signed sum of the
  // channels.
  const std::vector<Signal> impulses(4, Impulse(1));
  DecoderRig rig(8, 1, 256, 1);
  ASSERT_EQ(rig.Load(&impulses, nullptr, 1), 0);
  // W has gain 1 and Y has gain root 3; the left ear adds Y and the right ear subtracts it. That
  // gives factors of about 2.732 and -0.732. The float value of pi/2 is slightly off, which leaves
  // an X gain near 1e-7, far inside the tolerance.
  const auto [left, right] = rig.Decode(PlaneWave(s, 1, static_cast<float>(M_PI / 2), 0.0f));
  for (size_t i = 0; i < s.size(); ++i) {
    ASSERT_NEAR(left[i], (1 + sqrt(3.0)) * s[i], 1e-5) << i;
    ASSERT_NEAR(right[i], (1 - sqrt(3.0)) * s[i], 1e-5) << i;
  }
}

// Negating the azimuth flips just the antisymmetric channels, which is the same as exchanging the
// ears. The elevation of 0.3 stays as it is, so that channels with a vertical part contribute as
// well.
TEST(HoaDecodingTest, MirroredSourceSwapsTheEars) {
  const int order = 3, length = 100;
  const Signal s = RandomSignal(1000, 9);
  const std::vector<Signal> filters = RandomSignals(16, length, 700, 0.2f);
  DecoderRig rig(9, order, 256, length);
  ASSERT_EQ(rig.Load(&filters, nullptr, length), 0);
  const auto [leftA, rightA] = rig.Decode(PlaneWave(s, order, 0.7f, 0.3f));
  // The second source needs its own decoder, because the first one still holds the tail of the
  // previous signal.
  DecoderRig mirror(9, order, 256, length);
  ASSERT_EQ(mirror.Load(&filters, nullptr, length), 0);
  const auto [leftB, rightB] = mirror.Decode(PlaneWave(s, order, -0.7f, 0.3f));
  for (size_t i = 0; i < s.size(); ++i) {
    ASSERT_NEAR(leftA[i], rightB[i], 1e-4) << i;
    ASSERT_NEAR(rightA[i], leftB[i], 1e-4) << i;
  }
}

TEST(HoaDecodingTest, BothEarsPathRoutesChannelsAndKeepsTheStream) {
  // W only to the left ear, Y only to the right ear.
  std::vector<Signal> left(4, Signal(8, 0.0f)), right(4, Signal(8, 0.0f));
  // The remaining filters are all zero, so a channel routed to the wrong ear would add a random
  // signal to it and break the comparison.
  left[0] = Impulse(8);
  right[2] = Impulse(8);
  DecoderRig rig(8, 1, 256, 8);
  ASSERT_EQ(rig.Load(&left, &right, 8), 0);
  const std::vector<Signal> stream = RandomSignals(4, 256, 21);
  // Assigning a signal of equal size reuses the buffer's storage, so the pointers in Channels()
  // stay valid.
  for (int c = 0; c < 4; ++c) rig.Buffers()[c] = stream[c];
  Signal l(256), r(256);
  float* out[2] = {l.data(), r.data()};
  rig.decoder->Decode(rig.Channels(), out);
  for (int i = 0; i < 256; ++i) {
    ASSERT_NEAR(l[i], stream[0][i], 1e-5);
    ASSERT_NEAR(r[i], stream[2][i], 1e-5);
  }
  // Compared exactly and not within a tolerance: the decoder may read the caller's channels but
  // must not write to them, not even by a rounding error.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(rig.Buffers()[c], stream[c]) << "channel " << c;
}

// With 3D off the loaded random filters must have no influence, and X and Z, although not silent
// here, must not be heard. What is left is W plus or minus the scaled Y.
TEST(HoaDecodingTest, ThreeDOffMixesWAndYOnly) {
  DecoderRig rig(8, 1, 256, 8);
  const std::vector<Signal> filters = RandomSignals(4, 8, 3);
  ASSERT_EQ(rig.Load(&filters, nullptr, 8), 0);
  rig.decoder->Enable3D(false);
  EXPECT_FALSE(rig.decoder->Is3DEnabled());
  const std::vector<Signal> stream = RandomSignals(4, 256, 33);
  for (int c = 0; c < 4; ++c) rig.Buffers()[c] = stream[c];
  Signal l(256), r(256);
  float* out[2] = {l.data(), r.data()};
  rig.decoder->Decode(rig.Channels(), out);
  for (int i = 0; i < 256; ++i) {
    // For a source directly to the left Y is root 3 times W, and 0.57735 * 1.73205 is about 1.
    // Such a source comes out doubled on the left and silent on the right.
    ASSERT_NEAR(l[i], stream[0][i] + 0.57735f * stream[2][i], 1e-6);
    ASSERT_NEAR(r[i], stream[0][i] - 0.57735f * stream[2][i], 1e-6);
  }
  for (int c = 0; c < 4; ++c) EXPECT_EQ(rig.Buffers()[c], stream[c]);
}

TEST(HoaDecodingTest, SetWithoutFiltersDecodesToSilence) {
  DecoderRig rig(8, 1, 256, 8);
  const std::vector<Signal> filters = RandomSignals(4, 8, 3);
  ASSERT_EQ(rig.Load(&filters, &filters, 8), 0);
  // Loading neither ear is a valid request that succeeds and drops the set loaded just before.
  ASSERT_EQ(rig.Load(nullptr, nullptr, 0), 0);
  EXPECT_EQ(rig.decoder->Blvs()->Mode(), -1);
  const auto [left, right] = rig.Decode(RandomSignals(4, 512, 1));
  for (size_t i = 0; i < left.size(); ++i) {
    // Exact zeros are expected, since no leftover of the earlier filters may reach the output.
    ASSERT_EQ(left[i], 0.0f);
    ASSERT_EQ(right[i], 0.0f);
  }
}

TEST(HoaDecodingTest, SwitchingBetweenOneAndBothEarsRebuildsTheBanks) {
  const int order = 1, length = 32;
  const std::vector<Signal> stream = RandomSignals(4, 800, 17);
  const std::vector<Signal> left = RandomSignals(4, length, 4, 0.3f);
  const std::vector<Signal> right = RandomSignals(4, length, 8, 0.3f);
  DecoderRig rig(8, order, 200, length);
  ASSERT_EQ(rig.Load(&left, nullptr, length), 0);
  ASSERT_EQ(rig.decoder->Blvs()->Mode(), 0);
  // Nothing is decoded between the two loads, so both ears can be compared with the reference from
  // the first sample on. A right ear still derived from the left filters would fail, because
  // `right` is not their mirror.
  ASSERT_EQ(rig.Load(&left, &right, length), 0);
  ASSERT_EQ(rig.decoder->Blvs()->Mode(), 2);
  const auto [l, r] = rig.Decode(stream);
  ExpectClose(l, ConvolvedSum(stream, left), 1e-4, "left");
  ExpectClose(r, ConvolvedSum(stream, right), 1e-4, "right");
}

// The response must be added, selected and enabled, and the equalizer attached, before Load, since
// the filters take it in while they are loaded. Folding 17 taps into 48 gives 48 + 17 - 1 = 64
// taps, which is why the decoder is created with `extra` as additional length.
TEST(HoaDecodingTest, EqualizerAttachedBeforeLoadingIsFoldedIntoTheFilters) {
  const int order = 1, length = 48, extra = 17, fftOrder = 9;
  Equalizer* equalizer = nullptr;
  ASSERT_EQ(Equalizer::Create(equalizer, fftOrder, 1.0f, 1, 256, extra), 0);
  const Signal response = RandomSignal(extra, 40, 0.4f);
  int slot = -1;
  ASSERT_EQ(equalizer->AddIR(48000, response.data(), extra, slot), 0);
  ASSERT_TRUE(equalizer->SelectIR(48000));
  equalizer->Enable(true);

  DecoderRig rig(fftOrder, order, 256, length, extra);
  ASSERT_EQ(rig.decoder->SetEqualizer(equalizer), 0);
  const std::vector<Signal> filters = RandomSignals(4, length, 41, 0.3f);
  ASSERT_EQ(rig.Load(&filters, nullptr, length), 0);
  const std::vector<Signal> stream = RandomSignals(4, 1024, 42);
  // The reference equalizes the stream first and applies the plain filters afterwards. Convolution
  // does not depend on the order, so this equals filtering with the folded filters. Cutting each
  // channel to its original length is harmless, because no output sample depends on later input.
  std::vector<Signal> equalizedStream;
  for (const Signal& channel : stream) {
    std::vector<double> y(channel.size(), 0.0);
    AddConvolution(channel, response, 1.0, y);
    equalizedStream.emplace_back(y.begin(), y.end());
  }
  const auto [left, right] = rig.Decode(stream);
  ExpectClose(left, ConvolvedSum(equalizedStream, filters), 2e-4, "left");
  ExpectClose(right, ConvolvedSum(equalizedStream, Mirrored(filters, order)), 2e-4, "right");

  // Switched off, the plain filters apply without reloading.
  equalizer->Enable(false);
  // This decoder loads its filters while the equalizer is attached but off, so its output must
  // match the filters alone.
  DecoderRig plain(fftOrder, order, 256, length, extra);
  ASSERT_EQ(plain.decoder->SetEqualizer(equalizer), 0);
  ASSERT_EQ(plain.Load(&filters, nullptr, length), 0);
  ExpectClose(plain.Decode(stream).first, ConvolvedSum(stream, filters), 2e-4, "plain left");
  ASSERT_EQ(rig.decoder->SetEqualizer(nullptr), 0);
  Equalizer::Destroy(equalizer);
}

TEST(HoaDecodingTest, LatencyIsFftSizeMinusFilterLengthPlusOne) {
  DecoderRig rig(10, 1, 256, 256);
  const std::vector<Signal> filters = RandomSignals(4, 256, 3);
  ASSERT_EQ(rig.Load(&filters, nullptr, 256), 0);
  // The transform has 2^10 = 1024 points and the filters 256 taps: 1024 - 256 + 1 = 769.
  EXPECT_EQ(rig.decoder->TotalLatency(), 769);
}

TEST(HoaDecodingTest, FiltersLongerThanTheDecoderWasBuiltForAreRefused) {
  DecoderRig rig(8, 1, 256, 16);
  const std::vector<Signal> filters = RandomSignals(4, 17, 3);
  // One tap more than the 16 the decoder was created for is enough for code 2, and the mode stays
  // at -1 because no filters were taken over.
  EXPECT_EQ(rig.Load(&filters, nullptr, 17), 2);
  EXPECT_EQ(rig.decoder->Blvs()->Mode(), -1);
  // A stream of a higher order than the set's is refused too.
  rig.decoder->SetEncodingFormat(2, 2);
  // At 16 taps the length fits, so the refusal can come only from the order: order 2 needs 9
  // channels and the set has 4.
  const std::vector<Signal> wide = RandomSignals(9, 16, 3);
  EXPECT_EQ(rig.Load(&wide, nullptr, 16), 2);
}

TEST(HoaDecodingTest, DecodingAllocatesNothingInAnyMode) {
  const int order = 2, length = 64;
  const std::vector<Signal> filters = RandomSignals(9, length, 3, 0.2f);
  const std::vector<Signal> stream = RandomSignals(9, 256, 6);
  struct {
    const std::vector<Signal>* left;
    const std::vector<Signal>* right;
  } cases[] = {{&filters, nullptr}, {nullptr, &filters}, {&filters, &filters}};
  for (const auto& c : cases) {
    DecoderRig rig(9, order, 256, length);
    ASSERT_EQ(rig.Load(c.left, c.right, length), 0);
    // Sized for the longer frame set further down, so that these buffers serve both decodes.
    Signal l(300), r(300);
    float* out[2] = {l.data(), r.data()};
    // The first decode after loading, then decodes after a longer frame length was set.
    long before = allocation_hook::Count();
    rig.decoder->Decode(rig.Channels(), out);
    EXPECT_EQ(allocation_hook::Count(), before) << "mode " << rig.decoder->Blvs()->Mode();
    rig.SetFrameLength(300);
    // The count is read again because changing the frame length is allowed to allocate; only
    // decoding is not.
    before = allocation_hook::Count();
    for (int frame = 0; frame < 10; ++frame) {
      rig.decoder->Decode(rig.Channels(), out);
      // Switching after each decode makes the frames alternate between the filtered path and the
      // plain mix, so both are covered by the count.
      rig.decoder->Enable3D(frame % 2 == 1);
    }
    EXPECT_EQ(allocation_hook::Count(), before) << "mode " << rig.decoder->Blvs()->Mode();
  }
}

TEST(HoaDecodingTest, FailedCopiesOfTheBothEarsPathGiveSilenceNotACrash) {
  const std::vector<Signal> filters = RandomSignals(4, 16, 3);
  DecoderRig rig(8, 1, 256, 16);
  ASSERT_EQ(rig.Load(&filters, &filters, 16), 0);
  allocation_hook::FailFrom(0);
  // A longer frame needs larger copies of the stream, and with every allocation failing the call
  // has to report 1. The decoder is called directly because the rig's own method asserts success.
  EXPECT_EQ(rig.decoder->SetFrameLength(512), 1);
  allocation_hook::Reset();
  // The outputs start at 1, so the decoder has to write the silence itself; untouched buffers
  // would add up to 2.
  Signal l(512, 1.0f), r(512, 1.0f);
  std::vector<Signal> stream(4, Signal(512, 0.5f));
  std::vector<float*> channels;
  for (Signal& s : stream) channels.push_back(s.data());
  float* out[2] = {l.data(), r.data()};
  rig.decoder->Decode(channels.data(), out);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(l[i] + r[i], 0.0f);
  EXPECT_EQ(rig.decoder->SetFrameLength(512), 0);
}

TEST(HoaDecodingTest, CreateReportsEveryOutOfMemoryStep) {
  // Lets 0, 1, 2 and so on allocations succeed before the rest fail, which makes each allocation
  // in Create the failing one in turn. The loop ends with the first run in which Create has all it
  // needs.
  for (long successes = 0;; ++successes) {
    AmbisonicBinauralDecoder* decoder = nullptr;
    allocation_hook::FailFrom(successes);
    const int result = AmbisonicBinauralDecoder::Create(decoder, 9, 3, 256, 128, 0);
    // Normal allocation is restored before the checks, which may need memory for their messages.
    allocation_hook::Reset();
    if (result == 0) {
      EXPECT_TRUE(decoder->IsInitialized());
      AmbisonicBinauralDecoder::Destroy(decoder);
      break;
    }
    ASSERT_EQ(result, 1);
    ASSERT_EQ(decoder, nullptr);
    // Bounds the loop, which would otherwise never end if Create kept failing.
    ASSERT_LT(successes, 100);
  }
}

// Without a pairing table the plain mix takes Y from channel 2, which a set of two channels does
// not have. The outputs then keep their earlier content, here 7, and are not cleared.
TEST(BlvsDecoderTest, ThreeDOffWithoutAYChannelWritesNothing) {
  const SIGNAL_TYPE types[2] = {SIGNAL_TYPE_SYMMETRIC, SIGNAL_TYPE_ANTISYMMETRIC};
  BlvsDecoder* decoder = nullptr;
  ASSERT_EQ(BlvsDecoder::Create(decoder, nullptr, nullptr, types, 2, 8, false, 128, 16, 0), 0);
  decoder->Enable3D(false);
  Signal w(128, 1.0f), x(128, 2.0f), l(128, 7.0f), r(128, 7.0f);
  float* channels[2] = {w.data(), x.data()};
  float* out[2] = {l.data(), r.data()};
  decoder->Process(channels, out);
  EXPECT_EQ(l, Signal(128, 7.0f));
  EXPECT_EQ(r, Signal(128, 7.0f));
  BlvsDecoder::Destroy(decoder);
}

// Symmetric partners go to the left ear and antisymmetric ones to the right, while a channel
// paired with itself gives half its value to both. With inputs 1, 2 and 4 and the final division
// by 2 this makes 1.25 on the left and 2.25 on the right.
TEST(BlvsDecoderTest, ThreeDOffWithPairingSumsPartnersAndHalves) {
  // Channel 0 is its own partner; 1 and 2 are a symmetric/antisymmetric pair.
  const SIGNAL_TYPE types[3] = {SIGNAL_TYPE_SYMMETRIC, SIGNAL_TYPE_SYMMETRIC,
                                SIGNAL_TYPE_ANTISYMMETRIC};
  const int pairing[3] = {0, 2, 1};
  BlvsDecoder* decoder = nullptr;
  ASSERT_EQ(BlvsDecoder::Create(decoder, nullptr, pairing, types, 3, 8, false, 128, 16, 0), 0);
  decoder->Enable3D(false);
  Signal c0(128, 1.0f), c1(128, 2.0f), c2(128, 4.0f), l(128), r(128);
  float* channels[3] = {c0.data(), c1.data(), c2.data()};
  float* out[2] = {l.data(), r.data()};
  decoder->Process(channels, out);
  EXPECT_FLOAT_EQ(l[0], (2.0f + 0.5f) / 2);
  EXPECT_FLOAT_EQ(r[0], (4.0f + 0.5f) / 2);
  BlvsDecoder::Destroy(decoder);
}

}  // namespace

}  // namespace tessaro
