/*
 * Computes the conversion tables once, guarded by a once_flag, so a thread can read them without
 * locking after its InitEncode call returns. FillTables fills the per-order factors first because
 * the per-channel FuMa factors are made from them.
 */
#include "ambisonics/ambisonic_tables.h"

#include <cmath>
#include <complex>
#include <mutex>

#include "ambisonics/ambisonic_conventions.h"
#include "ambisonics/polynomial_roots.h"

namespace tessaro {

double sqrt_facto[2 * kMaxAmbisonicOrder + 1];
double gSN3D_to_SN3D[kMaxAmbisonicOrder + 1];
double gSN3D_to_N3D[kMaxAmbisonicOrder + 1];
double gSN3D_to_N2D[kMaxAmbisonicOrder + 1];
double gSN3D_to_SN2D[kMaxAmbisonicOrder + 1];
int gChannelIndex[kMaxAmbisonicChannels];
int gACNIndexToSID[kMaxAmbisonicChannels];
int gFuMaIndexToSID[kMaxAmbisonicChannels];
float gFuMa_to_N3D[kMaxAmbisonicChannels];
double tab_maxrE3D[kMaxRE3DTableSize];
double tab_NFroots_ReAbs[kNearFieldRootCount];

namespace {

void FillNearFieldRoots() {
  for (int order = 1; order <= kMaxAmbisonicOrder; ++order) {
    std::complex<double> roots[kMaxAmbisonicOrder];
    ambisonics_internal::ReverseBesselRoots(order, roots);
    double* entry = tab_NFroots_ReAbs + order * (order - 1) / 2;
    // Conjugate roots share real part and modulus, so one per pair is enough; this relies on pairs
    // standing side by side with the real root last. Order 3 writes its pair to entries 3 and 4
    // and its real root to 5, just before order 4 starts at 6.
    for (int pair = 0; pair < order / 2; ++pair) {
      *entry++ = 2.0 * roots[2 * pair].real();
      *entry++ = 2.0 * std::abs(roots[2 * pair]);
    }
    if (order % 2 == 1) *entry = 2.0 * roots[order - 1].real();
  }
}

void FillTables() {
  double factorial = 1.0;
  for (int n = 0; n <= 2 * kMaxAmbisonicOrder; ++n) {
    if (n > 0) factorial *= n;
    sqrt_facto[n] = std::sqrt(factorial);
  }
  double n2d = 1.0;
  for (int n = 0; n <= kMaxAmbisonicOrder; ++n) {
    // Running product over the orders: order 1 gives sqrt(2), order 2 gives sqrt(2) * sqrt(4 / 3),
    // about 1.633.
    if (n > 0) n2d *= std::sqrt(2.0 * n / (2.0 * n - 1.0));
    gSN3D_to_SN3D[n] = 1.0;
    gSN3D_to_N3D[n] = std::sqrt(2.0 * n + 1.0);
    gSN3D_to_N2D[n] = n2d;
    gSN3D_to_SN2D[n] = n == 0 ? 1.0 : n2d / std::sqrt(2.0);
  }
  for (int i = 0; i < kMaxAmbisonicChannels; ++i) {
    // The small addend keeps a root landing just below a whole number from truncating to the order
    // beneath.
    const int n = static_cast<int>(std::sqrt(static_cast<double>(i)) + 1e-9);
    const int m = i - n * n - n;
    const int sid = SidIndex(n, m);
    gChannelIndex[i] = n;
    gACNIndexToSID[i] = sid;
    if (i < kFuMaChannelCount) {
      const int f = kFuMaChannelOfAcn[i];
      // Written at f, not i, so slots 0 to 15 are all filled only if kFuMaChannelOfAcn is a
      // permutation.
      gFuMaIndexToSID[f] = sid;
      gFuMa_to_N3D[f] = static_cast<float>(gSN3D_to_N3D[n]) / kFuMaWeights[f];
    } else {
      gFuMaIndexToSID[i] = 0;
      gFuMa_to_N3D[i] = 1.0f;
    }
  }
  for (int k = 0; k < kMaxRE3DTableSize; ++k) {
    tab_maxrE3D[k] = ambisonics_internal::LargestLegendreRoot(k + 2);
  }
  FillNearFieldRoots();
}

std::once_flag tablesFilled;

}  // namespace

void InitEncode() { std::call_once(tablesFilled, FillTables); }

const double* GetConventionFactorTable(int convention) {
  switch (convention) {
    case 0:
      return gSN3D_to_N2D;
    case 1:
      return gSN3D_to_SN2D;
    case 2:
      return gSN3D_to_N3D;
    default:
      return gSN3D_to_SN3D;
  }
}

}  // namespace tessaro
