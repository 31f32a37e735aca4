/*
 * Checks the spherical harmonic evaluators against an independent reference and against identities
 * that hold for any correct set: orthonormality, the addition theorem and unit sums of squares.
 * Harmonics is the common entry point: it fills the tables through InitEncode and evaluates one
 * direction in double precision. Order n occupies channels n * n to n * n + 2n, with the sectoral
 * cosine and sine first and the zonal harmonic last. Further tests cover the float variants,
 * inputs off the unit sphere and mixed-order streams.
 */
#include "ambisonics/spherical_harmonics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ambisonics/ambisonic_format.h"
#include "spherical_harmonic_reference.h"

namespace tessaro {

namespace {

constexpr int kOrder = 12;
constexpr int kChannels = (kOrder + 1) * (kOrder + 1);

struct Direction {
  double x, y, z;
};

std::vector<Direction> RandomDirections(int count, unsigned seed) {
  std::mt19937 generator(seed);
  // Three independent normal values have no preferred direction, so the normalized vectors are
  // uniform over the sphere. Vectors too short to normalize accurately are drawn again, and a
  // fixed seed repeats the same list.
  std::normal_distribution<double> normal;
  std::vector<Direction> directions;
  while (static_cast<int>(directions.size()) < count) {
    const double x = normal(generator), y = normal(generator), z = normal(generator);
    const double r = std::sqrt(x * x + y * y + z * z);
    if (r > 1e-6) directions.push_back({x / r, y / r, z / r});
  }
  return directions;
}

std::vector<double> Harmonics(const Direction& d, int convention, int order = kOrder) {
  InitEncode();
  // The -99 lies outside the range of the harmonics, so a channel left unwritten fails the
  // comparisons.
  std::vector<double> out((order + 1) * (order + 1), -99.0);
  getambicomponents_inline(out.data(), order, order, d.x, d.y, d.z, convention);
  return out;
}

double ReferenceSN3D(int n, int m, const Direction& d) {
  // The reference takes azimuth and elevation. Elevation is measured from the horizontal plane,
  // hence asin(z) and not acos(z).
  return engine_testing::RealHarmonicSN3D(n, m, std::atan2(d.y, d.x), std::asin(d.z));
}

TEST(SphericalHarmonics, MatchStandardAssociatedLegendreUpToOrderTwelve) {
  for (const Direction& d : RandomDirections(50, 1)) {
    const std::vector<double> sn3d = Harmonics(d, kEncodingSN3D);
    for (int n = 0; n <= kOrder; ++n) {
      for (int m = -n; m <= n; ++m) {
        const double expected = ReferenceSN3D(n, m, d);
        EXPECT_NEAR(sn3d[LOCAL_getSIDindexFromMN(n, m)], expected, 1e-9) << "n " << n << " m " << m;
      }
    }
  }
}

TEST(SphericalHarmonics, FloatVariantsAgreeWithTheDoubleEvaluation) {
  InitEncode();
  for (const Direction& d : RandomDirections(10, 2)) {
    const std::vector<double> reference = Harmonics(d, kEncodingN3D);
    const float azimuth = static_cast<float>(std::atan2(d.y, d.x));
    const float elevation = static_cast<float>(std::asin(d.z));
    std::vector<float> a(kChannels), b(kChannels), c(kChannels);
    std::vector<double> e(kChannels);
    getambicomponents_azimelev(a.data(), kOrder, kOrder, azimuth, elevation, kEncodingN3D);
    getambicomponents_uxyz(b.data(), kOrder, kOrder, d.x, d.y, d.z, kEncodingN3D);
    getambicomponents_inline(c.data(), kOrder, kOrder, d.x, d.y, d.z, kEncodingN3D);
    getambicomponents_azimelev(e.data(), kOrder, kOrder, std::atan2(d.y, d.x), std::asin(d.z),
                               kEncodingN3D);
    for (int i = 0; i < kChannels; ++i) {
      // The 5 is sqrt(2 * 12 + 1), the largest factor that N3D puts on an SN3D value here, and so
      // scales the error allowed. The angles for a were already rounded to float, which is why its
      // bound is wider than that of c.
      EXPECT_NEAR(a[i], reference[i], 2e-5 * 5);
      EXPECT_NEAR(b[i], reference[i], 2e-5 * 5);
      EXPECT_NEAR(c[i], reference[i], 1e-6 * 5);
      EXPECT_NEAR(e[i], reference[i], 1e-9);
    }
  }
}

// Gauss-Legendre nodes and weights on [-1, 1], for integrating over z.
void GaussLegendre(int count, std::vector<double>& nodes, std::vector<double>& weights) {
  nodes.resize(count);
  weights.resize(count);
  for (int i = 0; i < count; ++i) {
    // A starting guess close to the i-th root of P_count, counted down from z = 1, so that
    // Newton's iteration settles on a different root for each i. The derivative lives outside the
    // loop because the weight needs it.
    double x = std::cos(M_PI * (i + 0.75) / (count + 0.5)), derivative = 0.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      // The three-term recurrence leaves P_count(x) in p1 and P_(count-1)(x) in p0, the two values
      // that the derivative formula takes. For count = 2 the nodes come out as +-0.57735, each
      // with weight 1.
      double p0 = 1.0, p1 = x;
      for (int k = 2; k <= count; ++k) {
        const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      derivative = count * (x * p1 - p0) / (x * x - 1.0);
      const double step = p1 / derivative;
      x -= step;
      if (std::fabs(step) < 1e-15) break;
    }
    nodes[i] = x;
    weights[i] = 2.0 / ((1.0 - x * x) * derivative * derivative);
  }
}

TEST(SphericalHarmonics, N3DIsOrthonormalOverTheSphere) {
  // Exact for the degree-24 products: 13+ nodes in z, 25+ equal steps in azimuth.
  std::vector<double> nodes, weights;
  // Sixteen nodes are exact up to degree 31, and 32 azimuth steps separate all frequencies below
  // 32, so the products of two order-12 harmonics fit with some margin.
  GaussLegendre(16, nodes, weights);
  const int azimuths = 32;
  std::vector<double> gram(kChannels * kChannels, 0.0);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const double z = nodes[i], c = std::sqrt(1.0 - z * z);
    for (int k = 0; k < azimuths; ++k) {
      const double phi = 2.0 * M_PI * k / azimuths;
      const std::vector<double> y =
          Harmonics({c * std::cos(phi), c * std::sin(phi), z}, kEncodingN3D);
      // The node weights sum to 2 and there are 32 steps per node, so all w together sum to 1. The
      // diagonal of the Gram matrix is then 1 and not 4 pi.
      const double w = weights[i] / (2.0 * azimuths);  // mean over the sphere
      for (int a = 0; a < kChannels; ++a) {
        for (int b = 0; b < kChannels; ++b) gram[a * kChannels + b] += w * y[a] * y[b];
      }
    }
  }
  for (int a = 0; a < kChannels; ++a) {
    for (int b = 0; b < kChannels; ++b) {
      EXPECT_NEAR(gram[a * kChannels + b], a == b ? 1.0 : 0.0, 1e-9) << a << ", " << b;
    }
  }
}

TEST(SphericalHarmonics, N3DObeysTheAdditionTheorem) {
  const std::vector<Direction> directions = RandomDirections(20, 3);
  // Takes the directions in disjoint pairs, ten from the list of twenty.
  for (size_t i = 0; i + 1 < directions.size(); i += 2) {
    const Direction& a = directions[i];
    const Direction& b = directions[i + 1];
    const std::vector<double> ya = Harmonics(a, kEncodingN3D), yb = Harmonics(b, kEncodingN3D);
    const double cosine = a.x * b.x + a.y * b.y + a.z * b.z;
    for (int n = 0; n <= kOrder; ++n) {
      double sum = 0.0;
      // Sums over all channels of order n. The result depends only on the angle between a and b,
      // which would not hold if one channel had a wrong sign or scale.
      for (int i2 = n * n; i2 <= n * n + 2 * n; ++i2) sum += ya[i2] * yb[i2];
      EXPECT_NEAR(sum, (2 * n + 1) * std::legendre(n, cosine), 1e-9) << "order " << n;
    }
  }
}

TEST(SphericalHarmonics, SN3DSumsOfSquaresPerOrderAreOne) {
  for (const Direction& d : RandomDirections(20, 4)) {
    const std::vector<double> y = Harmonics(d, kEncodingSN3D);
    for (int n = 0; n <= kOrder; ++n) {
      // The addition theorem with both directions equal: P_n(1) is 1, and SN3D leaves out the
      // factor 2n + 1.
      double sum = 0.0;
      for (int i = n * n; i <= n * n + 2 * n; ++i) sum += y[i] * y[i];
      EXPECT_NEAR(sum, 1.0, 1e-10) << "order " << n;
    }
  }
}

TEST(SphericalHarmonics, HorizontalConventionsGiveUnitOrRootTwoCircularHarmonics) {
  // In the horizontal plane, the sectoral (n, +-n) harmonics are circular harmonics: amplitude
  // sqrt(2) in N2D and 1 in SN2D, whatever the order.
  const double azimuth = 0.3;
  for (int convention : {0, 1}) {
    const double amplitude = convention == kEncodingN2D ? std::sqrt(2.0) : 1.0;
    const std::vector<double> y =
        Harmonics({std::cos(azimuth), std::sin(azimuth), 0.0}, convention);
    // Order 0 is exempt from the sqrt(2) and stays 1 in both conventions.
    EXPECT_EQ(y[0], 1.0);
    for (int n = 1; n <= kOrder; ++n) {
      EXPECT_NEAR(y[n * n], amplitude * std::cos(n * azimuth), 1e-12) << n;
      EXPECT_NEAR(y[n * n + 1], amplitude * std::sin(n * azimuth), 1e-12) << n;
    }
  }
}

TEST(SphericalHarmonics, EachConventionIsTheSN3DValueTimesItsOrderFactor) {
  const Direction d = RandomDirections(1, 5)[0];
  const std::vector<double> sn3d = Harmonics(d, kEncodingSN3D);
  for (int convention : {0, 1, 2, 7}) {
    const std::vector<double> y = Harmonics(d, convention);
    const double* factor = GetConventionFactorTable(convention);
    for (int i = 0; i < kChannels; ++i) {
      // The factor tables are indexed by order, not by channel, so the channel is first mapped to
      // its order.
      const int n = gChannelIndex[i];
      EXPECT_NEAR(y[i], sn3d[i] * factor[n], 1e-12);
      EXPECT_NEAR(y[i] / factor[n], sn3d[i], 1e-12);  // and back
    }
  }
}

TEST(SphericalHarmonics, SourceAheadInN3D) {
  const std::vector<double> y = Harmonics({1, 0, 0}, kEncodingN3D, 1);
  EXPECT_DOUBLE_EQ(y[0], 1.0);
  // The x harmonic comes first within order 1, followed by y and z, so a source ahead feeds
  // channel 1 only.
  EXPECT_DOUBLE_EQ(y[1], std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(y[2], 0.0);
  EXPECT_DOUBLE_EQ(y[3], 0.0);
}

TEST(SphericalHarmonics, AtTheZenithOnlyZonalChannelsRemain) {
  InitEncode();
  std::vector<float> y(kChannels);
  // The azimuth is arbitrary because it has no meaning at the pole. The float nearest to pi / 2
  // has a cosine of about -4e-8 rather than 0, so the other channels are compared with a
  // tolerance.
  getambicomponents_azimelev(y.data(), kOrder, kOrder, 0.7f, static_cast<float>(M_PI / 2),
                             kEncodingN3D);
  for (int n = 0; n <= kOrder; ++n) {
    for (int i = n * n; i < n * n + 2 * n; ++i) EXPECT_NEAR(y[i], 0.0f, 1e-5f) << i;
    EXPECT_NEAR(y[n * n + 2 * n], std::sqrt(2.0 * n + 1.0), 1e-5);
  }
}

TEST(SphericalHarmonics, VectorsOffTheUnitSphereAreEvaluatedByTheirDirection) {
  const std::vector<double> up = Harmonics({0, 0, 1}, kEncodingN3D);
  const std::vector<double> ahead = Harmonics({1, 0, 0}, kEncodingN3D);
  // Rounding alone can push z just past 1, where sqrt(1 - z * z) would be NaN, so the list holds
  // such vectors beside plainly scaled ones. The zero vector has no direction and is expected to
  // act as the one ahead.
  const struct {
    Direction vector;
    const std::vector<double>* expected;
  } cases[] = {{{0, 0, 1.0000001}, &up},
               {{0, 0, 2}, &up},
               {{1e-9, 0, 1.0 + 1e-7}, &up},
               {{3, 0, 0}, &ahead},
               {{0, 0, 0}, &ahead}};
  for (const auto& c : cases) {
    const std::vector<double> y = Harmonics(c.vector, kEncodingN3D);
    for (int i = 0; i < kChannels; ++i) {
      ASSERT_TRUE(std::isfinite(y[i]));
      EXPECT_NEAR(y[i], (*c.expected)[i], 1e-6);
    }
  }
}

TEST(SphericalHarmonics, MixedOrderStreamsTakeTheSectoralChannelsOfTheHigherOrders) {
  InitEncode();
  const Direction d = RandomDirections(1, 6)[0];
  const std::vector<double> full = Harmonics(d, kEncodingN3D, 5);
  for (int vertical = 0; vertical <= 5; ++vertical) {
    const int count = AmbisonicFormat::OrderToChannelCount(5, vertical);
    // One slot more than the stream needs, to catch a write past its end.
    std::vector<double> mixed(count + 1, -99.0);
    getambicomponents_inline(mixed.data(), 5, vertical, d.x, d.y, d.z, kEncodingN3D);
    const int fullCount = (vertical + 1) * (vertical + 1);
    for (int i = 0; i < fullCount; ++i) EXPECT_NEAR(mixed[i], full[i], 1e-12);
    for (int n = vertical + 1; n <= 5; ++n) {
      // Above the vertical order each order keeps just two channels. With vertical = 2 and n = 4,
      // channel is 9 + 2 * 1 = 11, and it must equal channel 16 of the full stream.
      const int channel = fullCount + 2 * (n - vertical - 1);
      EXPECT_NEAR(mixed[channel], full[n * n], 1e-12);
      EXPECT_NEAR(mixed[channel + 1], full[n * n + 1], 1e-12);
    }
    EXPECT_EQ(mixed[count], -99.0) << "wrote past the stream's channels";
  }
}

}  // namespace

}  // namespace tessaro
