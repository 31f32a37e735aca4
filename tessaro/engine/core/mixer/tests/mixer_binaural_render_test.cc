// Binaural render with the default set made from the measured HRIRs: interaural time and level
// differences of lateral and median-plane sources, the listener's yaw, 3D off and the
// binaural-direct path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/equalizer.h"
#include "mixer_test_support.h"

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFrames = 512;

// The default set's measured pairs at +-90 degrees (KEMAR, read straight from the SOFA file):
// their cross-correlation peaks at a lag of 0.722 ms (31.9 samples at 44.1 kHz, 34.7 at 48 kHz),
// and their onsets (first sample above a tenth of the ear's peak) lie 0.612 ms apart (27 samples
// at 44.1 kHz, 29 at 48 kHz). Published KEMAR ITDs of about 0.65 ms fall between the two
// measures. The binaural-direct path plays the pair itself; the order-6 fit of the HOA filters
// brings the correlation peak 0.025 ms (about one sample) earlier.
constexpr double kPairLagSeconds = 0.722e-3;
constexpr double kPairOnsetSeconds = 0.612e-3;
constexpr double kHoaLagToleranceSeconds = 0.04e-3;

struct Ears {
  std::vector<float> left, right;
};

double Energy(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += double(v) * v;
  return sum;
}

// Interaural lag in samples: the lag d at which right[i + d] best matches left[i], so a
// positive value means that the left ear hears the sound first.
int InterauralLag(const Ears& ears) {
  int best = 0;
  double bestValue = -1;
  for (int d = -60; d <= 60; ++d) {
    double sum = 0;
    for (size_t i = 0; i < ears.left.size(); ++i) {
      const long j = static_cast<long>(i) + d;
      if (j >= 0 && j < static_cast<long>(ears.right.size()))
        sum += double(ears.left[i]) * ears.right[j];
    }
    if (sum > bestValue) {
      bestValue = sum;
      best = d;
    }
  }
  return best;
}

// Both ears through a zero-phase low-pass (a one-pole filter run forwards and backwards twice).
Ears LowPassed(const Ears& ears, double cutoff, double rate) {
  const double a = std::exp(-2 * kPi * cutoff / rate);
  auto filter = [a](std::vector<float> x) {
    x.resize(2 * x.size(), 0.0f);
    for (int pass = 0; pass < 4; ++pass) {
      double state = 0;
      for (float& v : x) {
        state = (1 - a) * v + a * state;
        v = static_cast<float>(state);
      }
      std::reverse(x.begin(), x.end());
    }
    return x;
  };
  return Ears{filter(ears.left), filter(ears.right)};
}

// First sample whose magnitude exceeds a tenth of the signal's peak.
int Onset(const std::vector<float>& x) {
  float peak = 0;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::fabs(x[i]) > 0.1f * peak) return static_cast<int>(i);
  }
  return -1;
}

class BinauralRender : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer_test::InitTables();
    set_ = mixer_test::LoadDefaultSet();
    if (!set_) GTEST_SKIP() << "default HRTF set missing";
    Recreate(48000);
  }
  void TearDown() override { Mixer::Destroy(mixer_); }

  // A Mixer of `order` at `rate` in place of the current one.
  void Recreate(float rate, int order = 6) {
    Mixer::Destroy(mixer_);
    ASSERT_EQ(Mixer::Create(mixer_, order, set_->descriptor, rate, MOX_AMBISONIC_FORMAT_NONE, true,
                            MOX_OUTPUT_BINAURAL, kFrames, 0),
              0);
    ASSERT_TRUE(mixer_->HasHoaFilters());
  }

  // Settles the gain fades on silence, then renders an impulse of 0.1 and its tail.
  Ears ImpulseResponse(Source* source) {
    mixer_test::FillFrame(source, 0.0f);
    mixer_->Mix();
    mixer_->Mix();
    Ears ears;
    for (int frame = 0; frame < 3; ++frame) {
      mixer_test::FillFrame(source, 0.0f);
      if (frame == 0) source->GetFrameBuffer()[0] = 0.1f;
      mixer_->Mix();
      for (int i = 0; i < kFrames; ++i) {
        ears.left.push_back(mixer_->GetOutputBuffer()[2 * i]);
        ears.right.push_back(mixer_->GetOutputBuffer()[2 * i + 1]);
      }
    }
    return ears;
  }

  Ears ImpulseFrom(float x, float y, float z, bool direct = false) {
    Source* source = nullptr;
    EXPECT_EQ(Source::CreateObject(source, mixer_, kFrames, x, y, z, direct, 0), 0);
    Ears ears = ImpulseResponse(source);
    Source::Destroy(source);
    return ears;
  }

  std::unique_ptr<mixer_test::LoadedSet> set_;
  Mixer* mixer_ = nullptr;
};

