/*
 * Finds polynomial roots by iteration in long double and rounds them to double at the end. The
 * Legendre root comes from a plain Newton search, while the Bessel roots are refined all together,
 * then sorted into the fixed order that callers index by.
 */
#include "ambisonics/polynomial_roots.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessaro::ambisonics_internal {

namespace {

constexpr int kMaxBesselOrder = 12;

long double Factorial(int n) {
  long double f = 1.0L;
  for (int k = 2; k <= n; ++k) f *= k;
  return f;
}

}  // namespace

double LargestLegendreRoot(int degree) {
  // Newton from the asymptotic position of the largest zero converges to that zero.
  long double x = std::cos(3.14159265358979323846L * 0.75L / (degree + 0.5L));
  for (int iteration = 0; iteration < 100; ++iteration) {
    long double previous = 1.0L, current = x;
    for (int k = 2; k <= degree; ++k) {
      const long double next = ((2 * k - 1) * x * current - (k - 1) * previous) / k;
      previous = current;
      current = next;
    }
    // Derivative built from P_n and P_(n-1), which the recurrence has just left in current and
    // previous; it needs x^2 to differ from 1.
    const long double derivative = degree * (x * current - previous) / (x * x - 1.0L);
    const long double step = current / derivative;
    x -= step;
    if (std::fabs(step) < 1e-19L) break;
  }
  return static_cast<double>(x);
}

void ReverseBesselRoots(int order, std::complex<double>* roots) {
  using Complex = std::complex<long double>;
  const int n = std::max(1, std::min(order, kMaxBesselOrder));
  long double coefficient[kMaxBesselOrder + 1];  // of s^k; the polynomial is monic
  for (int k = 0; k <= n; ++k) {
    // For n = 2 this yields 3, 3, 1, that is s^2 + 3s + 3.
    coefficient[k] =
        Factorial(2 * n - k) / (std::ldexp(1.0L, n - k) * Factorial(k) * Factorial(n - k));
  }

  // Aberth-Ehrlich iteration from points spread on a circle of the roots' mean radius.
  Complex z[kMaxBesselOrder];
  // The product of the roots has modulus coefficient[0], so its n-th root is their geometric mean
  // modulus; for n = 2 that is 1.732.
  const long double radius = std::pow(coefficient[0], 1.0L / n);
  for (int i = 0; i < n; ++i) {
    z[i] = std::polar(radius, 2.0L * 3.14159265358979323846L * i / n + 0.4L);
  }
  for (int iteration = 0; iteration < 500; ++iteration) {
    long double largestStep = 0.0L;
    for (int i = 0; i < n; ++i) {
      Complex value = 1.0L, slope = 0.0L;
      for (int k = n - 1; k >= 0; --k) {
        // The slope must be updated first, as it needs the value from before this Horner step.
        slope = slope * z[i] + value;
        value = value * z[i] + coefficient[k];
      }
      const Complex newton = value / slope;
      Complex repulsion = 0.0L;
      for (int j = 0; j < n; ++j) {
        // Pushes the estimates apart so that no two settle on the same root; two equal estimates
        // would divide by zero here.
        if (j != i) repulsion += 1.0L / (z[i] - z[j]);
      }
      const Complex step = newton / (1.0L - newton * repulsion);
      z[i] -= step;
      largestStep = std::max(largestStep, std::abs(step) / std::abs(z[i]));
    }
    if (largestStep < 1e-18L) break;
  }

  Complex upper[kMaxBesselOrder];
  int upperCount = 0;
  Complex real = 0.0L;
  for (int i = 0; i < n; ++i) {
    // Rounding can leave a tiny imaginary part on the real root, hence the relative threshold.
    // Roots in the lower half-plane are dropped and rebuilt below as exact conjugates.
    if (std::fabs(z[i].imag()) < 1e-9L * std::abs(z[i])) {
      real = z[i].real();
    } else if (z[i].imag() > 0.0L) {
      upper[upperCount++] = z[i];
    }
  }
  for (int i = 1; i < upperCount; ++i) {
    for (int j = i; j > 0 && upper[j].imag() < upper[j - 1].imag(); --j) {
      std::swap(upper[j], upper[j - 1]);
    }
  }
  int written = 0;
  for (int i = 0; i < upperCount; ++i) {
    roots[written++] = std::complex<double>(upper[i]);
    roots[written++] = std::conj(std::complex<double>(upper[i]));
  }
  if (n % 2 == 1) roots[written] = std::complex<double>(static_cast<double>(real.real()), 0.0);
}

}  // namespace tessaro::ambisonics_internal
