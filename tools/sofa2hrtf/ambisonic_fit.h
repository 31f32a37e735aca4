// Fits ambisonic-domain filters h_c to a measured set so that sum_c Y_c(d) h_c reproduces the
// measured HRIR of one ear at every measured direction d (Y in SID order, N3D).
//
// Below the order's spatial aliasing frequency the fit is a Tikhonov-regularised least-squares
// projection; the regularisation keeps the unmeasured part of the sphere (here below -40 degrees)
// from blowing up. Above it, the fit optionally matches magnitudes only (magnitude least squares,
// the phase taken from the previous frequency's solution), which keeps interaural level
// differences at low orders instead of letting them collapse.
#ifndef TESSARO_TOOLS_SOFA2HRTF_AMBISONIC_FIT_H
#define TESSARO_TOOLS_SOFA2HRTF_AMBISONIC_FIT_H

#include <vector>

#include "measured_set.h"

namespace sofa2hrtf {

struct FitOptions {
  int order = 1;
  // Tikhonov weight relative to the mean eigenvalue of Y^T Y.
  double regularisation = 1e-2;
  bool magnitudeLeastSquares = true;
  double headRadius = 0.0875;   // metres
  double speedOfSound = 343.0;  // m/s
  int fftSize = 1024;           // at least the measured length; the filters come out this long
};

// order * c / (2 pi r): above it an order-N field no longer holds a head-sized sphere.
double AliasingFrequency(const FitOptions& options);
// Where magnitude least squares takes over: the aliasing frequency, but never below 1.5 kHz,
// because interaural time differences are heard from the phase below it.
double MagnitudeFitFrequency(const FitOptions& options);

// ChannelCount(order) filters of options.fftSize taps, row-major, for the left or right ear.
std::vector<double> FitAmbisonicFilters(const MeasuredSet& set, bool leftEar,
                                        const FitOptions& options);

}  // namespace sofa2hrtf

#endif
