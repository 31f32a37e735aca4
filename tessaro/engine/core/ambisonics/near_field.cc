/*
 * Turns the stored reverse Bessel roots of one order into digital filter coefficients. Each entry
 * point finds the order's slice of tab_NFroots_ReAbs, scales the roots by distance through alpha,
 * and writes normalised sections for each conjugate pair, then for the real root of an odd order.
 * The factors divided out of the sections are gathered into a single gain, written last.
 */
#include "ambisonics/near_field.h"

#include "ambisonics/ambisonic_tables.h"

namespace tessaro {

namespace {

struct SecondOrderSection {
  double a1, a2, D;
};

// Bilinear transform of s^2 - 2 Re(q') s + |q'|^2 for a root pair stored as (2 Re q, 2 |q|).
SecondOrderSection PairSection(const double* pair, double alpha) {
  // For s^2 + 3s + 3 the pair is (-3, 3.464); with alpha = 2, rho^2 = 3, beta = 3 and D = 7, so a1
  // = 4/7 and a2 = 1/7.
  const double rho = pair[1] / alpha;
  const double beta = -2.0 * pair[0] / alpha;
  const double D = rho * rho + 1.0 + beta;
  return {2.0 * (rho * rho - 1.0) / D, (rho * rho + 1.0 - beta) / D, D};
}

// The real root stored as 2 q: x = q' and the first-order coefficient of s - q'.
struct FirstOrderSection {
  double x, b;
};

FirstOrderSection RealSection(double twiceRoot, double alpha) {
  const double x = twiceRoot / alpha;
  return {x, -(1.0 + x) / (1.0 - x)};
}

bool HasRoots(int order) { return order >= 1 && order <= kMaxAmbisonicOrder; }

// Orders are packed one after another, n values each: order 3 starts at index 3, with its pair at
// 3 and 4 and its real root at 5.
const double* RootsOfOrder(int order) { return tab_NFroots_ReAbs + order * (order - 1) / 2; }

template <typename T>
void FilterCoefficients(T* out, int order, double d1, double d2, double c, double fs,
                        bool leadingOnes) {
  if (!HasRoots(order)) return;
  const double* roots = RootsOfOrder(order);
  const double alpha1 = 4.0 * fs * d1 / c, alpha2 = 4.0 * fs * d2 / c;
  double gain = 1.0;
  for (int pair = 0; pair < order / 2; ++pair) {
    const SecondOrderSection s1 = PairSection(roots + 2 * pair, alpha1);
    const SecondOrderSection s2 = PairSection(roots + 2 * pair, alpha2);
    if (leadingOnes) *out++ = 1;
    *out++ = static_cast<T>(s1.a1);
    *out++ = static_cast<T>(s1.a2);
    if (leadingOnes) *out++ = 1;
    *out++ = static_cast<T>(s2.a1);
    *out++ = static_cast<T>(s2.a2);
    // Puts back the leading factors that both sections were divided by; equal distances give a
    // ratio of 1.
    gain *= s1.D / s2.D;
  }
  if (order % 2 == 1) {
    const FirstOrderSection r1 = RealSection(roots[order - 1], alpha1);
    const FirstOrderSection r2 = RealSection(roots[order - 1], alpha2);
    if (leadingOnes) *out++ = 1;
    *out++ = static_cast<T>(r1.b);
    if (leadingOnes) *out++ = 1;
    *out++ = static_cast<T>(r2.b);
    gain *= (1.0 - r1.x) / (1.0 - r2.x);
  }
  *out = static_cast<T>(gain);
}

}  // namespace

void updateNearFieldFilter(float* coefficients, int order, float d1, float d2, float c, float fs) {
  FilterCoefficients(coefficients, order, d1, d2, c, fs, true);
}

void updateNearFieldFilter(double* coefficients, int order, double d1, double d2, double c,
                           double fs) {
  FilterCoefficients(coefficients, order, d1, d2, c, fs, false);
}

void updateNearFieldCompensation(float* coefficients, int order, float d, float c, float fs) {
  if (!HasRoots(order)) return;
  const double* roots = RootsOfOrder(order);
  const double alpha = 4.0 * static_cast<double>(fs) * d / c;
  double gain = 1.0;
  float* out = coefficients;
  for (int pair = 0; pair < order / 2; ++pair) {
    const SecondOrderSection s = PairSection(roots + 2 * pair, alpha);
    *out++ = -2.0f;
    *out++ = 1.0f;
    *out++ = static_cast<float>(s.a1);
    *out++ = static_cast<float>(s.a2);
    // The bilinear factor (alpha / 2)^n occurs in numerator and denominator and cancels, so only
    // the D terms reach the gain.
    gain /= s.D;
  }
  if (order % 2 == 1) {
    const FirstOrderSection r = RealSection(roots[order - 1], alpha);
    *out++ = -1.0f;
    *out++ = static_cast<float>(r.b);
    gain /= 1.0 - r.x;
  }
  *out = static_cast<float>(gain);
}

}  // namespace tessaro
