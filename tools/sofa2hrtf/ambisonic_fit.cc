#include "ambisonic_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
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

// Weight of the fit's own phase in the target: 0 below the crossover band, 1 above it, a raised
// cosine across it.
double OwnPhaseWeight(double frequency, double start, double end) {
  if (frequency <= start) return 0.0;
  if (frequency >= end) return 1.0;
  const double x = std::log(frequency / start) / std::log(end / start);
  return 0.5 * (1.0 - std::cos(M_PI * x));
}

}  // namespace

double AliasingFrequency(const FitOptions& options) {
  return options.order * options.speedOfSound / (2.0 * M_PI * options.headRadius);
}

double MagnitudeFitFrequency(const FitOptions& options) {
  return std::clamp(AliasingFrequency(options), options.lowestMagnitudeFitFrequency,
                    options.highestMagnitudeFitFrequency);
}

double CrossoverStartFrequency(const FitOptions& options) {
  return std::min(options.crossoverStartFrequency, MagnitudeFitFrequency(options));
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
  // The fit's own phase is first the previous bin's. Alone that freezes the phase, which centres
  // the high band on t = 0 and wraps half of it to the end of the filter; advancing the phase by
  // the measured set's bulk delay keeps the high band causal, where the measured responses have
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
  // The target at bin b: the measured magnitude with a phase turned from the measured one to
  // `ownPhase` by the weight of the latter. Turning the unit phasor keeps the measured magnitude.
  Eigen::VectorXcd target(directions);
  auto setTarget = [&](int b, double weight, const Eigen::VectorXcd& ownPhase) {
    for (int d = 0; d < directions; ++d) {
      const Complex h = measured(d, b);
      const double magnitude = std::abs(h);
      const Complex measuredPhase = magnitude > 0 ? h / magnitude : Complex(1.0);
      const Complex phase = (1.0 - weight) * measuredPhase + weight * ownPhase(d);
      target(d) = magnitude * (std::abs(phase) > 0 ? phase / std::abs(phase) : ownPhase(d));
    }
  };
  auto unitPhases = [](const Eigen::VectorXcd& values) {
    Eigen::VectorXcd phases(values.size());
    for (Eigen::Index d = 0; d < values.size(); ++d) {
      const double magnitude = std::abs(values(d));
      phases(d) = magnitude > 0 ? values(d) / magnitude : Complex(1.0);
    }
    return phases;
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
    const double weight = OwnPhaseWeight(b * binWidth, crossoverStart, crossoverEnd);
    setTarget(b, weight, unitPhases(yComplex * filters.col(b - 1)) * delayStep);
    filters.col(b) = bandProjection * target;
    for (int i = 0; weight < 1.0 && i < options.crossoverIterations; ++i) {
      setTarget(b, weight, unitPhases(yComplex * filters.col(b)));
      filters.col(b) = bandProjection * target;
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
