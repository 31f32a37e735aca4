/*
 * Tests the interaural and reconstruction measures on synthetic ears. DelayedImpulse supplies
 * pairs with a known delay and gain, which the time and level measures must recover, and a tiny
 * hand-filled filter bank checks the harmonic sum and the error measure.
 */
#include "quality_metrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sofa2hrtf {
namespace {

// A band-limited impulse (Hann-windowed sinc) centred at a fractional position.
std::vector<double> DelayedImpulse(int length, double position, double gain = 1.0) {
  std::vector<double> out(length, 0.0);
  for (int i = 0; i < length; ++i) {
    const double t = i - position;
    // The Hann window reaches zero at 32 samples from the centre. The positions used below keep
    // this whole span inside the buffer, so no pulse is cut off.
    if (std::fabs(t) > 32) continue;
    const double sinc = t == 0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
    out[i] = gain * sinc * 0.5 * (1 + std::cos(M_PI * t / 32));
  }
  return out;
}

TEST(QualityMetrics, ItdOfADelayedPairIsItsDelay) {
  const double rate = 44100;
  const double delays[] = {0.0, 10.3, -7.6, 25.0};
  for (double delay : delays) {
    const std::vector<double> left = DelayedImpulse(256, 60);
    // Halving the right ear shows that level does not disturb the delay. A positive result means
    // the right ear is later.
    const std::vector<double> right = DelayedImpulse(256, 60 + delay, 0.5);
    EXPECT_NEAR(LowFrequencyItd(left, right, rate), delay / rate, 2e-6) << delay;
  }
}

TEST(QualityMetrics, BroadbandLagOfADelayedPairIsItsDelayInWholeSamples) {
  const int delays[] = {0, 10, -8, 25};
  for (int delay : delays) {
    const std::vector<double> left = DelayedImpulse(256, 60);
    const std::vector<double> right = DelayedImpulse(256, 60 + delay, 0.5);
    EXPECT_EQ(BroadbandLag(left, right, 30), delay);
  }
}

TEST(QualityMetrics, IldOfAScaledPairIsItsGainInDecibels) {
  const std::vector<double> left = DelayedImpulse(128, 40);
  const std::vector<double> right = DelayedImpulse(128, 40, 0.25);
  // Positive when the left ear is louder: an amplitude ratio of 4 gives about 12.04 dB.
  EXPECT_NEAR(BroadbandIld(left, right), 20 * std::log10(4.0), 1e-9);
}

TEST(QualityMetrics, ReconstructionWeightsEachChannelByItsHarmonic) {
  // Order 1, two taps per channel: W holds an impulse at tap 0, Y (sine type) half an impulse at
  // tap 1, so the response is (1, 0.5 sqrt(3) y), and the mirrored ear gets -y.
  std::vector<double> bank(4 * 2, 0.0);
  bank[0] = 1.0;
  // Channels are stored one after another, so channel 2, tap 1 is index 5.
  bank[2 * 2 + 1] = 0.5;
  FilterBank filters{1, 2, 2, nullptr, bank.data()};
  const std::vector<double> left = Reconstruct(filters, M_PI / 2, 0.0, false);
  EXPECT_NEAR(left[0], 1.0, 1e-12);
  EXPECT_NEAR(left[1], 0.5 * std::sqrt(3.0), 1e-12);
  const std::vector<double> mirrored = Reconstruct(filters, M_PI / 2, 0.0, true);
  EXPECT_NEAR(mirrored[1], -0.5 * std::sqrt(3.0), 1e-12);
  const std::vector<double> ahead = Reconstruct(filters, 0.0, 0.0, false);
  EXPECT_NEAR(ahead[1], 0.0, 1e-12);
  EXPECT_NEAR(NormalisedError(ahead, ahead, 2), 0.0, 1e-12);
  // A silent estimate misses all of the reference, which is the second argument, so its error is
  // exactly 1.
  EXPECT_NEAR(NormalisedError({0.0, 0.0}, ahead, 2), 1.0, 1e-12);
}

}  // namespace
}  // namespace sofa2hrtf