// The near ear hears the impulse first, by the measured pairs' lag within `toleranceSeconds`,
// and louder.
void ExpectLateral(const Ears& ears, bool leftFirst, float rate,
                   double toleranceSeconds = kHoaLagToleranceSeconds) {
  ASSERT_GT(Energy(ears.left) + Energy(ears.right), 0.0);
  const int lag = leftFirst ? InterauralLag(ears) : -InterauralLag(ears);
  EXPECT_NEAR(lag, kPairLagSeconds * rate, toleranceSeconds * rate) << "at " << rate << " Hz";
  const double near = Energy(leftFirst ? ears.left : ears.right);
  const double far = Energy(leftFirst ? ears.right : ears.left);
  EXPECT_GT(near, 2.0 * far);
}

void ExpectBalanced(const Ears& ears) {
  ASSERT_GT(Energy(ears.left) + Energy(ears.right), 0.0);
  EXPECT_LE(std::abs(InterauralLag(ears)), 3);
  const double ratio = Energy(ears.left) / Energy(ears.right);
  EXPECT_GT(ratio, 0.7);
  EXPECT_LT(ratio, 1.0 / 0.7);
}

constexpr float kRates[] = {44100.0f, 48000.0f};

TEST_F(BinauralRender, ImpulseOnTheLeftReachesTheLeftEarFirstAndLouder) {
  for (float rate : kRates) {
    Recreate(rate);
    ExpectLateral(ImpulseFrom(0, 1, 0), true, rate);
  }
}

TEST_F(BinauralRender, ImpulseOnTheRightMirrorsTheLeft) {
  for (float rate : kRates) {
    Recreate(rate);
    ExpectLateral(ImpulseFrom(0, -1, 0), false, rate);
  }
}

// At order 3 the set's filters match only magnitudes above 1.5 kHz, so the broadband peak no
// longer shows the delay (it sits within a few samples of 0); below 1 kHz the delay is still the
// measured pairs'.
TEST_F(BinauralRender, LowOrderKeepsTheInterauralDelayBelowOneKilohertz) {
  for (float rate : kRates) {
    Recreate(rate, 3);
    const Ears ears = ImpulseFrom(0, 1, 0);
    EXPECT_NEAR(InterauralLag(LowPassed(ears, 1000, rate)), kPairLagSeconds * rate,
                kHoaLagToleranceSeconds * rate)
        << "at " << rate << " Hz";
  }
}

TEST_F(BinauralRender, MedianPlaneSourcesAreBalanced) {
  ExpectBalanced(ImpulseFrom(1, 0, 0));
  ExpectBalanced(ImpulseFrom(-1, 0, 0));
  ExpectBalanced(ImpulseFrom(0.5f, 0, 0.8f));
}

TEST_F(BinauralRender, QuarterTurnToTheLeftBringsTheLeftSourceAhead) {
  // Yaw about the top interface's up axis.
  mixer_->SetQuaternion(0, std::sin(kPi / 4), 0, std::cos(kPi / 4));
  ExpectBalanced(ImpulseFrom(0, 1, 0));
  mixer_->SetQuaternion(0, 0, 0, 1);
  ExpectLateral(ImpulseFrom(0, 1, 0), true, 48000);
}

TEST_F(BinauralRender, BinauralDirectSourceUsesTheMeasuredPair) {
  for (float rate : kRates) {
    Recreate(rate);
    const double sample = 1.0 / rate;
    for (float side : {1.0f, -1.0f}) {
      const Ears ears = ImpulseFrom(0, side, 0, true);
      ExpectLateral(ears, side > 0, rate, sample);
      const int near = Onset(side > 0 ? ears.left : ears.right);
      const int far = Onset(side > 0 ? ears.right : ears.left);
      EXPECT_NEAR(far - near, kPairOnsetSeconds * rate, 1.0) << "at " << rate << " Hz";
    }
    ExpectBalanced(ImpulseFrom(1, 0, 0, true));
  }
}

