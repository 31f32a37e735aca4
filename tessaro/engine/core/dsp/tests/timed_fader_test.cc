/*
 * Tests two gain faders by feeding them mostly constant signals, so that the output shows the gain
 * applied at each sample. MultiChannelTimedFader ramps a set of channels over a length fixed at
 * creation, from one input to many outputs or from many inputs to one; TimedFader ramps a single
 * gain over a length given with the change. For both, the tests pin down that a ramp runs on
 * across calls of any length, lands exactly on its target, and starts from the gain last applied
 * when a new change interrupts it.
 */
#include "dsp/timed_fader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tessaro {

namespace {

constexpr float kTolerance = 1e-6f;

// A fader over `channels` channels with the given ramp, checked for creation.
struct FaderFixture {
  FaderFixture(int channels, int ramp) {
    // A fatal ASSERT returns from the function and cannot be used in a constructor, hence EXPECT.
    EXPECT_EQ(MultiChannelTimedFader::Create(fader, channels, ramp), 0);
    buffers.assign(channels, std::vector<float>());
  }
  ~FaderFixture() { MultiChannelTimedFader::Destroy(fader); }

  // Runs one-to-many Mul over `frames` samples of a constant input of 1, so the outputs are the
  // gains sample by sample. Pre-fills outputs with `fill` to show which samples are written.
  void SpreadOnes(int count, int frames, float fill = 7.0f) {
    std::vector<float> ones(frames, 1.0f);
    std::vector<float*> outputs;
    // Pointers for all channels are passed even when count is smaller, because the overwriting Mul
    // also writes zeros to the channels left out.
    for (auto& b : buffers) {
      b.assign(frames, fill);
      outputs.push_back(b.data());
    }
    fader->Mul(ones.data(), outputs.data(), count, 0, frames);
  }

  MultiChannelTimedFader* fader = nullptr;
  std::vector<std::vector<float>> buffers;
};

TEST(MultiChannelTimedFader, FadeFromOneToZeroStepsDownByOneHundredthAndHolds) {
  FaderFixture f(1, 100);
  const float zero = 0.0f;
  f.fader->SetGains(&zero, 1.0f, true);
  f.SpreadOnes(1, 256);
  for (int k = 0; k < 100; ++k) {
    // The ramp takes its first step on the first sample: sample 0 has gain 0.99, and sample 99
    // reaches 0 exactly, not merely within tolerance.
    EXPECT_NEAR(f.buffers[0][k], 1.0f - (k + 1) / 100.0f, kTolerance) << "sample " << k;
  }
  EXPECT_EQ(f.buffers[0][99], 0.0f);
  for (int k = 100; k < 256; ++k) EXPECT_EQ(f.buffers[0][k], 0.0f);
  EXPECT_FALSE(f.fader->IsPending());
  EXPECT_EQ(f.fader->GainAt(0), 0.0f);
}

TEST(MultiChannelTimedFader, RampOccupiesTheStartOfTheCallWhateverTheOffset) {
  FaderFixture f(1, 4);
  const float half = 0.5f;
  f.fader->SetGains(&half, 2.0f, false);  // gain 1 held, no ramp
  const float quarter = 0.25f;
  f.fader->SetGains(&quarter, 1.0f, true);
  std::vector<float> input(12, 2.0f), output(12, -1.0f);
  float* out = output.data();
  // Offset 5 and 6 frames touch elements 5 to 10; the -1 around them must survive. The offset
  // moves the position in the buffers, not in the ramp, so the gains are 0.8125, 0.625, 0.4375 and
  // 0.25, then 0.25 held.
  f.fader->Mul(input.data(), &out, 1, 5, 6);
  const std::vector<float> expected = {-1,         -1,          -1,        -1,   -1,   2 * 0.8125f,
                                       2 * 0.625f, 2 * 0.4375f, 2 * 0.25f, 0.5f, 0.5f, -1};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(output[i], expected[i], kTolerance);
}

TEST(MultiChannelTimedFader, UnchangedGainsWithFadeDoNotRamp) {
  FaderFixture f(2, 100);
  const float gains[2] = {0.5f, -2.0f};
  f.fader->SetGains(gains, 1.0f, false);
  // The gains equal those already in force, so no channel ramps. The exact comparison matters
  // here: a blend of two equal gains could differ from the gain in its last bit.
  f.fader->SetGains(gains, 1.0f, true);
  f.SpreadOnes(2, 150);
  for (int k = 0; k < 150; ++k) {
    EXPECT_EQ(f.buffers[0][k], 0.5f);
    EXPECT_EQ(f.buffers[1][k], -2.0f);
  }
}

TEST(MultiChannelTimedFader, ChannelsFromCountOnAreZeroedAndThenHoldTheirTarget) {
  FaderFixture f(3, 10);
  const float gains[3] = {0.0f, 2.0f, 3.0f};
  f.fader->SetGains(gains, 1.0f, true);
  // With count 1, channels 1 and 2 are overwritten with zeros while the shared ramp of 10 samples
  // runs out within the 32 frames.
  f.SpreadOnes(1, 32);
  for (int k = 0; k < 32; ++k) {
    EXPECT_EQ(f.buffers[1][k], 0.0f) << k;
    EXPECT_EQ(f.buffers[2][k], 0.0f) << k;
  }
  // Included again later, they carry the gain last set, not the one from before the change.
  f.SpreadOnes(3, 4);
  EXPECT_EQ(f.buffers[0][0], 0.0f);
  EXPECT_EQ(f.buffers[1][0], 2.0f);
  EXPECT_EQ(f.buffers[2][0], 3.0f);
}

TEST(MultiChannelTimedFader, SecondCallUsesTheTargetsFromItsFirstSample) {
  FaderFixture f(2, 100);
  const float gains[2] = {0.25f, 4.0f};
  f.fader->SetGains(gains, 2.0f, true);
  f.SpreadOnes(2, 128);
  // The first call covered the whole ramp, so this one has to start at 0.25 * 2 and 4 * 2 without
  // repeating any step.
  f.SpreadOnes(2, 16);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(f.buffers[0][k], 0.5f);
    EXPECT_EQ(f.buffers[1][k], 8.0f);
  }
}

