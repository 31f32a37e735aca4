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

}  // namespace

double AliasingFrequency(const FitOptions& options) {
  return options.order * options.speedOfSound / (2.0 * M_PI * options.headRadius);
}

double MagnitudeFitFrequency(const FitOptions& options) {
  return std::max(AliasingFrequency(options), 1500.0);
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
  const int firstMagnitudeBin =
      options.magnitudeLeastSquares
          ? std::max(1, static_cast<int>(std::ceil(MagnitudeFitFrequency(options) / binWidth)))
          : bins;
  const Eigen::MatrixXcd yComplex = y.cast<Complex>();
  // Magnitude least squares keeps the previous bin's phase. Alone that freezes the phase, which
  // centres the high band on t = 0 and wraps half of it to the end of the filter; advancing the
  // phase by the measured set's bulk delay keeps the high band causal, where the measured
  // responses have their energy.
  const Complex delayStep = std::polar(1.0, -2.0 * M_PI * BulkDelay(set, leftEar) / fftSize);
  Eigen::MatrixXcd filters(channels, bins);
  const int linearBins = std::min(firstMagnitudeBin, bins);
  filters.leftCols(linearBins) = projection * measured.leftCols(linearBins);
  for (int b = linearBins; b < bins; ++b) {
    const Eigen::VectorXcd previous = yComplex * filters.col(b - 1);
    Eigen::VectorXcd target(directions);
    for (int d = 0; d < directions; ++d) {
      target(d) = std::abs(measured(d, b)) * std::polar(1.0, std::arg(previous(d))) * delayStep;
    }
    filters.col(b) = projection * target;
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