TEST_F(BinauralRender, WithoutThreeDTheEarsAreWPlusAndMinusScaledY) {
  mixer_->Enable3D(false);
  mixer_->SetOutputGain(0.8f);
  const double azimuth = 0.6, elevation = 0.3;
  Source* source = nullptr;
  ASSERT_EQ(
      Source::CreateObject(source, mixer_, kFrames, std::cos(elevation) * std::cos(azimuth),
                           std::cos(elevation) * std::sin(azimuth), std::sin(elevation), false, 0),
      0);
  mixer_test::FillFrame(source, 0.1f);
  mixer_->Mix();
  mixer_->Mix();
  const double w = 0.1;
  const double y = 0.1 * mixer_test::RealHarmonicN3D(1, -1, azimuth, elevation);
  for (int i : {0, 200, kFrames - 1}) {
    EXPECT_NEAR(mixer_->GetOutputBuffer()[2 * i], (w + 0.57735 * y) * 0.5 * 0.8, 1e-5);
    EXPECT_NEAR(mixer_->GetOutputBuffer()[2 * i + 1], (w - 0.57735 * y) * 0.5 * 0.8, 1e-5);
  }
  mixer_->Mute(true);
  mixer_->Mix();
  EXPECT_EQ(mixer_->GetOutputBuffer()[7], 0.0f);
  Source::Destroy(source);
}

// A binaural-direct source keeps its pair until the head turns or the source moves. A source
// 45 degrees to the front left comes ahead when the head turns 45 degrees to the left (turning
// the wrong way would put it at 90 degrees).
TEST_F(BinauralRender, BinauralDirectSourceFollowsTheHeadAndItsOwnMoves) {
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, kFrames, 1, 1, 0, true, 0), 0);
  const Ears ahead = ImpulseResponse(source);
  EXPECT_GT(InterauralLag(ahead), 10);
  mixer_->SetQuaternion(0, std::sin(kPi / 8), 0, std::cos(kPi / 8));
  ExpectBalanced(ImpulseResponse(source));
  mixer_->SetQuaternion(0, 0, 0, 1);
  ASSERT_EQ(source->SetPosition(0, -1, 0), 0);
  ExpectLateral(ImpulseResponse(source), false, 48000, 1.0 / 48000);
  Source::Destroy(source);
}

// An enabled equalizer's gain factor scales the output in both 3D states; its response filters
// the ears only with 3D off (with 3D on it lives in the HRTF spectra, here a unit impulse).
TEST_F(BinauralRender, EqualizerFactorActsInBothThreeDStatesItsFilterOnlyWithoutThreeD) {
  Mixer::Destroy(mixer_);
  ASSERT_EQ(Mixer::Create(mixer_, 3, set_->descriptor, 48000, MOX_AMBISONIC_FORMAT_NONE, true,
                          MOX_OUTPUT_BINAURAL, kFrames, 16),
            0);
  const double azimuth = 0.6, elevation = 0.3;
  Source* source = nullptr;
  ASSERT_EQ(
      Source::CreateObject(source, mixer_, kFrames, std::cos(elevation) * std::cos(azimuth),
                           std::cos(elevation) * std::sin(azimuth), std::sin(elevation), false, 0),
      0);
  mixer_test::FillFrame(source, 0.1f);
  auto settled = [this] {
    for (int frame = 0; frame < 3; ++frame) mixer_->Mix();
    return std::vector<float>(mixer_->GetOutputBuffer(), mixer_->GetOutputBuffer() + 2 * kFrames);
  };
  const std::vector<float> plain = settled();

  Equalizer* unit = nullptr;
  ASSERT_EQ(Equalizer::Create(unit, mixer_->FftOrder(), 0.5f, 1, kFrames, 16), 0);
  const float impulse[1] = {1.0f};
  int slot = -1;
  ASSERT_EQ(unit->AddIR(48000, impulse, 1, slot), 0);
  unit->Enable(true);
  ASSERT_EQ(mixer_->SetEqualizer(unit), 0);
  const std::vector<float> halved = settled();
  for (int i = 0; i < 2 * kFrames; ++i) ASSERT_NEAR(halved[i], 0.5f * plain[i], 1e-6) << i;

  Equalizer* lowpass = nullptr;
  ASSERT_EQ(Equalizer::Create(lowpass, mixer_->FftOrder(), 0.8f, 1, kFrames, 16), 0);
  const float taps[2] = {0.5f, 0.25f};
  ASSERT_EQ(lowpass->AddIR(48000, taps, 2, slot), 0);
  lowpass->Enable(true);
  ASSERT_EQ(mixer_->SetEqualizer(lowpass), 0);
  Equalizer::Destroy(unit);
  mixer_->Enable3D(false);
  const double w = 0.1;
  const double y = 0.1 * mixer_test::RealHarmonicN3D(1, -1, azimuth, elevation);
  std::vector<float> out = settled();
  for (int i : {0, 200, kFrames - 1}) {
    EXPECT_NEAR(out[2 * i], 0.75 * (w + 0.57735 * y) * 0.5 * 0.8, 1e-5);
    EXPECT_NEAR(out[2 * i + 1], 0.75 * (w - 0.57735 * y) * 0.5 * 0.8, 1e-5);
  }
  lowpass->Enable(false);
  out = settled();
  for (int i : {0, 200, kFrames - 1}) {
    EXPECT_NEAR(out[2 * i], (w + 0.57735 * y) * 0.5, 1e-5);
    EXPECT_NEAR(out[2 * i + 1], (w - 0.57735 * y) * 0.5, 1e-5);
  }
  Source::Destroy(source);
}

