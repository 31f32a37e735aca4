/*
 * Checks the per-order weight sets (max-rE, in-phase, basic) against closed forms and Legendre
 * values, and then getOptimCoeff, which picks one of the sets and may scale its energy. The
 * weights are indexed by order, so order N takes N + 1 of them. The tests that reach the 3D max-rE
 * weights call InitEncode first, as their roots come from a table.
 */
#include "ambisonics/order_weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ambisonics/ambisonic_tables.h"

namespace tessaro {

namespace {

// Outside the range of the weights, so a slot that still holds it was not written.
constexpr float kSentinel = -123.0f;

class MaxRE3D : public ::testing::TestWithParam<int> {};

// Max-rE weights are P_m at the largest root r of P_(N+1), and their energy vector length rE is
// r itself.
TEST_P(MaxRE3D, WeightsAreLegendreValuesAtTheRootAndReachItsRE) {
  InitEncode();
  const int N = GetParam();
  std::vector<float> w(N + 2, kSentinel);
  getMax_rE3D(w.data(), N);
  // The table starts at order 1. For N = 1 the root of P_2 is 0.57735, the weights are 1 and
  // 0.57735, and rE is 2 * 0.57735 / (1 + 3 / 3) = 0.57735 again.
  const double r = tab_maxrE3D[N - 1];
  EXPECT_NEAR(std::legendre(N + 1, r), 0.0, 1e-12);
  for (int m = 0; m <= N; ++m) EXPECT_NEAR(w[m], std::legendre(m, r), 1e-6) << m;
  EXPECT_EQ(w[N + 1], kSentinel);
  EXPECT_NEAR(get_rE3D(w.data(), N), r, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Orders, MaxRE3D, ::testing::Range(1, 9));

TEST(OrderWeights, MaxRE3DAtOrderZeroWritesOnlyItsOneWeight) {
  InitEncode();
  float w[2] = {kSentinel, kSentinel};
  getMax_rE3D(w, 0);
  EXPECT_EQ(w[0], 1.0f);
  EXPECT_EQ(w[1], kSentinel);
  // Reset so that the 1 expected next must come from getOptimCoeff and not from the call before.
  w[0] = kSentinel;
  getOptimCoeff(w, 0, 0, kOptimizationMaxRE, kSummationNone, 1.0f);
  EXPECT_EQ(w[0], 1.0f);
  EXPECT_EQ(w[1], kSentinel);
}

TEST(OrderWeights, MaxRE3DAboveOrderEightWritesNothing) {
  InitEncode();
  std::vector<float> w(11, kSentinel);
  getMax_rE3D(w.data(), 9);
  for (float v : w) EXPECT_EQ(v, kSentinel);
  // With no max-rE set at order 9, getOptimCoeff yields unit weights rather than leaving the
  // buffer as it was.
  getOptimCoeff(w.data(), 9, 9, kOptimizationMaxRE, kSummationNone, 1.0f);
  for (int m = 0; m <= 9; ++m) EXPECT_EQ(w[m], 1.0f);
}

TEST(OrderWeights, MaxRE2DReachesTheCosineOfItsStep) {
  for (int N = 1; N <= 12; ++N) {
    std::vector<float> w(N + 1);
    getMax_rE2D(w.data(), N);
    // For N = 1 this is cos(45 degrees), about 0.7071; for N = 12 it is about 0.9927.
    EXPECT_NEAR(get_rE2D(w.data(), N), std::cos(M_PI / (2 * N + 2)), 1e-6) << N;
  }
}

TEST(OrderWeights, InPhaseWeightsOfTheFirstOrders) {
  float w3[3], w2[3];
  getInPhase3D(w3, 1);
  getInPhase2D(w2, 1);
  EXPECT_FLOAT_EQ(w3[0], 1.0f);
  EXPECT_FLOAT_EQ(w3[1], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(w2[1], 0.5f);
  getInPhase3D(w3, 2);
  getInPhase2D(w2, 2);
  EXPECT_FLOAT_EQ(w3[1], 0.5f);
  EXPECT_FLOAT_EQ(w3[2], 0.1f);
  EXPECT_FLOAT_EQ(w2[1], 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(w2[2], 1.0f / 6.0f);
}

TEST(OrderWeights, EnergyFiguresOfUnitWeights) {
  const std::vector<float> ones(5, 1.0f);
  // Each order m counts 2m + 1 times in 3D, 1 + 3 + 5 + 7 + 9 = 25, and twice above order 0 in 2D,
  // 1 + 4 * 2 = 9.
  EXPECT_FLOAT_EQ(get_E3D(ones.data(), 4), 25.0f);
  EXPECT_FLOAT_EQ(get_E2D(ones.data(), 4), 9.0f);
  EXPECT_FLOAT_EQ(get_rE3D(ones.data(), 4), 20.0f / 25.0f);
}

TEST(OrderWeights, OptimCoeffChoosesTheWeightSetAndScalesItsEnergy) {
  InitEncode();
  const struct {
    int H, V;
    OptimizationCriterion criterion;
  } cases[] = {{4, 4, kOptimizationMaxRE},
               {4, 2, kOptimizationMaxRE},
               {4, 4, kOptimizationInPhase},
               {4, 0, kOptimizationInPhase},
               {4, 4, kOptimizationBasic}};
  for (const auto& c : cases) {
    // Only equal orders take the 3D weights; a mixed stream such as {4, 2} takes the 2D ones, just
    // like {4, 0}.
    const bool is3D = c.H == c.V;
    // Starting from ones makes the basic criterion need no branch of its own.
    std::vector<float> expected(c.H + 1, 1.0f), w(c.H + 1);
    if (c.criterion == kOptimizationMaxRE) {
      is3D ? getMax_rE3D(expected.data(), c.H) : getMax_rE2D(expected.data(), c.H);
    } else if (c.criterion == kOptimizationInPhase) {
      is3D ? getInPhase3D(expected.data(), c.H) : getInPhase2D(expected.data(), c.H);
    }
    getOptimCoeff(w.data(), c.H, c.V, c.criterion, kSummationNone, 1.0f);
    for (int m = 0; m <= c.H; ++m) EXPECT_FLOAT_EQ(w[m], expected[m]);
    getOptimCoeff(w.data(), c.H, c.V, c.criterion, kSummationEnergy, 2.5f);
    EXPECT_NEAR(is3D ? get_E3D(w.data(), c.H) : get_E2D(w.data(), c.H), 2.5f, 1e-5f);
    // A target energy of zero must not lead to NaN or infinity; the values themselves are left
    // open.
    getOptimCoeff(w.data(), c.H, c.V, c.criterion, kSummationEnergy, 0.0f);
    for (int m = 0; m <= c.H; ++m) EXPECT_TRUE(std::isfinite(w[m]));
  }
}

}  // namespace

}  // namespace tessaro
