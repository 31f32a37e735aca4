// Real spherical harmonics in the engine's internal convention: SID channel order, N3D
// normalisation, no Condon-Shortley phase. Private to the converter; orders 0 to 12.
#ifndef TESSARO_TOOLS_SOFA2HRTF_SPHERICAL_HARMONICS_H
#define TESSARO_TOOLS_SOFA2HRTF_SPHERICAL_HARMONICS_H

#include <vector>

namespace sofa2hrtf {

constexpr int ChannelCount(int order) { return (order + 1) * (order + 1); }

// SID index of component (n, m): n^2 + 2(n - |m|) + (1 if m < 0).
int SidIndex(int n, int m);

// The (order + 1)^2 harmonics at a direction (radians, renderer frame), in SID order.
std::vector<double> EvaluateHarmonics(int order, double azimuth, double elevation);

// +1 for harmonics that keep their sign under the left/right mirror (y -> -y), -1 for the
// sine-type ones (m < 0), in SID order.
std::vector<double> MirrorSigns(int order);

}  // namespace sofa2hrtf

#endif
