// Per-order weights of ambisonic decoding (max-rE, in-phase) and the energy and rE figures of a
// weight set. w holds N + 1 floats, one per order 0 .. N. Tables come from InitEncode.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_ORDER_WEIGHTS_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_ORDER_WEIGHTS_H_

namespace tessaro {

enum OptimizationCriterion {
  kOptimizationBasic = 0,
  kOptimizationMaxRE = 1,
  kOptimizationInPhase = 2,
};

enum SummationCriterion {
  kSummationNone = 0,
  // Scales the weights so that their energy (E3D or E2D) equals the given total.
  kSummationEnergy = 1,
};

// w[m] = cos(m pi / (2N + 2)).
void getMax_rE2D(float* w, int N);
// w[m] = P_m(r), r the largest root of P_(N+1); only for N <= 8, otherwise nothing is written.
// Order 0 writes w[0] = 1 alone.
void getMax_rE3D(float* w, int N);
// w[m] = N! (N + 1)! / ((N + m + 1)! (N - m)!).
void getInPhase3D(float* w, int N);
// w[m] = (N!)^2 / ((N + m)! (N - m)!).
void getInPhase2D(float* w, int N);
float get_rE3D(const float* w, int N);
float get_rE2D(const float* w, int N);
// Sum over m of (2m + 1) w[m]^2.
float get_E3D(const float* w, int N);
// w[0]^2 + 2 sum over m >= 1 of w[m]^2.
float get_E2D(const float* w, int N);

// Fills w[0 .. H] by `criterion`, 3D weights when H == V and 2D otherwise (3D max-rE above
// order 8 keeps 1). With kSummationEnergy and total > 0, scales them to energy `total`.
void getOptimCoeff(float* w, int horizontalOrder, int verticalOrder,
                   OptimizationCriterion criterion, SummationCriterion summation, float total);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_ORDER_WEIGHTS_H_
