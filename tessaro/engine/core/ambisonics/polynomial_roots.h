// Roots of the two polynomial families behind the ambisonic weighting and near-field tables.
// Internal to the ambisonics component.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_POLYNOMIAL_ROOTS_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_POLYNOMIAL_ROOTS_H_

#include <complex>

namespace tessaro::ambisonics_internal {

// Largest root of the Legendre polynomial P_degree, degree >= 1.
double LargestLegendreRoot(int degree);

// The `order` roots (1 <= order <= 12) of the reverse Bessel polynomial
// theta_n(s) = sum_k (n + k)! / (2^k k! (n - k)!) s^(n - k): complex roots in conjugate pairs,
// the one with positive imaginary part first, pairs by increasing imaginary part, and for odd
// orders the real root last.
void ReverseBesselRoots(int order, std::complex<double>* roots);

}  // namespace tessaro::ambisonics_internal

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_POLYNOMIAL_ROOTS_H_
