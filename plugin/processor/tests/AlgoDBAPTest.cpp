/*
 * Checks AlgoDBAP's speaker gains against hand-worked cases and against a separate computation in
 * referenceGains. Each test builds its points with speakerAt and sourceAt, sets the speaker count
 * and, where needed, the 3D mode on a fresh AlgoDBAP, then compares the gains it returns. The
 * expected gains are normalised by power, so the squares over a set of speakers sum to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "AlgoDBAP.h"

namespace {

// The default height is the one sourceAt uses too, so height adds no distance unless a test sets
// it.
speakerPoint speakerAt(float x, float y, float z = 0.5f, float weight = 1.0f) {
  speakerPoint s{};
  s.x = x;
  s.y = y;
  s.z = z;
  s.weight = weight;
  return s;
}

sourcePoint sourceAt(float x, float y, float z = 0.5f) { return {x, y, z, {}, 0}; }

// The gains straight from the DBAP definition, (d_i + o)^(-e_i / 2) normalised by the root of
// the sum of their squares, in long double.
std::vector<double> referenceGains(const std::vector<speakerPoint>& speakers,
                                   const sourcePoint& source, double a, double blur, double zScale,
                                   bool is3D) {
  std::vector<long double> raw;
  long double sum = 0;
  for (const speakerPoint& s : speakers) {
    long double d2 = std::pow(s.x - source.x, 2.0L) + std::pow(s.y - source.y, 2.0L);
    if (is3D) d2 += zScale * std::pow(s.z - source.z, 2.0L);
    // The weight scales the exponent: with a = 2, a speaker of weight 2 falls off as distance^-4.
    // The blur adds up to 0.02 to the distance, so a positive blur keeps the base above zero for a
    // source right on a speaker.
    const long double g = std::pow(std::sqrt(d2) + 0.02L * blur, -s.weight * a);
    raw.push_back(g);
    sum += g * g;
  }
  std::vector<double> gains;
  for (long double g : raw) gains.push_back(static_cast<double>(g / std::sqrt(sum)));
  return gains;
}

// The mode sets the rolloff in both directions, 8 to 15 and back, and a count of 100 is held at
// 64.
TEST(AlgoDBAP, StartsIn2DAndTheThreeDModeSteepensTheRolloff) {
  AlgoDBAP dbap;
  EXPECT_FALSE(dbap.isIn3DMode());
  EXPECT_EQ(dbap.getRolloff(), 8.0f);
  dbap.set3DMode(true);
  EXPECT_EQ(dbap.getRolloff(), 15.0f);
  dbap.set3DMode(false);
  EXPECT_EQ(dbap.getRolloff(), 8.0f);
  dbap.setNumSpeakers(100);
  EXPECT_EQ(dbap.getNumSpeakers(), 64);
}

// Both speakers lie sqrt(0.3^2 + 0.2^2), about 0.36, from the source, so their raw gains are equal
// and each becomes 1/sqrt(2).
TEST(AlgoDBAP, EqualDistancesShareTheSignalEqually) {
  AlgoDBAP dbap;
  const speakerPoint speakers[] = {speakerAt(0.2f, 0.5f), speakerAt(0.8f, 0.5f)};
  dbap.setNumSpeakers(2);
  float gains[2];
  dbap.getSpeakersAmplitude(gains, speakers, sourceAt(0.5f, 0.7f), 0.3f, 0.2f);
  EXPECT_NEAR(gains[0], 1 / std::sqrt(2.0f), 1e-6);
  EXPECT_NEAR(gains[1], 1 / std::sqrt(2.0f), 1e-6);
}

// At distance 0 without blur, a positive exponent makes the raw gain infinite, and dividing
// infinity by infinity would give NaN. The expected gains are the limits as the distance goes to
// 0: equal coincident speakers share the signal, and the heavier one takes it all because its gain
// grows faster.
TEST(AlgoDBAP, ASourceOnSpeakersGivesThemTheWholeSignalWithoutNaN) {
  struct Case {
    const char* what;
    std::vector<speakerPoint> speakers;
    std::vector<float> expected;
  };
  // In the last case the raw gains are 1, 6.25 and 6.25; their squares sum to 79.125, which gives
  // about 0.112, 0.703 and 0.703.
  const Case cases[] = {
      {"one speaker on the source",
       {speakerAt(0.5f, 0.5f), speakerAt(0.1f, 0.9f), speakerAt(0.9f, 0.1f)},
       {1.0f, 0.0f, 0.0f}},
      {"two coincident speakers on the source",
       {speakerAt(0.5f, 0.5f), speakerAt(0.5f, 0.5f), speakerAt(0.9f, 0.1f)},
       {1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0.0f}},
      {"the heavier of two coincident speakers",
       {speakerAt(0.5f, 0.5f, 0.5f, 2.0f), speakerAt(0.5f, 0.5f), speakerAt(0.9f, 0.1f)},
       {1.0f, 0.0f, 0.0f}},
      {"a speaker of weight 0 on the source",
       {speakerAt(0.5f, 0.5f, 0.5f, 0.0f), speakerAt(0.1f, 0.5f), speakerAt(0.9f, 0.5f)},
       // Its exponent is 0, so its raw gain is 1 at any distance; the others' is 0.4^-2.
       {1 / std::sqrt(1.0f + 2 * 39.0625f), 1 / std::sqrt(2.0f + 1 / 39.0625f),
        1 / std::sqrt(2.0f + 1 / 39.0625f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlgoDBAP dbap;
    dbap.setNumSpeakers(static_cast<int>(c.speakers.size()));
    for (size_t i = 0; i < c.speakers.size(); ++i) {
      const float gain = dbap.computeAmplitude(2.0f, static_cast<int>(i), c.speakers.data(),
                                               sourceAt(0.5f, 0.5f), 0.0f, 1.0f);
      EXPECT_FALSE(std::isnan(gain));
      EXPECT_NEAR(gain, c.expected[i], 1e-6) << "speaker " << i;
    }
  }
}

TEST(AlgoDBAP, GainsMatchTheDefinitionAcrossPlacementsIn2DAnd3D) {
  // The fixed seed repeats the same engine sequence on every run, so a failing trial can be
  // reproduced.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const bool is3D : {false, true}) {
    for (int trial = 0; trial < 50; ++trial) {
      std::vector<speakerPoint> speakers;
      // Counts cycle through 2 to 11. The weights below lie between 0.5 and 1.5, so no exponent
      // becomes zero.
      const int n = 2 + trial % 10;
      for (int i = 0; i < n; ++i)
        speakers.push_back(
            speakerAt(unit(random), unit(random), unit(random), 0.5f + unit(random)));
      const sourcePoint source = sourceAt(unit(random), unit(random), unit(random));
      const float spread = unit(random), focus = unit(random);
      AlgoDBAP dbap;
      dbap.set3DMode(is3D);
      dbap.setNumSpeakers(n);
      std::vector<float> gains(n);
      dbap.getSpeakersAmplitude(gains.data(), speakers.data(), source, spread, focus);

      // In 2D the spread goes through a fourth root, so a spread of 0.0625 already gives a blur of
      // 0.5.
      const double b = is3D ? spread : std::pow(spread, 0.25);
      // With b = 0.5, focus 0.5 and the 2D rolloff of 8 this is 3 * 4 + 0.1 = 12.1. The added 0.1
      // keeps the exponent positive when b reaches 1.
      const double a = (4.0 * focus + 1.0) * ((1.0 - b) * dbap.getRolloff()) + 0.1;
      // The factor on the squared height difference runs from 1 at focus 0 to 51 at focus 1, and
      // is still only about 1.2 at focus 0.5. referenceGains applies it in 3D alone.
      const double zScale = 50.0 * std::pow(focus, 8.0) + 1.0;
      const std::vector<double> expected = referenceGains(speakers, source, a, b, zScale, is3D);
      for (int i = 0; i < n; ++i) EXPECT_NEAR(gains[i], expected[i], 2e-5) << "trial " << trial;
    }
  }
}

TEST(AlgoDBAP, HeightCountsOnlyIn3DMode) {
  const speakerPoint speakers[] = {speakerAt(0.5f, 0.5f, 0.0f), speakerAt(0.5f, 0.5f, 1.0f)};
  float gains[2];
  AlgoDBAP dbap;
  dbap.setNumSpeakers(2);
  dbap.getSpeakersAmplitude(gains, speakers, sourceAt(0.5f, 0.5f, 0.9f), 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(gains[0], gains[1]);  // both on the source in plan: shared
  dbap.set3DMode(true);
  // The heights now differ from the source's by 0.9 and 0.1. By the formula of the test above the
  // exponent is 3 * 7.5 + 0.1 = 22.6, so the nearer speaker takes nearly everything.
  dbap.getSpeakersAmplitude(gains, speakers, sourceAt(0.5f, 0.5f, 0.9f), 0.5f, 0.5f);
  EXPECT_GT(gains[1], 0.99f);
  EXPECT_LT(gains[0], 0.01f);
}

// Both speakers are 0.3 from the source, so only the flag can explain the second one's zero.
TEST(AlgoDBAP, FlaggedSpeakersAndSilentSourcesGetNoGain) {
  speakerPoint speakers[] = {speakerAt(0.2f, 0.5f), speakerAt(0.8f, 0.5f)};
  speakers[1].flag = 1;
  AlgoDBAP dbap;
  dbap.setNumSpeakers(2);
  float gains[2];
  dbap.getSpeakersAmplitude(gains, speakers, sourceAt(0.5f, 0.5f), 0.0f, 0.0f);
  EXPECT_GT(gains[0], 0.0f);
  EXPECT_EQ(gains[1], 0.0f);
  sourcePoint silent = sourceAt(0.5f, 0.5f);
  silent.flag = 1;
  dbap.getSpeakersAmplitude(gains, speakers, silent, 0.0f, 0.0f);
  EXPECT_EQ(gains[0], 0.0f);
}

TEST(AlgoDBAP, SingleSpeakerGainUsesTheSpreadAsBlur) {
  const speakerPoint speakers[] = {speakerAt(0.2f, 0.5f), speakerAt(0.9f, 0.5f)};
  AlgoDBAP dbap;
  dbap.setNumSpeakers(2);
  const float spread = 0.4f;
  const double b = std::pow(spread, 0.25);
  // This call takes no focus, and the expected exponent is the general formula at focus 0 with the
  // 2D rolloff of 8: for spread 0.4, b is about 0.795 and the exponent about 1.74.
  const std::vector<double> expected = referenceGains(
      {speakers[0], speakers[1]}, sourceAt(0.3f, 0.5f), (1 - b) * 8.0 + 0.1, b, 1.0, false);
  EXPECT_NEAR(dbap.getSpeakerAmplitude(0, speakers, sourceAt(0.3f, 0.5f), spread), expected[0],
              1e-5);
  // Index 2 equals the speaker count, one past the last speaker, and must give a gain of 0.
  EXPECT_EQ(dbap.getSpeakerAmplitude(2, speakers, sourceAt(0.3f, 0.5f), spread), 0.0f);
}

}  // namespace
