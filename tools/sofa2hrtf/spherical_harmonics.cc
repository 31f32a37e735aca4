/*
 * Evaluates the harmonics and their mirror signs, with SidIndex placing both in the same channel
 * order so they can be multiplied element by element.
 */
#include "spherical_harmonics.h"

#include <cmath>
#include <cstdlib>

namespace sofa2hrtf {

// For n = 2 the components m = 2, -2, 1, -1, 0 land on 4, 5, 6, 7, 8.
int SidIndex(int n, int m) { return n * n + 2 * (n - std::abs(m)) + (m < 0 ? 1 : 0); }

std::vector<double> EvaluateHarmonics(int order, double azimuth, double elevation) {
  std::vector<double> y(ChannelCount(order));
  const double x = std::sin(elevation);
  for (int n = 0; n <= order; ++n) {
    for (int m = -n; m <= n; ++m) {
      const int a = std::abs(m);
      // std::assoc_legendre leaves out the Condon-Shortley phase, as the engine does.
      const double legendre = std::assoc_legendre(n, a, x);
      // The square root of (n - a)! / (n + a)!, taken through logarithms to avoid forming large
      // factorials.
      const double ratio = std::exp(0.5 * (std::lgamma(n - a + 1.0) - std::lgamma(n + a + 1.0)));
      const double sn3d = std::sqrt(m == 0 ? 1.0 : 2.0) * ratio * legendre;
      const double angular = m > 0 ? std::cos(a * azimuth) : m < 0 ? std::sin(a * azimuth) : 1.0;
      // The factor sqrt(2n + 1) turns SN3D into N3D.
      y[SidIndex(n, m)] = std::sqrt(2.0 * n + 1.0) * sn3d * angular;
    }
  }
  return y;
}

std::vector<double> MirrorSigns(int order) {
  std::vector<double> signs(ChannelCount(order));
  for (int n = 0; n <= order; ++n) {
    for (int m = -n; m <= n; ++m) signs[SidIndex(n, m)] = m < 0 ? -1.0 : 1.0;
  }
  return signs;
}

}  // namespace sofa2hrtf
