/*
 * Checks a stereo limiter that applies one common gain to both channels and adapts it sample by
 * sample. A sample that would pass the threshold cuts the gain at once, levels above a lower
 * security limit reduce it gradually, and quieter ones let it rise again. The gain and its
 * recorded minimum last between calls, so several tests first run a loud sample to reach a known
 * state. Expected gains are worked out from the speeds per second divided by the sample rate.
 */
#include "dsp/limitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tessaro {

namespace {

constexpr float kThreshold = 0.9999f;
constexpr int kRate = 48000;

class LimitorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Limitor::Create(limitor_, kThreshold, 2, kRate, 1.0f), 0); }
  void TearDown() override {
    Limitor::Destroy(limitor_);
    EXPECT_EQ(limitor_, nullptr);
  }
  // Runs a constant stereo level for `count` samples in place and returns the last left output.
  float Run(float left, float right, int count) {
    std::vector<float> l(count, left), r(count, right);
    float* io[] = {l.data(), r.data()};
    limitor_->processStereo_I(io, count);
    return l.back();
  }
  Limitor* limitor_ = nullptr;
};

// Many of these samples lie above 0.707 of the threshold, yet the gain must stay exactly 1 as long
// as no hard cut has happened.
TEST_F(LimitorTest, SignalWithinTheThresholdIsBitIdentical) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> dist(-kThreshold, kThreshold);
  std::vector<float> l(4096), r(4096);
  for (int i = 0; i < 4096; ++i) {
    l[i] = dist(rng);
    r[i] = dist(rng);
  }
  l[7] = kThreshold;  // Exactly at the threshold: no cut.
  r[9] = -kThreshold;
  std::vector<float> out_l(4096), out_r(4096);
  float* in[] = {l.data(), r.data()};
  float* out[] = {out_l.data(), out_r.data()};
  limitor_->processStereo(in, out, 4096);
  EXPECT_EQ(out_l, l);
  EXPECT_EQ(out_r, r);
  EXPECT_EQ(limitor_->GetGain(), 1.0f);
}

TEST_F(LimitorTest, HardCutThenReleaseAtTheGainSpeed) {
  // Runs once with a positive peak on the left and once with a negative one on the right, so the
  // cut must follow the magnitude of either channel.
  for (bool negative_right : {false, true}) {
    Limitor::Destroy(limitor_);
    ASSERT_EQ(Limitor::Create(limitor_, kThreshold, 2, kRate, 1.0f), 0);
    std::vector<float> l(1, negative_right ? 0.0f : 2.0f), r(1, negative_right ? -2.0f : 0.0f);
    float* io[] = {l.data(), r.data()};
    limitor_->processStereo_I(io, 1);
    const float cut = kThreshold / 2.0f;
    EXPECT_EQ(limitor_->GetGain(), cut);
    EXPECT_EQ(limitor_->GetMinimumGain(), cut);
    // The peak itself is already brought down to the threshold, not just the samples after it.
    EXPECT_NEAR(std::fabs(negative_right ? r[0] : l[0]), kThreshold, 1e-7f);

    // Quiet samples raise the gain by 2.197265625 / 48000 each; 1.0 is reached after
    // (1 - 0.49995) / 4.57764e-5 = 10923 samples (0.455 s), not earlier.
    Run(0.01f, 0.0f, 100);
    EXPECT_NEAR(limitor_->GetGain(), cut + 100 * (2.197265625f / kRate), 1e-5f);
    // That makes 10800 quiet samples, still short of 10923; the next 200 pass that point, and the
    // gain must stop at exactly 1.
    Run(0.01f, 0.0f, 10700);
    EXPECT_LT(limitor_->GetGain(), 1.0f);
    Run(0.01f, 0.0f, 200);
    EXPECT_EQ(limitor_->GetGain(), 1.0f);
  }
}

TEST_F(LimitorTest, LevelBetweenSecurityLimitAndThresholdLowersTheGainGradually) {
  // The loud sample records a minimum gain of 0.49995, which gives the gradual lowering room to
  // work. A fresh limiter keeps its gain at 1 for levels up to the threshold.
  Run(2.0f, 0.0f, 1);
  // 12000 samples exceed the 10923 needed for a full release.
  Run(0.0f, 0.0f, 12000);
  ASSERT_EQ(limitor_->GetGain(), 1.0f);

  Run(0.8f, 0.0f, 1);
  EXPECT_NEAR(limitor_->GetGain(), 1.0f - 70.3125f / kRate, 1e-7f);
  // The gain settles where 0.8 x gain meets 0.9999 x 0.707 and oscillates around it.
  const float lower = kThreshold * 0.707f;
  // The gain has to fall from 1 to about 0.884 in steps of 0.00146, which takes some 80 samples,
  // so 2000 leave ample time to settle.
  Run(0.8f, 0.0f, 2000);
  EXPECT_NEAR(limitor_->GetGain() * 0.8f, lower, 0.002f);
  EXPECT_GE(limitor_->GetGain(), limitor_->GetMinimumGain());
  // Releasing the gain does not raise the recorded minimum.
  EXPECT_EQ(limitor_->GetMinimumGain(), kThreshold / 2.0f);
}

