#include "ambisonic_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <unsupported/Eigen/FFT>

#include "spherical_harmonics.h"

namespace sofa2hrtf {

using Complex = std::complex<double>;

namespace {

// Median position of the responses' peaks, in samples: the bulk delay shared by all directions.
double BulkDelay(const MeasuredSet& set, bool leftEar) {
  std::vector<int> peaks(set.count());
  for (int d = 0; d < set.count(); ++d) {
    const double* ir = leftEar ? set.Left(d) : set.Right(d);
    int peak = 0;
    for (int t = 1; t < set.taps; ++t) {
      if (std::fabs(ir[t]) > std::fabs(ir[peak])) peak = t;
    }
    peaks[d] = peak;
  }
  std::nth_element(peaks.begin(), peaks.begin() + peaks.size() / 2, peaks.end());
  return peaks.empty() ? 0.0 : peaks[peaks.size() / 2];
}

// Weight of the carried phase in the target: 0 below the crossover band, 1 above it, a raised
// cosine across it.
double CarriedPhaseWeight(double frequency, double start, double end) {
  if (frequency <= start) return 0.0;
  if (frequency >= end) return 1.0;
  const double x = std::log(frequency / start) / std::log(end / start);
  return 0.5 * (1.0 - std::cos(M_PI * x));
}

// Mean of `values` over a third of an octave around each bin (at least the bin itself).
std::vector<double> ThirdOctaveSmoothed(const std::vector<double>& values) {
  std::vector<double> sums(values.size() + 1, 0.0);
  for (size_t b = 0; b < values.size(); ++b) sums[b + 1] = sums[b] + values[b];
  const double half = std::pow(2.0, 1.0 / 6.0);
  std::vector<double> out(values.size());
  for (size_t b = 0; b < values.size(); ++b) {
    const size_t low = static_cast<size_t>(std::floor(b / half));
    const size_t high = std::min(values.size() - 1, static_cast<size_t>(std::ceil(b * half)));
    out[b] = (sums[high + 1] - sums[low]) / (high + 1 - low);
  }
  return out;
}

}  // namespace

double AliasingFrequency(const FitOptions& options) {
  return options.order * options.speedOfSound / (2.0 * M_PI * options.headRadius);
}

double MagnitudeFitFrequency(const FitOptions& options) {
  return std::max(AliasingFrequency(options), options.magnitudeFitFrequency);
}

double CrossoverStartFrequency(const FitOptions& options) {
  return MagnitudeFitFrequency(options) * std::pow(2.0, -options.crossoverOctaves);
}

std::vector<double> DirectionWeights(const MeasuredSet& set) {
  constexpr double kSameRing = 1e-4;  // radians
  std::map<long, int> ringCounts;
  auto ringOf = [&](int d) { return std::lround(set.directions[d].elevation / kSameRing); };
  for (int d = 0; d < set.count(); ++d) ++ringCounts[ringOf(d)];
  std::vector<double> elevations;
  for (const auto& ring : ringCounts) elevations.push_back(ring.first * kSameRing);
  // Solid-angle fraction of each ring's band, sin(top) - sin(bottom) over 2.
  std::map<long, double> ringWeights;
  for (size_t r = 0; r < elevations.size(); ++r) {
    const double below =
        r > 0 ? elevations[r] - elevations[r - 1]
              : (r + 1 < elevations.size() ? elevations[r + 1] - elevations[r] : M_PI);
    const double above = r + 1 < elevations.size() ? elevations[r + 1] - elevations[r] : below;
    const double bottom = std::max(-M_PI / 2, elevations[r] - below / 2);
    const double top = std::min(M_PI / 2, elevations[r] + above / 2);
    const long key = std::lround(elevations[r] / kSameRing);
    ringWeights[key] = 0.5 * (std::sin(top) - std::sin(bottom)) / ringCounts[key];
  }
  std::vector<double> weights(set.count());
  for (int d = 0; d < set.count(); ++d) weights[d] = ringWeights[ringOf(d)];
  return weights;
}

std::vector<double> FitAmbisonicFilters(const MeasuredSet& set, bool leftEar,
                                        const FitOptions& options) {
  const int directions = set.count();
  const int channels = ChannelCount(options.order);
  const int fftSize = options.fftSize;
  const int bins = fftSize / 2 + 1;

  Eigen::MatrixXd y(directions, channels);
  for (int d = 0; d < directions; ++d) {
    const std::vector<double> harmonics =
        EvaluateHarmonics(options.order, set.directions[d].azimuth, set.directions[d].elevation);
    for (int c = 0; c < channels; ++c) y(d, c) = harmonics[c];
  }
  Eigen::MatrixXd normal = y.transpose() * y;
  const double lambda = options.regularisation * normal.trace() / channels;
  normal.diagonal().array() += lambda;
  const Eigen::MatrixXcd projection =
      normal.ldlt().solve(y.transpose()).cast<Complex>();  // channels x directions

  Eigen::FFT<double> fft;
  fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
  Eigen::MatrixXcd measured(directions, bins);
  std::vector<double> frame(fftSize, 0.0);
  std::vector<Complex> spectrum;
  for (int d = 0; d < directions; ++d) {
    const double* ir = leftEar ? set.Left(d) : set.Right(d);
    std::fill(frame.begin(), frame.end(), 0.0);
    std::copy(ir, ir + std::min(set.taps, fftSize), frame.begin());
    fft.fwd(spectrum, frame);
    for (int b = 0; b < bins; ++b) measured(d, b) = spectrum[b];
  }

  const double binWidth = set.samplingRate / fftSize;
  const double crossoverStart =
      options.magnitudeLeastSquares ? CrossoverStartFrequency(options) : set.samplingRate;
  const double crossoverEnd =
      options.magnitudeLeastSquares ? MagnitudeFitFrequency(options) : set.samplingRate;
  const int linearBins =
      std::clamp(static_cast<int>(std::floor(crossoverStart / binWidth)) + 1, 1, bins);
  const Eigen::MatrixXcd yComplex = y.cast<Complex>();
  // The carried phase is the previous bin's. Alone that freezes the phase, which centres the
  // high band on t = 0 and wraps half of it to the end of the filter; advancing the phase by the
  // measured set's bulk delay keeps the high band causal, where the measured responses have
  // their energy.
  const Complex delayStep = std::polar(1.0, -2.0 * M_PI * BulkDelay(set, leftEar) / fftSize);
  // Above the crossover start each third of an octave has its own projection, which weighs every
  // direction by a power of its inverse measured energy there: an unweighted fit spends itself on
  // the loud near ear and leaves the shadowed far ear's spectrum to chance.
  auto bandProjectionOf = [&](int firstBin, int endBin) {
    Eigen::VectorXd weight(directions);
    for (int d = 0; d < directions; ++d) {
      const double energy = measured.row(d).segment(firstBin, endBin - firstBin).cwiseAbs2().mean();
      weight(d) = energy > 0 ? std::pow(energy, -options.relativeWeighting) : 0.0;
    }
    weight /= std::max(weight.mean(), 1e-300);
    const Eigen::MatrixXd weightedY = weight.asDiagonal() * y;
    Eigen::MatrixXd weighted = y.transpose() * weightedY;
    weighted.diagonal().array() += options.regularisation * weighted.trace() / channels;
    return Eigen::MatrixXcd(weighted.ldlt().solve(weightedY.transpose()).cast<Complex>());
  };
  Eigen::MatrixXcd filters(channels, bins);
  filters.leftCols(linearBins) = projection * measured.leftCols(linearBins);
  const double bandStep = std::pow(2.0, 1.0 / 3.0);
  Eigen::MatrixXcd bandProjection;
  int bandEnd = linearBins;
  for (int b = linearBins; b < bins; ++b) {
    if (b >= bandEnd) {
      bandEnd = std::min(bins, std::max(b + 1, static_cast<int>(std::ceil(b * bandStep))));
      bandProjection = bandProjectionOf(b, bandEnd);
    }
    const double carried = CarriedPhaseWeight(b * binWidth, crossoverStart, crossoverEnd);
    const Eigen::VectorXcd previous = yComplex * filters.col(b - 1);
    Eigen::VectorXcd target(directions);
    for (int d = 0; d < directions; ++d) {
      const Complex h = measured(d, b);
      const double magnitude = std::abs(h);
      const Complex measuredPhase = magnitude > 0 ? h / magnitude : Complex(1.0);
      const Complex carriedPhase = std::polar(1.0, std::arg(previous(d))) * delayStep;
      // Turning the unit phasor keeps the target's magnitude the measured one in the band.
      const Complex phase = (1.0 - carried) * measuredPhase + carried * carriedPhase;
      target(d) = magnitude * (std::abs(phase) > 0 ? phase / std::abs(phase) : carriedPhase);
    }
    filters.col(b) = bandProjection * target;
  }

  if (options.diffuseFieldEqualisation) {
    const std::vector<double> weights = DirectionWeights(set);
    const Eigen::Map<const Eigen::VectorXd> w(weights.data(), directions);
    const Eigen::MatrixXcd fitted = yComplex * filters;
    std::vector<double> measuredEnergy(bins), fittedEnergy(bins);
    for (int b = 0; b < bins; ++b) {
      measuredEnergy[b] = w.dot(measured.col(b).cwiseAbs2());
      fittedEnergy[b] = w.dot(fitted.col(b).cwiseAbs2());
    }
    measuredEnergy = ThirdOctaveSmoothed(measuredEnergy);
    fittedEnergy = ThirdOctaveSmoothed(fittedEnergy);
    for (int b = 0; b < bins; ++b) {
      if (fittedEnergy[b] > 0) filters.col(b) *= std::sqrt(measuredEnergy[b] / fittedEnergy[b]);
    }
  }

  std::vector<double> out(static_cast<size_t>(channels) * fftSize);
  std::vector<double> time;
  for (int c = 0; c < channels; ++c) {
    spectrum.assign(bins, Complex());
    for (int b = 0; b < bins; ++b) spectrum[b] = filters(c, b);
    // A real filter has real DC and Nyquist terms.
    spectrum[0] = spectrum[0].real();
    spectrum[bins - 1] = spectrum[bins - 1].real();
    fft.inv(time, spectrum, fftSize);
    std::copy(time.begin(), time.end(), out.begin() + static_cast<size_t>(c) * fftSize);
  }
  return out;
}

}  // namespace sofa2hrtf
