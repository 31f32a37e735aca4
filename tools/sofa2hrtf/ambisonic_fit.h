// Fits ambisonic-domain filters h_c to a measured set so that sum_c Y_c(d) h_c reproduces the
// measured HRIR of one ear at every measured direction d (Y in SID order, N3D).
//
// Low frequencies are a Tikhonov-regularised least-squares projection; the regularisation keeps
// the unmeasured part of the sphere (here below -40 degrees) from blowing up. Towards the order's
// spatial aliasing frequency a complex fit loses energy; above it the fit matches magnitudes only
// (magnitude least squares, each bin's phase carried over from the solution of the bin below). The
// two meet in a crossover band in which the target's phase turns from the measured one to the
// carried one, so that neither the phase nor the level jumps. Last, a zero-phase equalisation per
// frequency brings the fit's diffuse-field energy to the measured set's: whatever energy the fit
// still misses at some frequency, it misses equally for every order, and a change of order no
// longer changes loudness.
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
  // Lowest frequency at which magnitude least squares has fully taken over, Hz: interaural time
  // differences are heard from the phase below 1.5 kHz.
  double magnitudeFitFrequency = 1500.0;
  // Width of the crossover band that ends at MagnitudeFitFrequency, in octaves (0: hard switch).
  double crossoverOctaves = 0.0;
  // Exponent p of the magnitude fit's direction weights, (measured band energy)^-p: 0 fits
  // absolute errors, 1 relative ones, which gives up the loud ears' spectra for the quiet ones'.
  double relativeWeighting = 0.25;
  bool diffuseFieldEqualisation = true;
  double headRadius = 0.0875;   // metres
  double speedOfSound = 343.0;  // m/s
  int fftSize = 1024;           // at least the measured length; the filters come out this long
};

// order * c / (2 pi r): above it an order-N field no longer holds a head-sized sphere.
double AliasingFrequency(const FitOptions& options);
// Where magnitude least squares has fully taken over: the aliasing frequency, but never below
// options.magnitudeFitFrequency. Below the aliasing frequency the complex fit keeps the measured
// phase, and with it the broadband interaural delay that a listener hears as the onset.
double MagnitudeFitFrequency(const FitOptions& options);

// Where the crossover band starts: the complex fit alone holds below it.
double CrossoverStartFrequency(const FitOptions& options);

// Solid angle that each measured direction stands for, as a fraction of the sphere: directions
// on one elevation ring share the band between the ring's neighbours equally. The bands of the
// lowest and highest rings end half a ring spacing beyond them, so an unmeasured cap weighs
// nothing.
std::vector<double> DirectionWeights(const MeasuredSet& set);

// ChannelCount(order) filters of options.fftSize taps, row-major, for the left or right ear.
std::vector<double> FitAmbisonicFilters(const MeasuredSet& set, bool leftEar,
                                        const FitOptions& options);

}  // namespace sofa2hrtf

#endif