TEST_F(BinauralRender, RoomTailStillSoundsAfterTheLastSourceIsGone) {
  _MOX_CustomReverb room{0, true, 8, 6, 2.5f, true, 0.65f, true, 0.12f, 0, true, 4, 0};
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, kFrames, 1, 0, 0, false, 0), 0);
  mixer_test::FillFrame(source, 0.1f);
  mixer_->Mix();
  Source::Destroy(source);
  mixer_->Mix();
  double energy = 0;
  for (int i = 0; i < 2 * kFrames; ++i)
    energy += mixer_->GetOutputBuffer()[i] * mixer_->GetOutputBuffer()[i];
  EXPECT_GT(energy, 0.0);
  ASSERT_EQ(mixer_->SetReverb(nullptr), 0);
  mixer_->Mix();
  for (int i = 0; i < 2 * kFrames; ++i) ASSERT_EQ(mixer_->GetOutputBuffer()[i], 0.0f);
}

// The render is the same signal whatever the frame length: 9000 samples in one frame (longer than
// the minimum delay line and than any FFT block) against nine frames of 1000.
TEST_F(BinauralRender, OneLongFrameEqualsManyShortOnes) {
  const int total = 9000;
  std::vector<float> signal(total), direct(total);
  for (int i = 0; i < total; ++i) {
    signal[i] = 0.05f * std::sin(0.01f * i * i / 100.0f);
    direct[i] = 0.05f * std::cos(0.003f * i);
  }
  std::vector<std::vector<float>> outputs;
  for (int frames : {total, 1000}) {
    Mixer* mixer = nullptr;
    ASSERT_EQ(Mixer::Create(mixer, 3, set_->descriptor, 48000, MOX_AMBISONIC_FORMAT_NONE, true,
                            MOX_OUTPUT_BINAURAL, frames, 0),
              0);
    Source* object = nullptr;
    Source* binaural = nullptr;
    ASSERT_EQ(Source::CreateObject(object, mixer, frames, 1, 1, 0.5f, false, 0), 0);
    ASSERT_EQ(Source::CreateObject(binaural, mixer, frames, -1, 0.3f, 0, true, 0), 0);
    std::vector<float> out;
    for (int offset = 0; offset < total; offset += frames) {
      std::copy(signal.begin() + offset, signal.begin() + offset + frames,
                object->GetFrameBuffer());
      std::copy(direct.begin() + offset, direct.begin() + offset + frames,
                binaural->GetFrameBuffer());
      mixer->Mix();
      out.insert(out.end(), mixer->GetOutputBuffer(), mixer->GetOutputBuffer() + 2 * frames);
    }
    outputs.push_back(out);
    Mixer::Destroy(mixer);
  }
  double energy = 0;
  for (size_t i = 0; i < outputs[0].size(); ++i) {
    ASSERT_NEAR(outputs[0][i], outputs[1][i], 2e-5) << i;
    energy += outputs[0][i] * outputs[0][i];
  }
  EXPECT_GT(energy, 1.0);
}

TEST_F(BinauralRender, LimiterKeepsTheOutputBelowFullScale) {
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, kFrames, 0, 1, 0, false, 0), 0);
  mixer_test::FillFrame(source, 8.0f);
  for (int frame = 0; frame < 4; ++frame) {
    mixer_->Mix();
    for (int i = 0; i < 2 * kFrames; ++i) {
      ASSERT_LE(std::fabs(mixer_->GetOutputBuffer()[i]), Mixer::MAX_SIGNAL) << i;
    }
  }
  Source::Destroy(source);
}

}  // namespace

}  // namespace tessaro