TEST(MultiChannelTimedFader, RampLengthZeroChangesAtOnce) {
  FaderFixture f(1, 0);
  const float gain = 0.3f;
  // Without a ramp the fade flag has no effect, and the new gain is in force before the next
  // sample.
  f.fader->SetGains(&gain, 1.0f, true);
  EXPECT_FALSE(f.fader->IsPending());
  f.SpreadOnes(1, 8);
  for (float v : f.buffers[0]) EXPECT_EQ(v, 0.3f);
}

TEST(MultiChannelTimedFader, NegativeRampLengthBecomesZero) {
  FaderFixture f(2, -5);
  EXPECT_EQ(f.fader->RampLength(), 0);
}

TEST(MultiChannelTimedFader, ExactZeroGainAddsNothingEvenToNonFiniteInput) {
  FaderFixture f(1, 4);
  const float zero = 0.0f;
  f.fader->SetGains(&zero, 1.0f, false);
  // Infinity times zero is NaN, so a zero gain must not be multiplied out: MulAdd leaves the
  // output as it is, and Mul writes zeros.
  std::vector<float> input(8, std::numeric_limits<float>::infinity()), output(8, 3.0f);
  float* out = output.data();
  f.fader->MulAdd(input.data(), &out, 1, 0, 8);
  for (float v : output) EXPECT_EQ(v, 3.0f);
  f.fader->Mul(input.data(), &out, 1, 0, 8);
  for (float v : output) EXPECT_EQ(v, 0.0f);
}

// A ramp split over several calls must give, sample for sample, the output of one long call.
class SplitRamp : public ::testing::TestWithParam<int> {};

