// Checks whether a measured set is mirror-symmetric: for every direction the mirrored one
// (azimuth negated) is measured too, and its right ear equals this direction's left ear.
#ifndef TESSARO_TOOLS_SOFA2HRTF_MIRROR_SYMMETRY_H
#define TESSARO_TOOLS_SOFA2HRTF_MIRROR_SYMMETRY_H

#include <vector>

#include "measured_set.h"

namespace sofa2hrtf {

struct MirrorCheck {
  bool symmetric = false;
  int unmatchedDirections = 0;  // directions whose mirror is not measured
  double worstError = 0;        // largest ||L(d) - R(mirror d)|| / ||L(d)||
  std::vector<int> mirror;      // index of each direction's mirror, or -1
};

MirrorCheck CheckMirrorSymmetry(const MeasuredSet& set, double tolerance = 1e-5);

}  // namespace sofa2hrtf

#endif
