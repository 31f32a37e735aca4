/*
 * Rebuilds ear responses from harmonic-domain filters and compares pairs of responses by level,
 * delay and waveform. Reconstruct supplies a response for one direction. The other functions take
 * plain sample vectors, so they apply equally to reconstructed and measured pairs. Both lag
 * functions count a later right ear as positive.
 */
#include "quality_metrics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <unsupported/Eigen/FFT>

#include "spherical_harmonics.h"

namespace sofa2hrtf {

std::vector<double> Reconstruct(const FilterBank& bank, double azimuth, double elevation,
                                bool mirrored) {
  std::vector<double> y = EvaluateHarmonics(bank.order, azimuth, elevation);
  // Flipping the sine-type terms equals evaluating at the negated azimuth, which turns the left
  // ear's bank into the right ear's response.
  if (mirrored) {
    const std::vector<double> signs = MirrorSigns(bank.order);
    for (size_t c = 0; c < y.size(); ++c) y[c] *= signs[c];
  }
  std::vector<double> out(bank.taps, 0.0);
  for (int c = 0; c < ChannelCount(bank.order); ++c) {
    for (int t = 0; t < bank.taps; ++t) out[t] += y[c] * bank.Tap(c, t);
  }
  return out;
}

// Both ears need some energy: a silent right ear alone gives infinity, and two silent ears give
// NaN.
double BroadbandIld(const std::vector<double>& left, const std::vector<double>& right) {
  double el = 0, er = 0;
  for (double v : left) el += v * v;
  for (double v : right) er += v * v;
  return 10.0 * std::log10(el / er);
}

double LowFrequencyItd(const std::vector<double>& left, const std::vector<double>& right,
                       double rate, double cutoff) {
  using Complex = std::complex<double>;
  const size_t longest = std::max(left.size(), right.size());
  // Zero padding to at least four times the longer response keeps the circular correlation from
  // wrapping into the searched lags; 256 taps give a size of 1024.
  size_t size = 1;
  while (size < 4 * longest) size *= 2;
  Eigen::FFT<double> fft;
  fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
  std::vector<double> l(size, 0.0), r(size, 0.0);
  std::copy(left.begin(), left.end(), l.begin());
  std::copy(right.begin(), right.end(), r.begin());
  std::vector<Complex> sl, sr;
  fft.fwd(sl, l);
  fft.fwd(sr, r);
  std::vector<Complex> cross(sl.size());
  for (size_t b = 0; b < sl.size(); ++b) {
    const double frequency = b * rate / size;
    // A raised-cosine roll-off from cutoff / 2 to cutoff avoids ringing in the correlation.
    double weight = 1.0;
    if (frequency >= cutoff) {
      weight = 0.0;
    } else if (frequency > cutoff / 2) {
      // With a cutoff of 1500 Hz the weight is 1 at 750 Hz, 0.5 at 1125 Hz and 0 from 1500 Hz.
      weight = 0.5 * (1.0 + std::cos(M_PI * (frequency - cutoff / 2) / (cutoff / 2)));
    }
    // Conjugating the left spectrum puts the peak at a positive lag when the right ear is later.
    cross[b] = sr[b] * std::conj(sl[b]) * weight;
  }
  std::vector<double> correlation;
  fft.inv(correlation, cross, size);
  const int range = static_cast<int>(std::ceil(0.001 * rate));
  // Negative lags sit at the end of the circular result: lag -1 reads index size - 1.
  auto at = [&](int lag) { return correlation[(lag + static_cast<long>(size)) % size]; };
  int best = 0;
  for (int lag = -range; lag <= range; ++lag) {
    if (at(lag) > at(best)) best = lag;
  }
  const double a = at(best - 1), b = at(best), c = at(best + 1);
  const double denominator = a - 2 * b + c;
  // Vertex of the parabola through the three points: values 1, 3, 2 give 0.5 * (1 - 2) / (1 - 6 +
  // 2), about +0.17 samples. A flat top, as from silence, gives no offset.
  const double offset = denominator != 0 ? 0.5 * (a - c) / denominator : 0.0;
  return (best + offset) / rate;
}

int BroadbandLag(const std::vector<double>& left, const std::vector<double>& right, int range) {
  int best = 0;
  double bestValue = -INFINITY;
  for (int lag = -range; lag <= range; ++lag) {
    double sum = 0;
    for (size_t i = 0; i < left.size(); ++i) {
      const long j = static_cast<long>(i) + lag;
      if (j >= 0 && j < static_cast<long>(right.size())) sum += left[i] * right[j];
    }
    // The strict comparison keeps the lowest lag when sums tie.
    if (sum > bestValue) {
      bestValue = sum;
      best = lag;
    }
  }
  return best;
}

// The second argument is the reference that scales the error, so swapping the arguments changes
// the result. A silent first argument scores 1; a silent reference yields the unscaled norm of the
// difference.
double NormalisedError(const std::vector<double>& a, const std::vector<double>& b, int length) {
  double difference = 0, energy = 0;
  for (int t = 0; t < length; ++t) {
    const double va = t < static_cast<int>(a.size()) ? a[t] : 0.0;
    const double vb = t < static_cast<int>(b.size()) ? b[t] : 0.0;
    difference += (va - vb) * (va - vb);
    energy += vb * vb;
  }
  return energy > 0 ? std::sqrt(difference / energy) : std::sqrt(difference);
}

}  // namespace sofa2hrtf