TEST_P(SplitRamp, CallsShorterThanTheRampContinueIt) {
  const int callLength = GetParam();
  const int total = 300;
  const float gains[2] = {-0.5f, 3.0f};
  // A varying input makes a sample taken from the wrong offset visible, which a constant one would
  // hide.
  std::vector<float> input(total);
  for (int i = 0; i < total; ++i) input[i] = std::sin(0.1f * i) + 0.25f;

  FaderFixture whole(2, 100);
  whole.fader->SetGains(gains, 1.0f, true);
  std::vector<float> a(total), b(total);
  float* wholeOut[2] = {a.data(), b.data()};
  whole.fader->Mul(input.data(), wholeOut, 2, 0, total);

  FaderFixture split(2, 100);
  split.fader->SetGains(gains, 1.0f, true);
  std::vector<float> c(total), d(total);
  float* splitOut[2] = {c.data(), d.data()};
  for (int offset = 0; offset < total; offset += callLength) {
    // The last call takes what is left: length 7 makes 42 full calls up to offset 294 and one of 6
    // samples.
    split.fader->Mul(input.data(), splitOut, 2, offset, std::min(callLength, total - offset));
  }
  for (int i = 0; i < total; ++i) {
    EXPECT_NEAR(c[i], a[i], kTolerance) << i;
    EXPECT_NEAR(d[i], b[i], kTolerance) << i;
  }
}

// The lengths lie below, at and just above the ramp of 100, so a ramp may end inside a call, on
// its last sample, or after many calls.
INSTANTIATE_TEST_SUITE_P(CallLengths, SplitRamp, ::testing::Values(1, 7, 33, 99, 100, 101, 300));

TEST(MultiChannelTimedFader, ChangeInTheMiddleOfARampStartsFromTheGainLastApplied) {
  FaderFixture f(1, 10);
  const float zero = 0.0f;
  f.fader->SetGains(&zero, 1.0f, true);
  f.SpreadOnes(1, 4);  // gains 0.9 .. 0.6 applied
  const float two = 2.0f;
  // Four samples in, the gain stands at 0.6, and the new ramp takes a full 10 samples from there:
  // its first gain is 0.6 + 1.4 / 10 = 0.74. Starting from the old gain of 1 would give 1.1, a
  // jump.
  f.fader->SetGains(&two, 1.0f, true);
  f.SpreadOnes(1, 12);
  EXPECT_NEAR(f.buffers[0][0], 0.6f + (2.0f - 0.6f) / 10, 1e-5f);
  EXPECT_NEAR(f.buffers[0][9], 2.0f, kTolerance);
  EXPECT_EQ(f.buffers[0][11], 2.0f);
}

TEST(MultiChannelTimedFader, ManyToOneSumsRampedAndConstantGainsAgainstADirectSum) {
  const int channels = 4, ramp = 16, frames = 40;
  FaderFixture f(channels, ramp);
  // The channels cover a fade to silence, constant silence, a rise and a constant negative gain,
  // so ramped and constant contributions meet in one sum.
  const float before[channels] = {1.0f, 0.0f, 0.5f, -1.0f};
  const float after[channels] = {0.0f, 0.0f, 2.0f, -1.0f};
  f.fader->SetGains(before, 1.0f, false);
  f.fader->SetGains(after, 1.0f, true);
  std::vector<std::vector<float>> in(channels, std::vector<float>(frames));
  std::vector<const float*> inputs;
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < frames; ++i) in[c][i] = 0.1f * (c + 1) + 0.01f * i;
    inputs.push_back(in[c].data());
  }
  // The output starts at 5, which must be counted once, not once per channel.
  std::vector<float> output(frames, 5.0f);
  f.fader->MulAdd(inputs.data(), output.data(), channels, 0, frames);
  for (int i = 0; i < frames; ++i) {
    float expected = 5.0f;
    for (int c = 0; c < channels; ++c) {
      const float progress = i < ramp ? (i + 1) / float(ramp) : 1.0f;
      expected += in[c][i] * (before[c] + (after[c] - before[c]) * progress);
    }
    EXPECT_NEAR(output[i], expected, 1e-5f) << i;
  }
}

