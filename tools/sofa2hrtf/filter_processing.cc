/*
 * Resampling goes through soxr in a single one-shot call, while trimming works in place and
 * reports its cost in energy; neither keeps state between calls.
 */
#include "filter_processing.h"

#include <soxr.h>

#include <cmath>

namespace sofa2hrtf {

std::vector<double> Resample(const double* input, int length, double fromRate, double toRate) {
  if (fromRate == toRate) return std::vector<double>(input, input + length);
  // Rounded up so that a fractional last sample still has a place: 512 taps from 48000 to 44100 Hz
  // come to 470.4, hence 471.
  const size_t outLength = static_cast<size_t>(std::ceil(length * toRate / fromRate));
  std::vector<double> output(outLength, 0.0);
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
  size_t done = 0;
  soxr_oneshot(fromRate, toRate, 1, input, static_cast<size_t>(length), nullptr, output.data(),
               outLength, &done, &io, &quality, nullptr);
  return output;
}

double TrimWithFade(std::vector<double>& filter, int length, int fadeLength) {
  double before = 0;
  for (double v : filter) before += v * v;
  filter.resize(static_cast<size_t>(length), 0.0);
  const int fade = std::min(fadeLength, length);
  for (int i = 0; i < fade; ++i) {
    // The phase stays strictly between 0 and pi, so no faded tap is left at full gain or zeroed:
    // three taps get about 0.85, 0.5 and 0.15.
    const double phase = M_PI * (i + 1) / (fade + 1);
    filter[static_cast<size_t>(length - fade + i)] *= 0.5 * (1.0 + std::cos(phase));
  }
  double after = 0;
  for (double v : filter) after += v * v;
  return before > 0 ? (before - after) / before : 0.0;
}

}  // namespace sofa2hrtf
