/*
 * Checks the distance-to-gain law through its setters and Calculate, first with a table of modes,
 * ranges and distances, then with the defaults and the edge cases. Each test sets up its own
 * object, so no state carries over. The later tests pin how the two distances are reconciled when
 * they conflict or coincide.
 */
#include "dsp/attenuation.h"

#include <gtest/gtest.h>

namespace tessaro {

namespace {

struct LawCase {
  int mode;
  float minimum;
  float maximum;
  float distance;
  float gain;
};

class AttenuationLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(AttenuationLaw, GainAtDistance) {
  const LawCase& c = GetParam();
  Attenuation law;
  law.SetMode(c.mode);
  law.SetMinimumDistance(c.minimum);
  law.SetMaximumDistance(c.maximum);
  EXPECT_FLOAT_EQ(law.Calculate(c.distance), c.gain);
}

// Mode 1 divides the minimum by the distance, 1.5 / 3 = 0.5, yet gives 0 on reaching the maximum.
// Mode 2 falls linearly: (11 - 8.5) / (11 - 1) = 0.25. Modes 0 and 7 give 1 at every distance
// tried.
INSTANTIATE_TEST_SUITE_P(Modes, AttenuationLaw,
                         ::testing::Values(LawCase{1, 1.5f, 500, 1, 1},
                                           LawCase{1, 1.5f, 500, 3, 0.5f},
                                           LawCase{1, 1.5f, 500, 500, 0},
                                           LawCase{1, 1.5f, 500, 1.5f, 1},
                                           LawCase{2, 1, 11, 6, 0.5f}, LawCase{2, 1, 11, 0.5f, 1},
                                           LawCase{2, 1, 11, 12, 0}, LawCase{2, 1, 11, 8.5f, 0.25f},
                                           LawCase{0, 1, 11, 0.1f, 1}, LawCase{0, 1, 11, 1000, 1},
                                           LawCase{7, 1, 11, 1000, 1}));

TEST(Attenuation, DefaultsAreInverseDistanceFromOneAndAHalfToFiveHundredMetres) {
  Attenuation law;
  EXPECT_EQ(law.GetMode(), Attenuation::kInverseDistance);
  EXPECT_EQ(law.EffectiveMinimumDistance(), 1.5f);
  EXPECT_EQ(law.EffectiveMaximumDistance(), 500.0f);
  EXPECT_FLOAT_EQ(law.Calculate(6.0f), 0.25f);
}

TEST(Attenuation, SettersKeepTheEffectiveMinimumBelowTheMaximum) {
  Attenuation law;
  law.SetMinimumDistance(800.0f);
  EXPECT_EQ(law.EffectiveMinimumDistance(), 800.0f);
  // The minimum wins a conflict: the effective maximum rises to 800 while the stored one stays
  // 500.
  EXPECT_EQ(law.EffectiveMaximumDistance(), 800.0f);
  EXPECT_EQ(law.MaximumDistance(), 500.0f);

  law.SetMaximumDistance(10.0f);
  EXPECT_EQ(law.EffectiveMinimumDistance(), 800.0f);
  EXPECT_EQ(law.EffectiveMaximumDistance(), 800.0f);

  // A negative minimum counts as 0, which lets the maximum of 10 take effect again.
  law.SetMinimumDistance(-2.0f);
  law.SetMaximumDistance(10.0f);
  EXPECT_EQ(law.EffectiveMinimumDistance(), 0.0f);
  EXPECT_EQ(law.EffectiveMaximumDistance(), 10.0f);
}

TEST(Attenuation, LinearLawWithEqualDistancesIsAStepWithoutDivision) {
  Attenuation law;
  law.SetMode(Attenuation::kLinear);
  law.SetMinimumDistance(2.0f);
  law.SetMaximumDistance(2.0f);
  EXPECT_EQ(law.Calculate(1.999f), 1.0f);
  // At the shared distance the gain is still 1, so the minimum takes precedence there.
  EXPECT_EQ(law.Calculate(2.0f), 1.0f);
  EXPECT_EQ(law.Calculate(2.001f), 0.0f);
}

}  // namespace

}  // namespace tessaro
