/*
 * Checks the resampler and the tail trimmer on signals whose results are known in closed form: a
 * sine, a lone impulse and a block of ones. Resample returns a new vector, while TrimWithFade
 * shortens its argument in place and returns the share of energy lost.
 */
#include "filter_processing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sofa2hrtf {
namespace {

TEST(Resample, SineKeepsItsFrequencyAmplitudeAndPhase) {
  const double from = 44100, to = 48000, frequency = 1000;
  std::vector<double> sine(4410);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(2 * M_PI * frequency * i / from);
  const std::vector<double> out = Resample(sine.data(), static_cast<int>(sine.size()), from, to);
  // A tenth of a second either way: 4410 samples at 44100 Hz, 4800 at 48000 Hz.
  ASSERT_EQ(out.size(), 4800u);
  // Away from the edges, where the signal starts and stops abruptly.
  for (size_t i = 1000; i < 3800; ++i) {
    ASSERT_NEAR(out[i], std::sin(2 * M_PI * frequency * i / to), 1e-3) << i;
  }
}

TEST(Resample, ImpulseStaysAtTheSameTime) {
  const double rates[] = {22050, 32000, 48000};
  for (double to : rates) {
    std::vector<double> impulse(512, 0.0);
    impulse[100] = 1.0;
    const std::vector<double> out = Resample(impulse.data(), 512, 44100, to);
    size_t peak = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      if (std::fabs(out[i]) > std::fabs(out[peak])) peak = i;
    }
    // At 32000 Hz the impulse belongs at 72.56, between samples, so the whole-sample peak may be
    // off by up to one.
    EXPECT_NEAR(static_cast<double>(peak), 100 * to / 44100, 1.0) << to;
  }
  std::vector<double> same = {1, 2, 3};
  EXPECT_EQ(Resample(same.data(), 3, 44100, 44100), same);
}

TEST(TrimWithFade, KeepsTheHeadFadesTheTailAndReportsTheDroppedEnergy) {
  std::vector<double> filter(8, 1.0);
  const double dropped = TrimWithFade(filter, 4, 2);
  ASSERT_EQ(filter.size(), 4u);
  EXPECT_EQ(filter[0], 1.0);
  EXPECT_EQ(filter[1], 1.0);
  EXPECT_NEAR(filter[2], 0.75, 1e-12);  // 0.5 (1 + cos(pi / 3))
  EXPECT_NEAR(filter[3], 0.25, 1e-12);  // 0.5 (1 + cos(2 pi / 3))
  // Energy lost inside the fade counts as dropped too: 5.375 of 8, about 0.67.
  EXPECT_NEAR(dropped, (8.0 - (2 + 0.5625 + 0.0625)) / 8.0, 1e-12);
}

}  // namespace
}  // namespace sofa2hrtf
