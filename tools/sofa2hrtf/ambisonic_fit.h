// Fits ambisonic-domain filters h_c to a measured set so that sum_c Y_c(d) h_c reproduces the
// measured HRIR of one ear at every measured direction d (Y in SID order, N3D).
//
// Low frequencies are a Tikhonov-regularised least-squares projection; the regularisation keeps
// the unmeasured part of the sphere (here below -40 degrees) from blowing up. Towards the order's
// spatial aliasing frequency a complex fit loses energy, most of all at the shadowed ear; above it
// the fit matches magnitudes only (magnitude least squares, each bin's phase carried over from the
// solution of the bin below). The two meet in a crossover band in which the target's phase turns
// from the measured one to the fit's own. Inside the band each bin's magnitude fit is iterated
// from the measured phase: it then settles on the nearest phase that the order can hold, which
// keeps most of the interaural phase where the ears' joint energy lies (the ear-canal resonance,
// 2-3.5 kHz), and with it the broadband interaural delay, while the level no longer dips.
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
  // Below it the complex fit alone holds, Hz: interaural time differences are heard from the
  // phase below 1.5 kHz, and the measured phase keeps them.
  double crossoverStartFrequency = 1000.0;
  // Bounds of the frequency at which the magnitude fit has fully taken over, which is the order's
  // aliasing frequency between them, Hz. Above the upper bound a complex target costs a high
  // order more level than the little interaural phase it still carries is worth.
  double lowestMagnitudeFitFrequency = 1500.0;
  double highestMagnitudeFitFrequency = 3750.0;
  // Magnitude-fit iterations per bin inside the crossover band.
  int crossoverIterations = 10;
  // Exponent p of the magnitude fit's direction weights, (measured band energy)^-p: 0 fits
  // absolute errors, 1 relative ones, which gives up the loud ears' spectra for the quiet ones'.
  double relativeWeighting = 0.25;
  double headRadius = 0.0875;   // metres
  double speedOfSound = 343.0;  // m/s
  int fftSize = 1024;           // at least the measured length; the filters come out this long
};

// order * c / (2 pi r): above it an order-N field no longer holds a head-sized sphere.
double AliasingFrequency(const FitOptions& options);
// Where magnitude least squares has fully taken over: the aliasing frequency within
// [lowestMagnitudeFitFrequency, highestMagnitudeFitFrequency].
double MagnitudeFitFrequency(const FitOptions& options);
// Where the crossover band starts: the complex fit alone holds below it.
double CrossoverStartFrequency(const FitOptions& options);

// ChannelCount(order) filters of options.fftSize taps, row-major, for the left or right ear.
std::vector<double> FitAmbisonicFilters(const MeasuredSet& set, bool leftEar,
                                        const FitOptions& options);

}  // namespace sofa2hrtf

#endif
