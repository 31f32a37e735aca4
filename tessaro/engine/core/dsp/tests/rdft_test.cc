/*
 * Checks RDFT::rdft in both directions against sums written out in double precision. Random input
 * is rounded to float, transformed in place and compared element by element in the packed layout:
 * DC, Nyquist, then cosine and sine sums in pairs. The work tables belong to the caller, and one
 * test carries them through calls of different sizes.
 */
#include "dsp/rdft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> RandomReal(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& s : v) s = dist(rng);
  return v;
}

// The packed spectrum by the defining sums, in double precision.
std::vector<double> NaivePackedDft(const std::vector<double>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<double> packed(n);
  for (int k = 0; k <= n / 2; ++k) {
    double re = 0.0, im = 0.0;
    for (int j = 0; j < n; ++j) {
      // Reducing j * k modulo n keeps the angle below one turn, where cos and sin lose least: n =
      // 8, j = 7, k = 3 gives 21 % 8 = 5, five eighths of a turn.
      const double angle = 2.0 * kPi * static_cast<double>(static_cast<long long>(j) * k % n) / n;
      re += x[j] * std::cos(angle);
      im += x[j] * std::sin(angle);
    }
    // At k = 0 and k = n / 2 the sine sum vanishes, so these two real values can share the first
    // pair.
    if (k == 0) {
      packed[0] = re;
    } else if (k == n / 2) {
      packed[1] = re;
    } else {
      packed[2 * k] = re;
      packed[2 * k + 1] = im;
    }
  }
  return packed;
}

struct Tables {
  explicit Tables(int largest) : ip(RDFT::WorkInts(largest), 0), w(RDFT::TableFloats(largest)) {}
  std::vector<int> ip;
  std::vector<float> w;
};

std::vector<float> ToFloat(const std::vector<double>& v) { return {v.begin(), v.end()}; }

class RdftOrder : public ::testing::TestWithParam<int> {};

TEST_P(RdftOrder, ForwardMatchesTheDefiningSums) {
  const int n = 1 << GetParam();
  const std::vector<double> x = RandomReal(n, GetParam());
  std::vector<float> a = ToFloat(x);
  Tables t(n);
  RDFT::rdft(n, 1, a.data(), t.ip.data(), t.w.data());
  const std::vector<double> expected = NaivePackedDft(x);
  const double tolerance = 2e-7 * std::sqrt(n) * GetParam();
  for (int i = 0; i < n; ++i) ASSERT_NEAR(a[i], expected[i], tolerance) << "element " << i;
}

TEST_P(RdftOrder, InverseIsHalfSizeTimesTheTrueInverse) {
  const int n = 1 << GetParam();
  const std::vector<double> spectrum = RandomReal(n, 100 + GetParam());
  std::vector<float> a = ToFloat(spectrum);
  Tables t(n);
  RDFT::rdft(n, -1, a.data(), t.ip.data(), t.w.data());
  for (int j = 0; j < n; ++j) {
    // Scaled by half the size, the inverse gives DC and Nyquist the weight 1/2 and the other bins
    // the weight 1; forward followed by inverse therefore multiplies a signal by n / 2.
    double y = 0.5 * (spectrum[0] + spectrum[1] * ((j % 2) ? -1.0 : 1.0));
    for (int k = 1; k < n / 2; ++k) {
      const double angle = 2.0 * kPi * static_cast<double>(static_cast<long long>(j) * k % n) / n;
      y += spectrum[2 * k] * std::cos(angle) + spectrum[2 * k + 1] * std::sin(angle);
    }
    ASSERT_NEAR(a[j], y, 2e-7 * std::sqrt(n) * GetParam()) << "sample " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders1To12, RdftOrder, ::testing::Range(1, 13));

TEST(Rdft, SineTermIsPositive) {
  const int n = 256;
  std::vector<float> a(n);
  for (int j = 0; j < n; ++j) a[j] = static_cast<float>(std::sin(2.0 * kPi * 3 * j / n));
  Tables t(n);
  RDFT::rdft(n, 1, a.data(), t.ip.data(), t.w.data());
  EXPECT_NEAR(a[2 * 3 + 1], n / 2.0, 1e-4);
  EXPECT_NEAR(a[2 * 3], 0.0, 1e-4);
}

TEST(Rdft, TablesFollowTheSizeOfEachCall) {
  Tables t(4096);
  // The sizes grow, shrink and come back on one set of tables, so whatever an earlier call left
  // there must not spoil the next one.
  for (int n : {256, 4096, 64, 256}) {
    const std::vector<double> x = RandomReal(n, n);
    std::vector<float> a = ToFloat(x);
    RDFT::rdft(n, 1, a.data(), t.ip.data(), t.w.data());
    const std::vector<double> expected = NaivePackedDft(x);
    for (int i = 0; i < n; ++i) ASSERT_NEAR(a[i], expected[i], 1e-4) << n << " " << i;
  }
}

}  // namespace

}  // namespace tessaro
