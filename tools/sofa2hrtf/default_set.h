// Turns a measured set into a complete .hrtf image: one container at the measurement distance
// with ambisonic filters of every order and the measured pairs as binaural-direct speakers, at
// every sampling rate the renderer accepts.
#ifndef TESSARO_TOOLS_SOFA2HRTF_DEFAULT_SET_H
#define TESSARO_TOOLS_SOFA2HRTF_DEFAULT_SET_H

#include <cstdint>
#include <string>
#include <vector>

#include "measured_set.h"

namespace sofa2hrtf {

struct DefaultSetOptions {
  std::vector<double> rates{22050.0, 32000.0, 44100.0, 48000.0};
  int highestOrder = 12;
  // Filter length and fade at the measured rate; both scale with the output rate.
  int taps = 256;
  int fadeTaps = 32;
  // Tikhonov weights tried per order; the one whose least-squares fit keeps the worst
  // low-frequency ITD error within +-40 degrees of elevation smallest is kept. Near the lowest
  // measured ring (-40 degrees) the unmeasured cap pulls a weakly regularised fit, while a strong
  // weight blurs the fit everywhere; which balance is best differs from order to order.
  std::vector<double> regularisations{1e-2, 3e-2, 1e-1};
  bool magnitudeLeastSquares = true;
  std::string sourceName;   // named in the metadata
  std::string attribution;  // stored in the metadata when not empty
};

struct RateReport {
  double rate = 0;
  int taps = 0;
  double worstHoaEnergyDropped = 0;         // fraction of a whole order's bank, worst order and ear
  double worstHoaChannelEnergyDropped = 0;  // fraction of one channel filter, worst channel
  double worstSpeakerEnergyDropped = 0;     // fraction, over all directions and ears
  double meanSpeakerEnergyDropped = 0;
};

// How one order was fitted: magnitude least squares is kept only where it lowers the mean
// broadband ILD error on the horizontal plane by at least 0.1 dB and costs no more than 5 us of
// mean low-frequency ITD error there.
struct OrderReport {
  int order = 0;
  double regularisation = 0;
  double worstBandItdError = 0;  // seconds, least-squares fit, directions within +-40 degrees
  bool magnitudeFit = false;
  double ildErrorLeastSquares = 0;  // dB, mean |ILD - measured ILD| over horizontal directions
  double ildErrorMagnitude = 0;
  double itdErrorLeastSquares = 0;  // seconds, mean |ITD - measured ITD| below 1.5 kHz
  double itdErrorMagnitude = 0;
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
