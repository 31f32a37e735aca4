/*
 * Pairs each direction with the first one at its mirrored azimuth, then compares the first one's
 * left ear with the partner's right ear. The largest relative error and the count of unpaired
 * directions together decide the verdict.
 */
#include "mirror_symmetry.h"

#include <cmath>

namespace sofa2hrtf {
namespace {

double AngleBetween(double a, double b) {
  // The remainder lies in [-pi, pi], so azimuths of 3.1415 and -3.1415 count as nearly equal
  // instead of a full turn apart.
  const double d = std::remainder(a - b, 2.0 * M_PI);
  return std::fabs(d);
}

}  // namespace

MirrorCheck CheckMirrorSymmetry(const MeasuredSet& set, double tolerance) {
  constexpr double kSameDirection = 1e-4;  // radians
  MirrorCheck check;
  check.mirror.assign(set.count(), -1);
  for (int d = 0; d < set.count(); ++d) {
    const MeasuredDirection& direction = set.directions[d];
    for (int e = 0; e < set.count(); ++e) {
      const MeasuredDirection& other = set.directions[e];
      // Straight up or down the azimuth has no meaning, so equal elevation is enough there. A
      // direction straight ahead matches itself.
      if (std::fabs(other.elevation - direction.elevation) < kSameDirection &&
          (AngleBetween(other.azimuth, -direction.azimuth) < kSameDirection ||
           std::fabs(std::cos(direction.elevation)) < kSameDirection)) {
        check.mirror[d] = e;
        break;
      }
    }
    if (check.mirror[d] < 0) {
      ++check.unmatchedDirections;
      continue;
    }
    const double* left = set.Left(d);
    const double* right = set.Right(check.mirror[d]);
    double difference = 0, energy = 0;
    for (int t = 0; t < set.taps; ++t) {
      difference += (left[t] - right[t]) * (left[t] - right[t]);
      energy += left[t] * left[t];
    }
    const double error = energy > 0 ? std::sqrt(difference / energy) : std::sqrt(difference);
    if (error > check.worstError) check.worstError = error;
  }
  check.symmetric = check.unmatchedDirections == 0 && check.worstError <= tolerance;
  return check;
}

}  // namespace sofa2hrtf
