/*
 * Evaluates the harmonics of one direction by recurrences over the order, in double precision, and
 * narrows to the caller's type on output. The angle overloads turn azimuth and elevation into a
 * vector, so angles and vectors share EvaluateHarmonics. Up to the vertical order it writes full
 * orders; above it, just the pair with |m| = n.
 */
#include "ambisonics/spherical_harmonics.h"

#include <algorithm>
#include <cmath>

#include "ambisonics/ambisonic_tables.h"

namespace tessaro {

namespace {

template <typename Output>
void EvaluateHarmonics(Output* out, int horizontalOrder, int verticalOrder, double x, double y,
                       double z, int convention) {
  const int H = std::min(horizontalOrder, kMaxAmbisonicOrder);
  // V ends up in 0 .. H, so a negative or oversized vertical order cannot push writes past the
  // layout of H.
  const int V = std::max(0, std::min(verticalOrder, H));
  const double* factor = GetConventionFactorTable(convention);
  out[0] = 1;
  if (H < 1) return;

  // Rounding, or a caller's vector that is not of unit length, would otherwise put |z| above 1
  // and turn every non-zonal harmonic into NaN.
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length > 0.0) {
    x /= length;
    y /= length;
    z = std::max(-1.0, std::min(1.0, z / length));
  } else if (length == 0.0) {
    // y and z are already 0 here, so setting x is enough to give straight ahead.
    x = 1.0;
  }
  const double c = std::sqrt(x * x + y * y);  // cosine of the elevation
  double cosPhi = 1.0, sinPhi = 0.0;
  // At the poles the azimuth is undefined and x / c would be 0 / 0, so azimuth 0 stands in; the
  // terms that depend on it carry a factor c and vanish there anyway.
  if (c > 1e-12) {
    cosPhi = x / c;
    sinPhi = y / c;
  }

  // legendre[n][m] = P_n^m(z) without the Condon-Shortley phase.
  double legendre[kMaxAmbisonicOrder + 1][kMaxAmbisonicOrder + 1];
  double cosM[kMaxAmbisonicOrder + 1], sinM[kMaxAmbisonicOrder + 1];
  legendre[0][0] = 1.0;
  legendre[1][0] = z;
  legendre[1][1] = c;
  cosM[0] = 1.0;
  sinM[0] = 0.0;
  cosM[1] = cosPhi;
  sinM[1] = sinPhi;

  // Order 1 needs no extra norm, since sqrt(2 * 0! / 2!) = 1. With V = 0, slot 3 is left to the
  // order-2 pair.
  out[1] = static_cast<Output>(factor[1] * c * cosPhi);
  out[2] = static_cast<Output>(factor[1] * c * sinPhi);
  if (V >= 1) out[3] = static_cast<Output>(factor[1] * z);

  for (int n = 2; n <= H; ++n) {
    // Multiple angles come from the addition theorems, which saves a sine and cosine call per
    // degree.
    cosM[n] = 2.0 * cosPhi * cosM[n - 1] - cosM[n - 2];
    sinM[n] = sinM[n - 1] * cosPhi + cosM[n - 1] * sinPhi;
    if (n <= V) {
      for (int m = 1; m <= n; ++m) {
        // P_(n-2)^m is zero for m > n - 2, and those array entries are never filled, so they must
        // not be read. For n = 2 the line below gives 3 c z at m = 1 and 3 c^2 at m = 2.
        const double below = m <= n - 2 ? legendre[n - 2][m] : 0.0;
        legendre[n][m] = below + (2 * n - 1) * c * legendre[n - 1][m - 1];
      }
      legendre[n][0] = ((2 * n - 1) * z * legendre[n - 1][0] - (n - 1) * legendre[n - 2][0]) / n;
      // Full orders start at n^2 and run from m = n down to 0, cosine before sine: order 2 puts m
      // = 2 in slots 4 and 5, m = 1 in 6 and 7, m = 0 in 8.
      Output* order = out + n * n;
      for (int m = n; m >= 1; --m) {
        const double norm =
            factor[n] * std::sqrt(2.0) * sqrt_facto[n - m] / sqrt_facto[n + m] * legendre[n][m];
        *order++ = static_cast<Output>(norm * cosM[m]);
        *order++ = static_cast<Output>(norm * sinM[m]);
      }
      *order = static_cast<Output>(factor[n] * legendre[n][0]);
    } else {
      // Above V the diagonal needs just the previous diagonal entry, so the rest of the row stays
      // unset; n never returns to the full branch.
      legendre[n][n] = (2 * n - 1) * c * legendre[n - 1][n - 1];
      const double norm = factor[n] * std::sqrt(2.0) / sqrt_facto[2 * n] * legendre[n][n];
      // With H = 3 and V = 1, order 2 lands in slots 4 and 5 and order 3 in 6 and 7, which fills
      // the 8 values.
      Output* pair = out + (V + 1) * (V + 1) + 2 * (n - V - 1);
      pair[0] = static_cast<Output>(norm * cosM[n]);
      pair[1] = static_cast<Output>(norm * sinM[n]);
    }
  }
}

// One sine and cosine of each angle, in double precision whatever the caller's type.
template <typename Output>
void getambicomponents_azimelev_precise(Output* out, int horizontalOrder, int verticalOrder,
                                        double azimuth, double elevation, int convention) {
  // An elevation past a quarter turn makes cosEl negative, so the direction goes over the pole:
  // azimuth 0 with elevation 120 degrees equals azimuth 180 with elevation 60.
  const double cosEl = std::cos(elevation);
  EvaluateHarmonics(out, horizontalOrder, verticalOrder, std::cos(azimuth) * cosEl,
                    std::sin(azimuth) * cosEl, std::sin(elevation), convention);
}

}  // namespace

void getambicomponents_azimelev(float* out, int horizontalOrder, int verticalOrder, float azimuth,
                                float elevation, int convention) {
  getambicomponents_azimelev_precise(out, horizontalOrder, verticalOrder, azimuth, elevation,
                                     convention);
}

void getambicomponents_azimelev(double* out, int horizontalOrder, int verticalOrder, double azimuth,
                                double elevation, int convention) {
  getambicomponents_azimelev_precise(out, horizontalOrder, verticalOrder, azimuth, elevation,
                                     convention);
}

void getambicomponents_inline(float* out, int horizontalOrder, int verticalOrder, double x,
                              double y, double z, int convention) {
  EvaluateHarmonics(out, horizontalOrder, verticalOrder, x, y, z, convention);
}

void getambicomponents_inline(double* out, int horizontalOrder, int verticalOrder, double x,
                              double y, double z, int convention) {
  EvaluateHarmonics(out, horizontalOrder, verticalOrder, x, y, z, convention);
}

void getambicomponents_uxyz(float* out, int horizontalOrder, int verticalOrder, float x, float y,
                            float z, int convention) {
  EvaluateHarmonics(out, horizontalOrder, verticalOrder, x, y, z, convention);
}

}  // namespace tessaro
