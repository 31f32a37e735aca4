// The converter's harmonics against closed forms and the N3D orthonormality identity.
#include "spherical_harmonics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sofa2hrtf {
namespace {

TEST(SphericalHarmonics, LowOrdersMatchClosedFormsInSidOrder) {
  const double directions[][2] = {{0.3, 0.2}, {-2.0, -0.7}, {3.0, 1.2}, {1.0, 0.0}};
  for (const auto& d : directions) {
    const double az = d[0], el = d[1];
    const std::vector<double> y = EvaluateHarmonics(2, az, el);
    const double x = std::cos(az) * std::cos(el), yy = std::sin(az) * std::cos(el);
    const double z = std::sin(el);
    EXPECT_NEAR(y[0], 1.0, 1e-12);                  // W
    EXPECT_NEAR(y[1], std::sqrt(3.0) * x, 1e-12);   // X, (1, +1)
    EXPECT_NEAR(y[2], std::sqrt(3.0) * yy, 1e-12);  // Y, (1, -1)
    EXPECT_NEAR(y[3], std::sqrt(3.0) * z, 1e-12);   // Z, (1, 0)
    // Half of sqrt(15), so the channels written with 2 * k carry sqrt(15) itself.
    const double k = std::sqrt(15.0) / 2.0;
    EXPECT_NEAR(y[4], k * (x * x - yy * yy), 1e-12);                 // (2, +2)
    EXPECT_NEAR(y[5], k * 2 * x * yy, 1e-12);                        // (2, -2)
    EXPECT_NEAR(y[6], 2 * k * x * z, 1e-12);                         // (2, +1)
    EXPECT_NEAR(y[7], 2 * k * yy * z, 1e-12);                        // (2, -1)
    EXPECT_NEAR(y[8], std::sqrt(5.0) * (1.5 * z * z - 0.5), 1e-12);  // (2, 0)
  }
}

// Gauss-Legendre nodes and weights on [-1, 1] by Newton's method on P_n.
void GaussLegendre(int n, std::vector<double>& nodes, std::vector<double>& weights) {
  nodes.resize(n);
  weights.resize(n);
  for (int i = 0; i < n; ++i) {
    // A starting guess close to the i-th root, counted down from +1; it lies strictly inside (-1,
    // 1), where the division by x * x - 1 is defined.
    double x = std::cos(M_PI * (i + 0.75) / (n + 0.5));
    for (int iteration = 0; iteration < 100; ++iteration) {
      const double p = std::legendre(n, x);
      const double derivative = n * (x * p - std::legendre(n - 1, x)) / (x * x - 1);
      const double step = p / derivative;
      x -= step;
      if (std::fabs(step) < 1e-15) break;
    }
    // Taken again because the loop's last derivative belongs to the x before the final step.
    const double derivative = n * (x * std::legendre(n, x) - std::legendre(n - 1, x)) / (x * x - 1);
    nodes[i] = x;
    weights[i] = 2.0 / ((1 - x * x) * derivative * derivative);
  }
}

TEST(SphericalHarmonics, AreOrthonormalInTheN3DSenseUpToOrder12) {
  constexpr int kOrder = 12;
  const int channels = ChannelCount(kOrder);
  std::vector<double> nodes, weights;
  // 14 nodes integrate polynomials up to degree 27 exactly, enough for the product of two order-12
  // harmonics, which has degree 24.
  GaussLegendre(kOrder + 2, nodes, weights);
  // Such a product varies at up to 24 cycles per turn, and 26 even steps average each of those to
  // zero without aliasing. Lowering either count below what kOrder needs would make correct
  // harmonics fail.
  const int azimuths = 2 * kOrder + 2;
  std::vector<double> gram(channels * channels, 0.0);
  for (size_t e = 0; e < nodes.size(); ++e) {
    for (int a = 0; a < azimuths; ++a) {
      // The nodes are values of sin(elevation), in which equal steps cover equal areas of the
      // sphere, so no cosine factor is needed in the weight.
      const std::vector<double> y =
          EvaluateHarmonics(kOrder, 2 * M_PI * a / azimuths, std::asin(nodes[e]));
      // The node weights sum to 2, so over all nodes and azimuths w sums to 1 and the gram
      // diagonal comes out as 1.
      const double w = weights[e] / (2.0 * azimuths);  // mean over the sphere
      for (int i = 0; i < channels; ++i) {
        for (int j = 0; j < channels; ++j) gram[i * channels + j] += w * y[i] * y[j];
      }
    }
  }
  for (int i = 0; i < channels; ++i) {
    for (int j = 0; j < channels; ++j) {
      EXPECT_NEAR(gram[i * channels + j], i == j ? 1.0 : 0.0, 1e-9) << i << ", " << j;
    }
  }
}

// Negating the azimuth swaps left and right: cosine channels stay as they are and sine channels
// change sign.
TEST(SphericalHarmonics, MirrorSignsFlipExactlyTheSineChannels) {
  const std::vector<double> y = EvaluateHarmonics(12, 0.7, 0.3);
  const std::vector<double> mirrored = EvaluateHarmonics(12, -0.7, 0.3);
  const std::vector<double> signs = MirrorSigns(12);
  for (size_t c = 0; c < y.size(); ++c) EXPECT_NEAR(mirrored[c], signs[c] * y[c], 1e-12) << c;
}

// The expected values follow l * l + 2 * (l - |m|), plus 1 for negative m: (3, -3) gives 9 + 0 + 1
// = 10, and (12, 0) gives 144 + 24 = 168, the last of the 169 channels of order 12.
TEST(SphericalHarmonics, SidIndexOrdersDegreesDescendingWithSineAfterCosine) {
  EXPECT_EQ(SidIndex(0, 0), 0);
  EXPECT_EQ(SidIndex(1, 1), 1);
  EXPECT_EQ(SidIndex(1, -1), 2);
  EXPECT_EQ(SidIndex(1, 0), 3);
  EXPECT_EQ(SidIndex(3, 3), 9);
  EXPECT_EQ(SidIndex(3, -3), 10);
  EXPECT_EQ(SidIndex(3, 0), 15);
  EXPECT_EQ(SidIndex(12, 0), 168);
}

}  // namespace
}  // namespace sofa2hrtf
