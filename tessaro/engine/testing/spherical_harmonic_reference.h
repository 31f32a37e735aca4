// The real spherical harmonics written out independently of the engine's tables: from the
// standard library's associated Legendre function, which carries no Condon-Shortley phase (the
// engine's convention), and exact factorial ratios. Degree m > 0 is the cosine term, m < 0 the
// sine term. Radians; elevation from the horizontal plane.
#ifndef TESSARO_ENGINE_TESTING_SPHERICAL_HARMONIC_REFERENCE_H_
#define TESSARO_ENGINE_TESTING_SPHERICAL_HARMONIC_REFERENCE_H_

#include <cmath>
#include <cstdlib>

namespace engine_testing {

inline double RealHarmonicSN3D(int n, int m, double azimuth, double elevation) {
  const int a = std::abs(m);
  double factorialRatio = 1.0;  // (n - a)! / (n + a)!
  for (int k = n - a + 1; k <= n + a; ++k) factorialRatio /= k;
  const double norm = std::sqrt((a == 0 ? 1.0 : 2.0) * factorialRatio);
  const double legendre = std::assoc_legendre(n, a, std::sin(elevation));
  const double angular = m > 0 ? std::cos(a * azimuth) : m < 0 ? std::sin(a * azimuth) : 1.0;
  return norm * legendre * angular;
}

inline double RealHarmonicN3D(int n, int m, double azimuth, double elevation) {
  return std::sqrt(2.0 * n + 1.0) * RealHarmonicSN3D(n, m, azimuth, elevation);
}

}  // namespace engine_testing

#endif  // TESSARO_ENGINE_TESTING_SPHERICAL_HARMONIC_REFERENCE_H_
