/*
 * Checks the global tables that InitEncode fills, mostly against mathematical properties rather
 * than copied values: index maps must invert each other, weights must give the right peaks, and
 * stored roots must be zeros of their polynomials. Each test calls InitEncode itself, so the tests
 * can run alone or in any order, and the last one confirms that a repeated call leaves tables
 * unchanged. ReverseBessel gives the near-field test its own evaluation of the polynomials.
 */
#include "ambisonics/ambisonic_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <set>
#include <vector>

#include "ambisonics/ambisonic_format.h"

namespace tessaro {

namespace {

TEST(AmbisonicTables, ChannelOrdersAndAcnToSid) {
  InitEncode();
  std::set<int> sids;
  for (int acn = 0; acn < kMaxAmbisonicChannels; ++acn) {
    const int n = gChannelIndex[acn];
    // Order n owns the indexes n*n to n*n + 2n, so these two bounds admit exactly one n. For ACN 7
    // it is 2, the degree is 7 - 4 - 2 = 1, and the SID is 6.
    EXPECT_LE(n * n, acn);
    EXPECT_LT(acn, (n + 1) * (n + 1));
    EXPECT_EQ(gACNIndexToSID[acn], LOCAL_getSIDindexFromMN(n, acn - n * n - n));
    EXPECT_EQ(LOCAL_getACNindexFromSID(gACNIndexToSID[acn]), acn);
    sids.insert(gACNIndexToSID[acn]);
  }
  EXPECT_EQ(sids.size(), static_cast<size_t>(kMaxAmbisonicChannels));
}

TEST(AmbisonicTables, FuMaChannelsMapToTheirComponents) {
  InitEncode();
  // FuMa letters W X Y Z R S T U V K L M N O P Q as (n, m).
  const int components[16][2] = {{0, 0},  {1, 1},  {1, -1}, {1, 0}, {2, 0}, {2, 1},
                                 {2, -1}, {2, 2},  {2, -2}, {3, 0}, {3, 1}, {3, -1},
                                 {3, 2},  {3, -2}, {3, 3},  {3, -3}};
  for (int f = 0; f < 16; ++f) {
    EXPECT_EQ(gFuMaIndexToSID[f], LOCAL_getSIDindexFromMN(components[f][0], components[f][1])) << f;
  }
  // FuMa defines 16 channels; the entries after them must hold SID 0 and factor 1.
  for (int f = 16; f < kMaxAmbisonicChannels; ++f) {
    EXPECT_EQ(gFuMaIndexToSID[f], 0);
    EXPECT_EQ(gFuMa_to_N3D[f], 1.0f);
  }
}

// Furse-Malham channels are max-normalised: W is 1/sqrt(2) everywhere, and every other channel
// peaks at exactly 1 over the sphere. Searching the sphere for each peak checks the weights
// without restating them.
TEST(AmbisonicTables, FuMaWeightsGiveMaxNormalisedChannels) {
  InitEncode();
  std::vector<double> peak(16, 0.0);
  std::vector<float> n3d(16);
  const int steps = 360;
  for (int i = 0; i <= steps / 2; ++i) {
    // One-degree steps from -90 to 90 degrees. The product with M_PI comes first, so the division
    // is not an integer one.
    const float elevation = static_cast<float>(M_PI * (i - steps / 4) / (steps / 2));
    for (int k = 0; k < steps; ++k) {
      const float azimuth = static_cast<float>(2.0 * M_PI * k / steps);
      getambicomponents_azimelev(n3d.data(), 3, 3, azimuth, elevation, kEncodingN3D);
      for (int f = 0; f < 16; ++f) {
        // Dividing by the FuMa-to-N3D factor turns an N3D component into its FuMa channel.
        const double value = n3d[gFuMaIndexToSID[f]] / gFuMa_to_N3D[f];
        peak[f] = std::max(peak[f], std::fabs(value));
      }
    }
  }
  EXPECT_NEAR(peak[0], 1.0 / std::sqrt(2.0), 1e-6);
  // The tolerance is wider than for the constant W because a peak may fall between two grid
  // points.
  for (int f = 1; f < 16; ++f) EXPECT_NEAR(peak[f], 1.0, 2e-3) << "FuMa channel " << f;
}

TEST(AmbisonicTables, FuMaEncodingConvertsToTheN3DEncoding) {
  InitEncode();
  const float azimuth = 1.1f, elevation = -0.4f;
  std::vector<float> n3d(16), sn3d(16), fumaStream(16), internal(16, 0.0f);
  getambicomponents_azimelev(n3d.data(), 3, 3, azimuth, elevation, kEncodingN3D);
  getambicomponents_azimelev(sn3d.data(), 3, 3, azimuth, elevation, kEncodingSN3D);
  // A FuMa encoder's output, built from SN3D through the FuMa-to-N3D factors.
  for (int f = 0; f < 16; ++f) {
    const int sid = gFuMaIndexToSID[f];
    // gChannelIndex is indexed by ACN elsewhere, but a SID works too: both numberings give order n
    // the same range, n*n to n*n + 2n.
    fumaStream[f] =
        sn3d[sid] * static_cast<float>(gSN3D_to_N3D[gChannelIndex[sid]]) / gFuMa_to_N3D[f];
  }
  EXPECT_NEAR(fumaStream[0], sn3d[0] * 0.7071068f, 1e-6f);
  // Adding into zeros also exposes a wrong map: two channels sent to one SID would pile up there
  // and leave another at 0.
  for (int f = 0; f < 16; ++f) internal[gFuMaIndexToSID[f]] += gFuMa_to_N3D[f] * fumaStream[f];
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(internal[i], n3d[i], 1e-5f) << i;
}

TEST(AmbisonicTables, PerOrderFactorsAndFactorialRoots) {
  InitEncode();
  for (int n = 0; n <= 24; ++n) {
    // tgamma(n + 1) is n!. The ratio is compared because 24! is about 6.2e23, where an absolute
    // tolerance would mean nothing.
    EXPECT_NEAR(sqrt_facto[n] * sqrt_facto[n] / std::tgamma(n + 1.0), 1.0, 1e-12);
  }
  for (int n = 0; n <= kMaxAmbisonicOrder; ++n) {
    // N2D relative to SN3D: sqrt(2^(2n) (n!)^2 / (2n)!).
    const double n2d = std::sqrt(std::pow(4.0, n) * std::pow(std::tgamma(n + 1.0), 2) /
                                 std::tgamma(2.0 * n + 1.0));
    EXPECT_NEAR(gSN3D_to_N2D[n], n2d, 1e-12 * n2d);
    // Order 0 stays at 1 instead of being divided by sqrt(2). Order 1 has N2D factor sqrt(4 / 2) =
    // sqrt(2), and so SN2D factor 1.
    EXPECT_NEAR(gSN3D_to_SN2D[n], n == 0 ? 1.0 : n2d / std::sqrt(2.0), 1e-12 * n2d);
    EXPECT_EQ(gSN3D_to_N3D[n], std::sqrt(2.0 * n + 1.0));
    EXPECT_EQ(gSN3D_to_SN3D[n], 1.0);
  }
}

TEST(AmbisonicTables, MaxRETableHoldsTheLargestLegendreRoots) {
  InitEncode();
  // Entry k belongs to the Legendre polynomial of degree k + 2, so entry 0 is the root of P_2,
  // 1/sqrt(3).
  EXPECT_NEAR(tab_maxrE3D[0], 0.57735026919, 1e-11);
  EXPECT_NEAR(tab_maxrE3D[1], 0.774596669241, 1e-11);
  EXPECT_NEAR(tab_maxrE3D[2], 0.861136311594, 1e-11);
  EXPECT_NEAR(tab_maxrE3D[29], 0.997087481819, 1e-11);
  for (int k = 0; k < kMaxRE3DTableSize; ++k) {
    const double r = tab_maxrE3D[k];
    EXPECT_NEAR(std::legendre(k + 2, r), 0.0, 1e-12);
    // No larger root: P_n is positive from the largest root up to 1.
    for (double x = r + 1e-4; x < 1.0; x += 1e-3) EXPECT_GT(std::legendre(k + 2, x), 0.0);
  }
}

// Reverse Bessel polynomial theta_n(s) = sum_k (n + k)! / (2^k k! (n - k)!) s^(n - k).
std::complex<double> ReverseBessel(int n, std::complex<double> s) {
  std::complex<double> sum = 0.0;
  for (int k = 0; k <= n; ++k) {
    // For n = 2 the coefficients are 1, 3 and 24 / 8 = 3, giving s^2 + 3 s + 3.
    const double c = std::tgamma(n + k + 1.0) /
                     (std::pow(2.0, k) * std::tgamma(k + 1.0) * std::tgamma(n - k + 1.0));
    sum += c * std::pow(s, n - k);
  }
  return sum;
}

TEST(AmbisonicTables, NearFieldTableHoldsTheReverseBesselRoots) {
  InitEncode();
  EXPECT_DOUBLE_EQ(tab_NFroots_ReAbs[0], -2.0);    // order 1: s + 1
  EXPECT_NEAR(tab_NFroots_ReAbs[1], -3.0, 1e-12);  // order 2: s^2 + 3 s + 3
  EXPECT_NEAR(tab_NFroots_ReAbs[2], 2.0 * std::sqrt(3.0), 1e-12);
  for (int n = 1; n <= kMaxAmbisonicOrder; ++n) {
    // Order n has n entries, so order 3 starts at 1 + 2 = 3. Each conjugate pair is stored as
    // twice its real part and twice its magnitude; an odd order ends with twice its real root.
    const double* entry = tab_NFroots_ReAbs + n * (n - 1) / 2;
    double product = 1.0;
    for (int pair = 0; pair < n / 2; ++pair) {
      const double re = entry[2 * pair] / 2, magnitude = entry[2 * pair + 1] / 2;
      ASSERT_LT(re, 0.0);
      // Keeps the square root below real and shows that the pair is truly complex.
      ASSERT_GT(magnitude, std::fabs(re));
      const std::complex<double> q(re, std::sqrt(magnitude * magnitude - re * re));
      EXPECT_LT(std::abs(ReverseBessel(n, q)), 1e-9 * std::abs(ReverseBessel(n, 0.0)))
          << "order " << n << " pair " << pair;
      // A pair stored twice would pass each zero test but spoil this product, which must reach 15
      // for order 3.
      product *= magnitude * magnitude;
    }
    if (n % 2 == 1) {
      const double q = entry[n - 1] / 2;
      ASSERT_LT(q, 0.0);
      EXPECT_LT(std::abs(ReverseBessel(n, q)), 1e-9 * std::abs(ReverseBessel(n, 0.0)));
      product *= -q;
    }
    // The product of the roots' magnitudes is theta_n(0) = (2n)! / (2^n n!).
    const double constant = std::tgamma(2.0 * n + 1.0) / (std::pow(2.0, n) * std::tgamma(n + 1.0));
    EXPECT_NEAR(product / constant, 1.0, 1e-9) << "order " << n;
  }
}

TEST(AmbisonicTables, SecondInitEncodeChangesNothing) {
  InitEncode();
  // Copies are needed because the tables are globals that a second call would overwrite in place.
  std::vector<float> before(gFuMa_to_N3D, gFuMa_to_N3D + kMaxAmbisonicChannels);
  std::vector<double> roots(tab_NFroots_ReAbs, tab_NFroots_ReAbs + kNearFieldRootCount);
  InitEncode();
  EXPECT_EQ(std::vector<float>(gFuMa_to_N3D, gFuMa_to_N3D + kMaxAmbisonicChannels), before);
  EXPECT_EQ(std::vector<double>(tab_NFroots_ReAbs, tab_NFroots_ReAbs + kNearFieldRootCount), roots);
}

}  // namespace

}  // namespace tessaro
