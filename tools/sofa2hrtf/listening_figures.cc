/*
 * Scores a renderer against the measured pairs by walking the measured directions and asking the
 * callback for the matching rendered pair. Horizontal directions feed the band, level, interaural
 * level and median delay figures; those at +60 degrees feed only the worst delay error. Band
 * energies come from a zero-padded FFT scaled per hertz, so the two sides may run at different
 * rates. Sums gather in the result itself and turn into means only after the loop.
 */
#include "listening_figures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <unsupported/Eigen/FFT>

#include "quality_metrics.h"

namespace sofa2hrtf {
namespace {

constexpr double kLowIldTop = 4000.0;  // Hz
// About 0.06 degrees of slack for rounding in the stored angles; the +60 degree test uses it too.
constexpr double kHorizontal = 1e-3;   // radians
constexpr double kSixtyDegrees = 60.0 * M_PI / 180.0;

double Decibels(double ratio) { return 10.0 * std::log10(ratio); }

struct PairBands {
  std::vector<double> left, right;
};

PairBands Bands(const std::vector<double>& left, const std::vector<double>& right, double rate) {
  return {ThirdOctaveEnergies(left, rate), ThirdOctaveEnergies(right, rate)};
}

// Takes a copy because nth_element reorders its input. An even count yields the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + middle, values.end());
  return values[middle];
}

}  // namespace

// Must stay in ascending order, since the level-difference loop stops at the first centre above
// its limit.
const std::vector<double>& ThirdOctaveCentres() {
  static const std::vector<double> centres = {200,  250,  315,  400,   500,   630,  800,
                                              1000, 1250, 1600, 2000,  2500,  3150, 4000,
                                              5000, 6300, 8000, 10000, 12500, 16000};
  return centres;
}

std::vector<double> ThirdOctaveEnergies(const std::vector<double>& response, double rate) {
  // Padding narrows the bins for the lowest bands: 8192 points at 48000 Hz give 5.9 Hz bins, about
  // eight across the 200 Hz band.
  size_t size = 8192;
  while (size < 2 * response.size()) size *= 2;
  std::vector<double> padded(size, 0.0);
  std::copy(response.begin(), response.end(), padded.begin());
  Eigen::FFT<double> fft;
  fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
  std::vector<std::complex<double>> spectrum;
  fft.fwd(spectrum, padded);
  // Energy per hertz, so that a response and its copy at another rate (same spectrum) give the
  // same band energies. Each bin stands for the width around it, and a bin across a band edge
  // counts with the part inside the band.
  const double binWidth = rate / size;
  // Half a band as a ratio, about 1.122, so the 1000 Hz band runs from roughly 891 to 1122 Hz.
  const double edge = std::pow(10.0, 0.05);
  std::vector<double> energies;
  for (double centre : ThirdOctaveCentres()) {
    const double low = centre / edge, high = centre * edge;
    const size_t first = static_cast<size_t>(std::floor(low / binWidth));
    // The extra bin catches one that straddles the upper edge, and the clamp keeps the index
    // inside the half spectrum.
    const size_t last = std::min(spectrum.size() - 1, static_cast<size_t>(high / binWidth) + 1);
    double energy = 0;
    for (size_t k = first; k <= last; ++k) {
      const double inside =
          std::min(high, (k + 0.5) * binWidth) - std::max(low, (k - 0.5) * binWidth);
      if (inside > 0) energy += std::norm(spectrum[k]) * inside;
    }
    energies.push_back(energy);
  }
  return energies;
}

ListeningFigures MeasureListeningFigures(const MeasuredSet& measured, double rate,
                                         const PairRenderer& render, double removedGainDb) {
  const std::vector<double>& centres = ThirdOctaveCentres();
  const size_t bands = centres.size();
  ListeningFigures figures;
  figures.bandMeanDeviation.assign(bands, 0.0);
  double renderedEnergy = 0, measuredEnergy = 0;
  std::vector<double> itdErrors;
  int ildTerms = 0;
  std::vector<double> left, right;
  for (int d = 0; d < measured.count(); ++d) {
    const double elevation = measured.directions[d].elevation;
    const bool horizontal = std::fabs(elevation) < kHorizontal;
    const bool atSixty = std::fabs(elevation - kSixtyDegrees) < kHorizontal;
    if (!horizontal && !atSixty) continue;
    const std::vector<double> measuredLeft(measured.Left(d), measured.Left(d) + measured.taps);
    const std::vector<double> measuredRight(measured.Right(d), measured.Right(d) + measured.taps);
    // The two buffers are reused from one direction to the next, so the callback has to replace
    // their contents.
    render(d, left, right);
    const double itdError =
        std::fabs(LowFrequencyItd(left, right, rate) -
                  LowFrequencyItd(measuredLeft, measuredRight, measured.samplingRate));
    if (atSixty) {
      figures.worstItdErrorAt60 = std::max(figures.worstItdErrorAt60, itdError);
      continue;
    }
    itdErrors.push_back(itdError);
    const PairBands got = Bands(left, right, rate);
    const PairBands want = Bands(measuredLeft, measuredRight, measured.samplingRate);
    for (int ear = 0; ear < 2; ++ear) {
      const std::vector<double>& g = ear == 0 ? got.left : got.right;
      const std::vector<double>& w = ear == 0 ? want.left : want.right;
      double absolute = 0;
      for (size_t b = 0; b < bands; ++b) {
        // Twice the measured energy is +3.01 dB before the common gain comes off.
        const double deviation = Decibels(g[b] / w[b]) - removedGainDb;
        absolute += std::fabs(deviation);
        figures.bandMeanDeviation[b] += deviation;
        renderedEnergy += g[b];
        measuredEnergy += w[b];
      }
      figures.spectralDistance += absolute / bands;
    }
    for (size_t b = 0; b < bands && centres[b] <= kLowIldTop; ++b) {
      // The removed gain is not subtracted here: being common to both ears, it cancels in the left
      // to right ratio.
      figures.lowIldError +=
          std::fabs(Decibels(got.left[b] / got.right[b]) - Decibels(want.left[b] / want.right[b]));
      ++ildTerms;
    }
  }
  const double pairs = static_cast<double>(itdErrors.size());
  // Without horizontal directions there is nothing to average, and returning here avoids dividing
  // by zero; the +60 degree figure is kept.
  if (pairs == 0) return figures;
  figures.level = Decibels(renderedEnergy / measuredEnergy) - removedGainDb;
  // Each horizontal direction added one band average per ear, hence twice the pair count.
  figures.spectralDistance /= 2 * pairs;
  figures.lowIldError /= ildTerms;
  figures.medianItdError = Median(itdErrors);
  // Starting from infinity lets a band be picked even when every mean deviation is positive.
  figures.deepestBandDeviation = INFINITY;
  for (size_t b = 0; b < bands; ++b) {
    figures.bandMeanDeviation[b] /= 2 * pairs;
    if (figures.bandMeanDeviation[b] < figures.deepestBandDeviation) {
      figures.deepestBandDeviation = figures.bandMeanDeviation[b];
      figures.deepestBandFrequency = centres[b];
    }
  }
  return figures;
}

}  // namespace sofa2hrtf
