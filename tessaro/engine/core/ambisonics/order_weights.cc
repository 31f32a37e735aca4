/*
 * Computes per-order decoding weights and rescales them to a wanted energy. getOptimCoeff starts
 * from all ones, lets a max-rE or in-phase function overwrite them, then divides by a scale taken
 * from get_E3D or get_E2D.
 */
#include "ambisonics/order_weights.h"

#include <cmath>

#include "ambisonics/ambisonic_tables.h"

namespace tessaro {

namespace {

constexpr int kMaxRE3DOrder = 8;

// Works in double because 13! no longer fits a 32-bit integer; 0 and 1 both give 1.
double Factorial(int n) {
  double f = 1.0;
  for (int k = 2; k <= n; ++k) f *= k;
  return f;
}

}  // namespace

void getMax_rE2D(float* w, int N) {
  for (int m = 0; m <= N; ++m) {
    w[m] = static_cast<float>(std::cos(m * M_PI / (2.0 * N + 2.0)));
  }
}

void getMax_rE3D(float* w, int N) {
  if (N < 0 || N > kMaxRE3DOrder) return;
  w[0] = 1.0f;
  if (N == 0) return;
  const double r = tab_maxrE3D[N - 1];
  w[1] = static_cast<float>(r);
  for (int m = 2; m <= N; ++m) {
    // Legendre recurrence on the two previous weights; for N = 2, r = 0.7746 and w[2] = (3 * 0.6 -
    // 1) / 2 = 0.4.
    w[m] = static_cast<float>(((2 * m - 1) * r * w[m - 1] - (m - 1) * w[m - 2]) / m);
  }
}

void getInPhase3D(float* w, int N) {
  // N = 2 gives 2! 3! = 12 and the weights 12 / 12 = 1, 12 / 24 = 0.5 and 12 / 120 = 0.1.
  const double numerator = Factorial(N) * Factorial(N + 1);
  for (int m = 0; m <= N; ++m) {
    w[m] = static_cast<float>(numerator / (Factorial(N + m + 1) * Factorial(N - m)));
  }
}

void getInPhase2D(float* w, int N) {
  const double numerator = Factorial(N) * Factorial(N);
  for (int m = 0; m <= N; ++m) {
    w[m] = static_cast<float>(numerator / (Factorial(N + m) * Factorial(N - m)));
  }
}

float get_rE3D(const float* w, int N) {
  // Weights 1, 1 give cross = 2 over an energy of 4, so 0.5; all-zero weights divide 0 by 0 and
  // give NaN.
  double cross = 0.0;
  for (int m = 1; m <= N; ++m) cross += 2.0 * m * w[m] * w[m - 1];
  return static_cast<float>(cross / get_E3D(w, N));
}

float get_rE2D(const float* w, int N) {
  double cross = 0.0;
  for (int m = 1; m <= N; ++m) cross += 2.0 * w[m] * w[m - 1];
  return static_cast<float>(cross / get_E2D(w, N));
}

float get_E3D(const float* w, int N) {
  double energy = 0.0;
  for (int m = 0; m <= N; ++m) energy += (2.0 * m + 1.0) * w[m] * w[m];
  return static_cast<float>(energy);
}

float get_E2D(const float* w, int N) {
  double energy = static_cast<double>(w[0]) * w[0];
  for (int m = 1; m <= N; ++m) energy += 2.0 * w[m] * w[m];
  return static_cast<float>(energy);
}

void getOptimCoeff(float* w, int horizontalOrder, int verticalOrder,
                   OptimizationCriterion criterion, SummationCriterion summation, float total) {
  const int N = horizontalOrder;
  if (N < 0) return;
  const bool is3D = horizontalOrder == verticalOrder;
  for (int m = 0; m <= N; ++m) w[m] = 1.0f;
  if (criterion == kOptimizationInPhase) {
    if (is3D) {
      getInPhase3D(w, N);
    } else {
      getInPhase2D(w, N);
    }
  } else if (criterion == kOptimizationMaxRE) {
    if (!is3D) {
      getMax_rE2D(w, N);
    } else if (N <= kMaxRE3DOrder) {
      getMax_rE3D(w, N);
    }
  }
  // A total of 0 or less has no meaningful scale (it would give zeros or NaN).
  if (summation != kSummationEnergy || !(total > 0.0f)) return;
  const float energy = is3D ? get_E3D(w, N) : get_E2D(w, N);
  // Energy grows with the square of the weights, hence the root: 3D weights 1, 1 have energy 4, so
  // a total of 1 gives scale 2 and weights of 0.5.
  const float scale = std::sqrt(energy / total);
  for (int m = 0; m <= N; ++m) w[m] /= scale;
}

}  // namespace tessaro
