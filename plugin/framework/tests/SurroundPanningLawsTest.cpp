/*
 * Checks the functions that turn a position between -1 and 1 into channel gains for two, four,
 * five and eight channels. In the ring laws two neighbouring channels share a total gain of 1 and
 * the others get a tiny floor gain; the ends -1 and 1 are the same point. The helpers fill the
 * outputs with an impossible value before each call, so a gain that was never written shows up.
 * Later tests cover random placement within a width and the final correction of a pair of gain
 * sets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "SurroundPanningLaws.h"

namespace {

// The gain of inactive channels. Being different from zero, it tells them from an active channel
// whose share happens to be 0.
constexpr float floorGain = 9.9999998e-14f;
constexpr float untouched = -7.0f;

std::array<float, 4> quad(float x) {
  std::array<float, 4> g;
  g.fill(untouched);
  GetAmplQuad(x, &g[0], &g[1], &g[2], &g[3]);
  return g;
}

std::array<float, 5> five(float x) {
  std::array<float, 5> g;
  g.fill(untouched);
  GetAmpl50(x, &g[0], &g[1], &g[2], &g[3], &g[4]);
  return g;
}

std::array<float, 8> octo(float x) {
  std::array<float, 8> g;
  g.fill(untouched);
  GetAmplOcto(x, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7]);
  return g;
}

template <size_t N>
void expectGains(const std::array<float, N>& actual, const std::array<float, N>& expected) {
  // The tolerance is far wider than the floor gain, so this cannot tell floor from zero; tests
  // that need the difference compare exactly.
  for (size_t i = 0; i < N; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "g" << i;
}

TEST(SurroundPanningLaws, StereoLaw) {
  // Each row is position, first gain, second gain. The gains are (1 - x) / 2 and (1 + x) / 2 with
  // x limited to -1..1, and NaN counts as 0.
  const std::array<float, 3> cases[] = {
      {0.0f, 0.5f, 0.5f},  {-1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f},
      {-3.0f, 1.0f, 0.0f}, {5.0f, 0.0f, 1.0f},  {NAN, 0.5f, 0.5f},
  };
  for (const auto& [x, g0, g1] : cases) {
    float a = untouched, b = untouched;
    GetAmplStereo(x, &a, &b);
    EXPECT_FLOAT_EQ(a, g0) << x;
    EXPECT_FLOAT_EQ(b, g1) << x;
  }
}

TEST(SurroundPanningLaws, EdgeCasesOfTheRingLaws) {
  // An f marks an inactive channel and a plain 0 the silent half of the active pair, as when the
  // position falls exactly on one channel.
  const float f = floorGain;
  {
    SCOPED_TRACE("quad");
    expectGains(quad(0.0f), {0.5f, 0.5f, f, f});
    expectGains(quad(-0.25f), {1.0f, 0.0f, f, f});
    expectGains(quad(1.0f), {f, f, 0.5f, 0.5f});
    expectGains(quad(-1.0f), {f, f, 0.5f, 0.5f});
    // Channel order is not ring order: between 0.25 and 0.75 the quad law fades from channel 1 to
    // channel 3, and 0.5 is halfway.
    expectGains(quad(0.5f), {f, 0.5f, f, 0.5f});
  }
  {
    SCOPED_TRACE("five");
    expectGains(five(0.0f), {f, 1.0f, 0.0f, f, f});
    expectGains(five(-0.125f), {0.5f, 0.5f, f, f, f});
    expectGains(five(0.25f), {f, f, 1.0f, f, 0.0f});
    expectGains(five(1.0f), {f, f, f, 0.5f, 0.5f});
  }
  {
    SCOPED_TRACE("octo");
    expectGains(octo(0.0f), {0.5f, f, 0.5f, f, f, f, f, f});
    expectGains(octo(1.0f), {f, f, f, 0.5f, 0.5f, f, f, f});
    expectGains(octo(-1.0f), {f, f, f, 0.5f, 0.5f, f, f, f});
    // Eight channels stand 0.25 apart, with channel 1 at -0.625 and channel 3 at -0.875. -0.8125
    // is three quarters of the way between them, which gives 0.25 and 0.75.
    expectGains(octo(-0.8125f), {f, 0.25f, f, 0.75f, f, f, f, f});
    expectGains(octo(0.4375f), {f, f, f, f, f, 0.25f, f, 0.75f});
  }
  EXPECT_EQ(quad(0.0f)[2], floorGain);
}

// Every law, swept over and beyond its range: gains stay in 0..1, the two active channels sum
// to 1, and the rest carry the floor gain.
TEST(SurroundPanningLaws, EveryPositionGivesTwoGainsSummingToOneAndTheFloorElsewhere) {
  for (int step = -600; step <= 600; ++step) {
    // Derived from an integer step, so no rounding error builds up and the sweep hits 0, -1 and 1
    // exactly.
    const float x = step / 200.0f;  // -3 .. 3
    SCOPED_TRACE("x = " + std::to_string(x));
    const auto check = [](const float* g, size_t n) {
      float sum = 0.0f;
      int active = 0;
      for (size_t i = 0; i < n; ++i) {
        ASSERT_GE(g[i], 0.0f);
        ASSERT_LE(g[i], 1.0f);
        // An exact comparison, so an active channel with gain 0 still counts and the number stays
        // two when one channel carries everything.
        if (g[i] != floorGain) {
          sum += g[i];
          ++active;
        }
      }
      EXPECT_EQ(active, 2);
      EXPECT_NEAR(sum, 1.0f, 1e-6);
    };
    const auto q = quad(x);
    check(q.data(), q.size());
    const auto p = five(x);
    check(p.data(), p.size());
    const auto o = octo(x);
    check(o.data(), o.size());
  }
}

TEST(SurroundPanningLaws, PositionsBeyondTheRingAreItsEnds) {
  EXPECT_EQ(quad(1.5f), quad(1.0f));
  EXPECT_EQ(quad(-9.0f), quad(-1.0f));
  EXPECT_EQ(five(2.0f), five(1.0f));
  EXPECT_EQ(octo(-2.0f), octo(-1.0f));
  EXPECT_EQ(octo(INFINITY), octo(1.0f));
  // NaN has no nearest end and is treated as the centre.
  EXPECT_EQ(five(NAN), five(0.0f));
}

TEST(SurroundPanningLaws, RandomPlacementWritesOnlyTheGainsOfItsChannelCount) {
  struct Case {
    int channels;
    std::array<bool, 8> written;
  };
  // Two channels use entries 0 and 2, not 0 and 1, and four channels skip entry 1 as well. Six
  // channels fill just five entries.
  const Case cases[] = {
      {2, {true, false, true, false, false, false, false, false}},
      {4, {true, false, true, true, true, false, false, false}},
      {6, {true, true, true, true, true, false, false, false}},
      {8, {true, true, true, true, true, true, true, true}},
  };
  std::srand(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels");
    // Repeated draws show that the set of written entries depends on the channel count alone and
    // not on the random position.
    for (int draw = 0; draw < 50; ++draw) {
      AmplSurround first, second;
      std::fill(std::begin(first.gains), std::end(first.gains), untouched);
      std::fill(std::begin(second.gains), std::end(second.gains), untouched);
      GetAmplSSurround(0.7f, c.channels, &first, &second);
      for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(first.gains[i] != untouched, c.written[i]) << "gain " << i;
        EXPECT_EQ(second.gains[i] != untouched, c.written[i]) << "gain " << i;
      }
    }
  }
}

TEST(SurroundPanningLaws, WidthZeroAlwaysPlacesAtTheCentre) {
  for (int draw = 0; draw < 20; ++draw) {
    AmplSurround gains{};
    // A width of 0 leaves no room for a random offset, so the pair around the centre, entries 0
    // and 2, shares the gain equally on each draw.
    GetAmplSurround(0.0f, 8, &gains);
    EXPECT_EQ(gains.gains[0], 0.5f);
    EXPECT_EQ(gains.gains[2], 0.5f);
    GetAmplSurround(0.0f, 2, &gains);
    EXPECT_EQ(gains.gains[0], 0.5f);
    EXPECT_EQ(gains.gains[2], 0.5f);
  }
}

TEST(SurroundPanningLaws, WideRandomPlacementsStayWithinTheRing) {
  std::srand(2);
  for (int draw = 0; draw < 200; ++draw) {
    AmplSurround gains{};
    // A width of 3 allows positions outside -1..1; they must be limited to the ends, or a gain
    // would leave 0..1.
    GetAmplSurround(3.0f, 2, &gains);
    EXPECT_GE(gains.gains[0], 0.0f);
    EXPECT_LE(gains.gains[0], 1.0f);
    EXPECT_FLOAT_EQ(gains.gains[0] + gains.gains[2], 1.0f);
  }
}

TEST(SurroundPanningLaws, CorrectionDividesEveryGainBy1414) {
  AmplSurround first, second;
  std::fill(std::begin(first.gains), std::end(first.gains), 1.414f);
  std::fill(std::begin(second.gains), std::end(second.gains), 2.828f);
  // All eight entries of both sets are divided, whatever the channel count.
  CorrectAmplSurround(&first, &second);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(first.gains[i], 1.0f);
    EXPECT_EQ(second.gains[i], 2.0f);
  }
}

}  // namespace