TEST(LimitorLevels, PredictedLevelExactlyAtTheSecurityLimitTakesTheRisingBranch) {
  // Initial gain 0.5 makes every product below exact: the predicted level of 2 x lower is lower.
  Limitor* limitor = nullptr;
  ASSERT_EQ(Limitor::Create(limitor, kThreshold, 2, kRate, 0.5f), 0);
  limitor->SetLevelSecurityLimitPercent(50.0f);
  const float lower = kThreshold * 0.5f;
  std::vector<float> l(1, 2.0f * lower), r(1, 0.0f);
  float* io[] = {l.data(), r.data()};
  limitor->processStereo_I(io, 1);
  // A tie counts as within the limit, so the gain takes one step up instead of one down.
  EXPECT_EQ(limitor->GetGain(), 0.5f + 2.197265625f / kRate);
  Limitor::Destroy(limitor);
}

TEST_F(LimitorTest, SecurityLimitSetters) {
  limitor_->SetLevelSecurityLimitDB(-3.0f);
  // Decibels convert as 10^(-3 / 20) = 0.7079458.
  EXPECT_NEAR(limitor_->GetLevelSecurityLimit(), 0.7079458f, 1e-7f);
  limitor_->SetLevelSecurityLimitPercent(50.0f);
  EXPECT_EQ(limitor_->GetLevelSecurityLimit(), 0.5f);
}

TEST_F(LimitorTest, DisabledCopiesOrLeavesInPlaceAndKeepsTheGain) {
  // A gain below 1 is needed first; otherwise unchanged output would not show that the disabled
  // limiter skips the gain.
  Run(2.0f, 0.0f, 1);
  const float gain = limitor_->GetGain();
  limitor_->Enable(false);
  std::vector<float> l = {3.0f, -4.0f}, r = {5.0f, 6.0f}, out_l(2), out_r(2);
  float* in[] = {l.data(), r.data()};
  float* out[] = {out_l.data(), out_r.data()};
  limitor_->processStereo(in, out, 2);
  EXPECT_EQ(out_l, l);
  EXPECT_EQ(out_r, r);
  limitor_->processStereo_I(in, 2);
  EXPECT_EQ(l, (std::vector<float>{3.0f, -4.0f}));
  EXPECT_EQ(limitor_->GetGain(), gain);
  limitor_->Enable(true);
  EXPECT_EQ(limitor_->GetGain(), gain);
}

TEST_F(LimitorTest, NonPositiveCountWritesNothing) {
  for (bool enabled : {true, false}) {
    limitor_->Enable(enabled);
    // The outputs start with values found in neither input, so any write would show. Both the
    // limiting and the plain copying path are tried.
    std::vector<float> l = {3.0f}, r = {4.0f}, out_l = {7.0f}, out_r = {8.0f};
    float* in[] = {l.data(), r.data()};
    float* out[] = {out_l.data(), out_r.data()};
    limitor_->processStereo(in, out, 0);
    limitor_->processStereo(in, out, -5);
    EXPECT_EQ(out_l[0], 7.0f);
    EXPECT_EQ(out_r[0], 8.0f);
  }
}

// Settings under which the gain rules alone could let a sample past the threshold.
struct Setting {
  std::string name;
  float initial_gain;
  // Applied once after creation, before the first sample is processed.
  std::function<void(Limitor&)> configure;
};

TEST(LimitorBound, OutputNeverExceedsTheThresholdOnRandomInputUpTo100) {
  const std::vector<Setting> settings = {
      {"defaults", 1.0f, [](Limitor&) {}},
      {"security limit 150 percent", 1.0f,
       [](Limitor& l) { l.SetLevelSecurityLimitPercent(150.0f); }},
      {"security limit +6 dB, fast release", 1.0f,
       [](Limitor& l) {
         l.SetLevelSecurityLimitDB(6.0f);
         // 48000 per second at 48000 samples per second lets the gain rise by a full 1.0 with
         // every sample.
         l.SetGainSpeed(48000.0f);
       }},
      {"tiny initial gain", 1e-30f, [](Limitor&) {}},
      {"large initial gain", 50.0f, [](Limitor&) {}},
      {"no attenuation", 1.0f, [](Limitor& l) { l.SetAttenuationSpeed(0.0f); }},
  };
  for (const Setting& s : settings) {
    Limitor* limitor = nullptr;
    ASSERT_EQ(Limitor::Create(limitor, kThreshold, 2, kRate, s.initial_gain), 0);
    s.configure(*limitor);
    // The fixed seed gives every setting the same signal.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> loud(-100.0f, 100.0f);
    std::uniform_real_distribution<float> scale(0.0f, 1.0f);
    for (int block = 0; block < 50; ++block) {
      // The product of two random factors makes quiet blocks more frequent, so the gain gets time
      // to rise before a loud block arrives.
      const float level = scale(rng) * scale(rng);
      std::vector<float> l(512), r(512);
      for (int i = 0; i < 512; ++i) {
        l[i] = loud(rng) * level;
        r[i] = loud(rng) * level;
      }
      float* io[] = {l.data(), r.data()};
      limitor->processStereo_I(io, 512);
      for (int i = 0; i < 512; ++i) {
        // The bound is strict, without a tolerance for rounding.
        ASSERT_LE(std::fabs(l[i]), kThreshold) << s.name << " block " << block << " " << i;
        ASSERT_LE(std::fabs(r[i]), kThreshold) << s.name << " block " << block << " " << i;
      }
    }
    Limitor::Destroy(limitor);
  }
}

}  // namespace

}  // namespace tessaro
