// Turns a measured set into a complete .hrtf image: one container at the measurement distance
// with ambisonic filters of every order and the measured pairs as binaural-direct speakers, at
// every sampling rate the renderer accepts.
#ifndef TESSARO_TOOLS_SOFA2HRTF_DEFAULT_SET_H
#define TESSARO_TOOLS_SOFA2HRTF_DEFAULT_SET_H

#include <cstdint>
#include <string>
#include <vector>

#include "ambisonic_fit.h"
#include "listening_figures.h"
#include "measured_set.h"

namespace sofa2hrtf {

struct DefaultSetOptions {
  std::vector<double> rates{22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0};
  int highestOrder = 12;
  // Ambisonic filter length and fade at the measured rate; both scale with the output rate.
  // Half the measured length leaves the shadowed ear's low-frequency level a few tenths of a
  // decibel short, which the interaural level difference below 4 kHz shows.
  int taps = 512;
  int fadeTaps = 64;
  // The same for the measured pairs, which the binaural-direct path plays one at a time.
  int speakerTaps = 256;
  int speakerFadeTaps = 32;
  // Tikhonov weights and magnitude-fit direction weightings tried per order. Every pair whose
  // filters keep the lateral lag below is judged by the figures the set is judged by (each with
  // its own level match, at the figures rate); where none keeps it, the pair whose filters, as
  // written at the measured rate, give the smallest horizontal-plane spectral distance. Near the
  // lowest measured ring (-40 degrees) the unmeasured cap pulls a weakly regularised fit, while a
  // strong weight blurs the fit everywhere; which balance is best differs from order to order.
  std::vector<double> regularisations{1e-4, 3e-4, 1e-3, 3e-3, 1e-2};
  std::vector<double> relativeWeightings{0.25, 0.5, 0.75, 1.0};
  // Gains of the best fit's top degree tried as well, and after them the order below's filters
  // with a silent top degree, which keep a higher order from rendering worse.
  std::vector<double> topDegreeGains{0.25, 0.5, 0.75};
  // A candidate is kept only if the broadband interaural lag of a source at +90 degrees (the peak
  // of the ears' cross-correlation, which the onset and the ear-canal resonance dominate) stays
  // this close to the measured pair's, seconds; failing that, the best of those that miss it.
  // From order 5 up the fit carries that delay; below it the magnitude fit takes over before the
  // resonance and no candidate does.
  double lateralLagTolerance = 0.04e-3;
  // Of the judged fits and variants, those that also hold the interaural time difference of
  // every source at +60 degrees elevation this close to the measured pair's are preferred,
  // seconds: there the high orders overshoot first.
  double elevatedItdTolerance = 35e-6;
  // The fit's other choices (its order, regularisation, weighting and length are set per order).
  FitOptions fit;
  // The rate whose written filters the report's figures are measured on.
  double figuresRate = 48000.0;
  std::string sourceName;   // named in the metadata
  std::string attribution;  // stored in the metadata when not empty
};

struct RateReport {
  double rate = 0;
  int taps = 0;                             // of the ambisonic filters
  int speakerTaps = 0;                      // of the measured pairs
  double worstHoaEnergyDropped = 0;         // fraction of a whole order's bank, worst order and ear
  double worstHoaChannelEnergyDropped = 0;  // fraction of one channel filter, worst channel
  double worstSpeakerEnergyDropped = 0;     // fraction, over all directions and ears
  double meanSpeakerEnergyDropped = 0;
};

struct OrderReport {
  int order = 0;
  double regularisation = 0;
  double relativeWeighting = 0;
  double topDegreeGain = 1;
  bool orderBelow = false;  // the order below's filters were taken
  // The written filters at options.figuresRate against the measured pairs.
  ListeningFigures figures;
};

struct DefaultSetReport {
  bool symmetric = false;
  double symmetryError = 0;
  std::vector<OrderReport> orders;
  std::vector<RateReport> rates;
};

std::vector<uint8_t> BuildDefaultSet(const MeasuredSet& set, const DefaultSetOptions& options,
                                     DefaultSetReport& report);

}  // namespace sofa2hrtf

#endif