// The renderer's shape (49 channels, a 256-sample ramp) with a second change cutting into the
// first ramp, against the linear ramp written out in double precision: gain g + (t - g) (k + 1) / L
// at ramp sample k, where an interrupted ramp restarts from the last gain applied.
TEST(MultiChannelTimedFader, InterruptedRampsMatchTheLinearRampInDoublePrecision) {
  const int channels = 49, ramp = 256, cut = 100, frames = 400;
  FaderFixture f(channels, ramp);
  std::vector<float> start(channels), first(channels), second(channels);
  for (int c = 0; c < channels; ++c) {
    start[c] = std::cos(0.37f * c);
    // Every fifth channel keeps its gain in the first change and joins the ramping ones only when
    // the second change comes.
    first[c] = (c % 5 == 0) ? start[c] : std::sin(1.3f * c + 0.2f);
    second[c] = 0.8f * std::cos(2.1f * c + 1.0f);
  }
  f.fader->SetGains(start.data(), 1.0f, false);
  f.fader->SetGains(first.data(), 1.0f, true);
  std::vector<float> input(cut + frames);
  for (size_t i = 0; i < input.size(); ++i) input[i] = std::sin(0.05f * i) + 0.3f;
  std::vector<std::vector<float>> out(channels, std::vector<float>(cut + frames, 0.5f));
  std::vector<float*> outputs;
  for (auto& o : out) outputs.push_back(o.data());
  f.fader->MulAdd(input.data(), outputs.data(), channels, 0, cut);
  f.fader->SetGains(second.data(), 1.0f, true);
  f.fader->MulAdd(input.data(), outputs.data(), channels, cut, frames);

  for (int c = 0; c < channels; ++c) {
    auto linear = [](double from, double to, int k) {
      return k < ramp ? from + (to - from) * (k + 1) / ramp : to;
    };
    // The gain last applied belongs to ramp sample cut - 1 = 99, at 100 / 256 of the way; the
    // second ramp is expected to start there.
    const double resumedFrom = linear(start[c], first[c], cut - 1);
    for (int i = 0; i < cut + frames; ++i) {
      const double gain =
          i < cut ? linear(start[c], first[c], i) : linear(resumedFrom, second[c], i - cut);
      const double expected = 0.5 + input[i] * gain;
      ASSERT_NEAR(out[c][i], expected, 2e-6) << "channel " << c << " sample " << i;
    }
  }
  // The second call has 400 frames for a ramp of 256, so the stored gains have arrived at the
  // targets exactly.
  for (int c = 0; c < channels; ++c) EXPECT_EQ(f.fader->GainAt(c), second[c]);
}

TEST(MultiChannelTimedFader, ManyToOneWithoutChannelsWritesZerosAndEndsTheRamp) {
  FaderFixture f(2, 8);
  const float gains[2] = {3.0f, 3.0f};
  f.fader->SetGains(gains, 1.0f, true);
  std::vector<float> input(8, 1.0f), output(8, 9.0f);
  const float* inputs[2] = {input.data(), input.data()};
  // A sum over no channels is silence, so the 9s are overwritten with zeros. The ramp is over
  // afterwards although no channel took part.
  f.fader->Mul(inputs, output.data(), 0, 0, 8);
  for (float v : output) EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(f.fader->IsPending());
}

// Runs the fader in place over ones, so the returned samples are the gains themselves, whatever
// the length of the calls.
std::vector<float> RunTimedFader(TimedFader& fader, int total, int callLength) {
  std::vector<float> out(total, 1.0f);
  for (int offset = 0; offset < total; offset += callLength) {
    fader.Mul(out.data() + offset, std::min(callLength, total - offset));
  }
  return out;
}

