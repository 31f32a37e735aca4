// How a rendered set compares with the measured pairs where listeners judge it: on the
// horizontal plane, in third-octave bands from 200 Hz to 16 kHz. The same figures are printed by
// the converter for every order and checked against the engine's own render in the tests.
#ifndef TESSARO_TOOLS_SOFA2HRTF_LISTENING_FIGURES_H
#define TESSARO_TOOLS_SOFA2HRTF_LISTENING_FIGURES_H

#include <functional>
#include <vector>

#include "measured_set.h"

namespace sofa2hrtf {

// Nominal third-octave centres from 200 Hz to 16 kHz (20 bands), Hz.
const std::vector<double>& ThirdOctaveCentres();

// Energy of an impulse response in each third-octave band (edges at centre * 10^(+-1/20)).
std::vector<double> ThirdOctaveEnergies(const std::vector<double>& response, double rate);

// Every figure compares a rendered pair with the measured pair of the same direction; "band
// deviation" is 10 log10(rendered band energy / measured band energy) minus the one gain that
// the caller removes for the whole render (the engine's output gain; 0 dB for a bare
// reconstruction).
struct ListeningFigures {
  // 10 log10 of the rendered over the measured energy, 200 Hz - 16 kHz, both ears and every
  // horizontal direction summed: the loudness change a listener hears.
  double level = 0;
  // Mean absolute band deviation, over bands, ears and horizontal directions.
  double spectralDistance = 0;
  // The band whose mean deviation over ears and horizontal directions is the most negative.
  double deepestBandDeviation = 0;
  double deepestBandFrequency = 0;
  std::vector<double> bandMeanDeviation;  // per ThirdOctaveCentres() band, dB
  // Median over horizontal directions of |ITD - measured ITD| (LowFrequencyItd), seconds.
  double medianItdError = 0;
  // Mean over horizontal directions and the bands up to 4 kHz of |ILD - measured ILD|, dB.
  double lowIldError = 0;
  // Worst |ITD - measured ITD| over the measured directions at +60 degrees elevation, where a
  // high order overshoots first, seconds.
  double worstItdErrorAt60 = 0;
};

// Fills the rendered left and right impulse responses (at `rate`) of measured direction `d`.
using PairRenderer =
    std::function<void(int direction, std::vector<double>& left, std::vector<double>& right)>;

ListeningFigures MeasureListeningFigures(const MeasuredSet& measured, double rate,
                                         const PairRenderer& render, double removedGainDb = 0);

}  // namespace sofa2hrtf

#endif
