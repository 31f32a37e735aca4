/*
 * Evaluates the digital filters described by the near-field coefficient generators at a few
 * frequencies and compares each complex response with an analog formula built from reverse Bessel
 * polynomials. AnalogS turns the digital frequency into the analog one, so the frequency warping
 * of the bilinear transform is present on both sides. InitEncode runs before any coefficients are
 * requested. Two further tests pin the first-order coefficients and the orders that leave the
 * buffers untouched.
 */
#include "ambisonics/near_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "ambisonics/ambisonic_tables.h"

namespace tessaro {

namespace {

using Complex = std::complex<double>;

constexpr double kRate = 48000.0, kSpeed = 340.0;

// theta_n(u) from its factorial coefficients.
Complex ReverseBessel(int n, Complex u) {
  // tgamma(k + 1) is k!, so term k is (n + k)! / (2^k k! (n - k)!) u^(n - k). For n = 2 the sum is
  // u^2 + 3u + 3.
  Complex sum = 0.0;
  for (int k = 0; k <= n; ++k) {
    sum += std::tgamma(n + k + 1.0) /
           (std::pow(2.0, k) * std::tgamma(k + 1.0) * std::tgamma(n - k + 1.0)) *
           std::pow(u, n - k);
  }
  return sum;
}

// The analog frequency that the bilinear transform maps to the digital frequency w.
Complex AnalogS(double w) { return Complex(0.0, 2.0 * kRate * std::tan(w / 2.0)); }

Complex Section(double b1, double b2, Complex zInverse) {
  return 1.0 + b1 * zInverse + b2 * zInverse * zInverse;
}

Complex FilterResponse(const std::vector<double>& c, int n, double w, bool leadingOnes) {
  const Complex zi = std::exp(Complex(0.0, -w));
  Complex h = 1.0;
  // Walks the storage order: numerator and denominator of each second-order section, then the
  // first-order section of an odd order, then the overall gain. With leadingOnes, one slot before
  // each polynomial is skipped unread. For n = 3 the gain is c[10] with those slots and c[6]
  // without.
  size_t i = 0;
  const size_t step = leadingOnes ? 1 : 0;
  for (int pair = 0; pair < n / 2; ++pair) {
    i += step;
    const Complex numerator = Section(c[i], c[i + 1], zi);
    i += 2 + step;
    h *= numerator / Section(c[i], c[i + 1], zi);
    i += 2;
  }
  if (n % 2 == 1) {
    i += step;
    const Complex numerator = 1.0 + c[i] * zi;
    i += 1 + step;
    h *= numerator / (1.0 + c[i] * zi);
    i += 1;
  }
  return h * c[i];
}

class NearFieldOrder : public ::testing::TestWithParam<int> {};

TEST_P(NearFieldOrder, FilterFollowsTheRatioOfReverseBesselPolynomials) {
  InitEncode();
  const int n = GetParam();
  const double d1 = 1.0, d2 = 2.5;
  std::vector<float> single(4 * n + 8, 0.0f);
  std::vector<double> twice(4 * n + 8, 0.0);
  updateNearFieldFilter(single.data(), n, d1, d2, kSpeed, kRate);
  updateNearFieldFilter(twice.data(), n, d1, d2, kSpeed, kRate);
  // Widened so that both layouts are evaluated in double; the looser float tolerance then covers
  // the rounding of the coefficients alone.
  const std::vector<double> fromFloat(single.begin(), single.end());
  for (double w : {0.001, 0.05, 0.3, 1.0, 2.5}) {
    const Complex s = AnalogS(w);
    // At s = 0 this equals (d2 / d1)^n, about 6e4 at order 12, and it tends to 1 at high
    // frequencies, hence tolerances relative to the expected value.
    const Complex expected = std::pow(d2 / d1, n) * ReverseBessel(n, s * d1 / kSpeed) /
                             ReverseBessel(n, s * d2 / kSpeed);
    EXPECT_LT(std::abs(FilterResponse(twice, n, w, false) - expected), 1e-7 * std::abs(expected))
        << "w " << w;
    EXPECT_LT(std::abs(FilterResponse(fromFloat, n, w, true) - expected), 1e-3 * std::abs(expected))
        << "w " << w;
  }
}

TEST_P(NearFieldOrder, CompensationIsAHighPassOfTheReverseBesselPolynomial) {
  InitEncode();
  const int n = GetParam();
  const double d = 1.5;
  std::vector<float> c(4 * n + 8, 0.0f);
  updateNearFieldCompensation(c.data(), n, d, kSpeed, kRate);
  const Complex one = 1.0;
  for (double w : {0.01, 0.2, 1.0, 2.5}) {
    const Complex zi = std::exp(Complex(0.0, -w));
    Complex h = 1.0;
    size_t i = 0;
    // Four floats per section and no leading slots, unlike the float filter layout above.
    for (int pair = 0; pair < n / 2; ++pair, i += 4) {
      h *= Section(c[i], c[i + 1], zi) / Section(c[i + 2], c[i + 3], zi);
    }
    if (n % 2 == 1) {
      h *= (one + static_cast<double>(c[i]) * zi) / (one + static_cast<double>(c[i + 1]) * zi);
      i += 2;
    }
    h *= c[i];
    const Complex u = AnalogS(w) * d / kSpeed;
    const Complex expected = std::pow(u, n) / ReverseBessel(n, u);
    EXPECT_LT(std::abs(h - expected), 1e-3 * std::abs(expected)) << "w " << w;
  }
}

// The end of Range is exclusive: orders 1 to 12.
INSTANTIATE_TEST_SUITE_P(Orders, NearFieldOrder, ::testing::Range(1, 13));

TEST(NearField, FirstOrderCompensationCoefficients) {
  InitEncode();
  const float d = 2.0f;
  float c[4] = {0, 0, 0, -7};
  updateNearFieldCompensation(c, 1, d, kSpeed, kRate);
  // Here alpha is about 1129.4 and x about -0.00177, giving c[1] near -0.99646 and c[2] near
  // 0.99823. The -7 in c[3] shows that order 1 writes three values.
  const double alpha = 4.0 * kRate * d / kSpeed, x = -2.0 / alpha;
  EXPECT_EQ(c[0], -1.0f);
  EXPECT_NEAR(c[1], -(1 + x) / (1 - x), 1e-7);
  EXPECT_NEAR(c[2], 1 / (1 - x), 1e-7);
  EXPECT_EQ(c[3], -7.0f);
}

TEST(NearField, OrdersWithoutRootsWriteNothing) {
  InitEncode();
  for (int order : {0, -1, 13}) {
    float f[4] = {5, 5, 5, 5};
    double g[4] = {5, 5, 5, 5};
    updateNearFieldFilter(f, order, 1, 2, kSpeed, kRate);
    updateNearFieldFilter(g, order, 1, 2, kSpeed, kRate);
    updateNearFieldCompensation(f, order, 1, kSpeed, kRate);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f[i], 5.0f);
      EXPECT_EQ(g[i], 5.0);
    }
  }
}

}  // namespace

}  // namespace tessaro