TEST(TimedFader, HalvingOverFourSamplesThenHolds) {
  TimedFader fader;
  fader.SetGain(0.5f, 4);
  const std::vector<float> out = RunTimedFader(fader, 6, 6);
  // The step of -0.125 and the gains it leads to are exact in binary, which allows an exact
  // comparison.
  const std::vector<float> expected = {0.875f, 0.75f, 0.625f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(fader.GetState(), TimedFader::kConstant);
}

class TimedFaderCalls : public ::testing::TestWithParam<int> {};

TEST_P(TimedFaderCalls, FadeOfTenSamplesEndsOnTheTenthSampleAcrossCalls) {
  TimedFader fader;
  fader.SetGain(0.0f, 10);
  const std::vector<float> out = RunTimedFader(fader, 24, GetParam());
  for (int k = 0; k < 24; ++k) {
    const float expected = k < 10 ? 1.0f - (k + 1) / 10.0f : 0.0f;
    EXPECT_NEAR(out[k], expected, kTolerance) << k;
  }
  // Ten steps of -0.1 would gather rounding errors, so the last sample has to use the target
  // itself. A result merely near zero would also miss the state kZero.
  EXPECT_EQ(out[9], 0.0f);
  EXPECT_EQ(fader.GetState(), TimedFader::kZero);
}

INSTANTIATE_TEST_SUITE_P(CallLengths, TimedFaderCalls, ::testing::Values(1, 3, 4, 9, 10, 11, 24));

TEST(TimedFader, GainIsClampedToSixtyFour) {
  TimedFader fader;
  // A length of 1 sets the gain at once, so Gain() shows the clamped value without any processing.
  fader.SetGain(100.0f, 1);
  EXPECT_EQ(fader.Gain(), 64.0f);
  fader.SetGain(-1000.0f, 1);
  EXPECT_EQ(fader.Gain(), -64.0f);
}

TEST(TimedFader, FadeLengthOfZeroOrLessSetsTheGainAtOnce) {
  for (int samples : {0, -3}) {
    TimedFader fader;
    fader.SetGain(0.25f, samples);
    EXPECT_EQ(fader.Gain(), 0.25f);
    EXPECT_EQ(fader.GetState(), TimedFader::kConstant);
    // A length of 0 must not reach the division by the length that sets the step; the result would
    // be an infinite gain, which the loop below would catch.
    fader.StartFading(1.0f, samples);
    EXPECT_EQ(fader.GetState(), TimedFader::kUnity);
    const std::vector<float> out = RunTimedFader(fader, 3, 3);
    for (float v : out) EXPECT_TRUE(std::isfinite(v) && v == 1.0f);
  }
}

TEST(TimedFader, NewGainInTheMiddleOfAFadeRestartsFromTheCurrentGain) {
  TimedFader fader;
  fader.SetGain(0.0f, 4);
  std::vector<float> out(2, 1.0f);
  fader.Mul(out.data(), 2);  // 0.75, 0.5
  // The fade stands at 0.5 here, and two steps of 0.25 lead to 1. The length counts from this
  // call; what was left of the old fade is dropped.
  fader.SetGain(1.0f, 2);
  std::vector<float> more(3, 1.0f);
  fader.Mul(more.data(), 3);
  EXPECT_EQ(more, std::vector<float>({0.75f, 1.0f, 1.0f}));
  EXPECT_EQ(fader.GetState(), TimedFader::kUnity);
}

TEST(TimedFader, StereoVariantsShareOneGainSequence) {
  TimedFader overwrite, add;
  overwrite.SetGain(2.0f, 5);
  add.SetGain(2.0f, 5);
  const std::vector<float> left = {1, 2, 3, 4, 5, 6, 7}, right = {-1, 0, 1, 0, -1, 0, 1};
  std::vector<float> outL(7), outR(7), sumL(7, 1.0f), sumR(7, 1.0f);
  // Both channels of a frame must get the same gain. If the gain advanced per channel, the right
  // one would run a step ahead and the fade would end early.
  overwrite.Mul_LR(outL.data(), outR.data(), left.data(), right.data(), 7);
  add.MulAdd_LR(sumL.data(), sumR.data(), left.data(), right.data(), 7);
  for (int i = 0; i < 7; ++i) {
    const float g = i < 5 ? 1.0f + (i + 1) * 0.2f : 2.0f;
    EXPECT_NEAR(outL[i], left[i] * g, kTolerance);
    EXPECT_NEAR(outR[i], right[i] * g, kTolerance);
    EXPECT_NEAR(sumL[i], 1.0f + left[i] * g, kTolerance);
    EXPECT_NEAR(sumR[i], 1.0f + right[i] * g, kTolerance);
  }
}

TEST(TimedFader, CreateStartsAtUnityAndDestroyNullsThePointer) {
  TimedFader* fader = nullptr;
  ASSERT_EQ(TimedFader::Create(fader), 0);
  EXPECT_EQ(fader->Gain(), 1.0f);
  EXPECT_EQ(fader->GetState(), TimedFader::kUnity);
  TimedFader::Destroy(fader);
  EXPECT_EQ(fader, nullptr);
  // The first call set the pointer to null, so destroying again has no effect.
  TimedFader::Destroy(fader);
}

}  // namespace

}  // namespace tessaro
