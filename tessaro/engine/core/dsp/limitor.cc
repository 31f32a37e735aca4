/*
 * Limits a stereo signal with a single gain computed from the louder channel, so both are scaled
 * alike. A peak cuts the gain within the same sample; otherwise the gain drifts down or up in
 * small steps, between a minimum that cuts can only lower and a fixed maximum. Gain and minimum
 * persist between calls, so a stream can be split into blocks of any size.
 */
#include "dsp/limitor.h"

#include <cmath>

#include "hx_memory.h"

namespace tessaro {

void* Limitor::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void Limitor::operator delete(void* block) noexcept { hx_free(block); }

int Limitor::Create(Limitor*& limitor, float threshold, int channels, int samplingRate,
                    float initialGain) {
  limitor = new (std::nothrow) Limitor(threshold, channels, samplingRate, initialGain);
  return limitor != nullptr ? 0 : 1;
}

void Limitor::Destroy(Limitor*& limitor) {
  delete limitor;
  limitor = nullptr;
}

// An initial gain of 0.5 gives the range 0.5 to 1, and one of 2 gives 1 to 2.
Limitor::Limitor(float threshold, int channels, int samplingRate, float initialGain)
    : threshold_(threshold),
      channels_(channels),
      samplingRate_(samplingRate),
      maximumGain_(initialGain > 1.0f ? initialGain : 1.0f),
      gain_(initialGain),
      minimumGain_(initialGain < 1.0f ? initialGain : 1.0f) {}

Limitor::~Limitor() = default;

void Limitor::Enable(bool enable) { enabled_ = enable; }

void Limitor::SetGainSpeed(float speed) { gainSpeed_ = speed; }

void Limitor::SetAttenuationSpeed(float speed) { attenuationSpeed_ = speed; }

void Limitor::SetLevelSecurityLimitDB(float db) { levelSecurityLimit_ = powf(10.0f, db / 20.0f); }

void Limitor::SetLevelSecurityLimitPercent(float percent) {
  levelSecurityLimit_ = percent / 100.0f;
}

namespace {

// The gain rules alone can let a sample out just above the threshold: rounding of the cut gain,
// and a security limit of 1 or more, which lets the gain rise while the output is already at the
// threshold. The clamp only touches samples beyond the threshold.
inline float Bound(float sample, float threshold) {
  if (sample > threshold) return threshold;
  if (sample < -threshold) return -threshold;
  return sample;
}

}  // namespace

void Limitor::processStereo(float** in, float** out, int count) {
  if (count <= 0) return;
  if (!enabled_) {
    if (out == in) return;
    for (int c = 0; c < 2; ++c) {
      if (out[c] == in[c]) continue;
      for (int i = 0; i < count; ++i) out[c][i] = in[c][i];
    }
    return;
  }
  const float rate = static_cast<float>(samplingRate_);
  const float lower_level = threshold_ * levelSecurityLimit_;
  float gain = gain_;
  float minimum_gain = minimumGain_;
  for (int i = 0; i < count; ++i) {
    const float left = in[0][i];
    const float right = in[1][i];
    const float peak = std::fabs(left) > std::fabs(right) ? std::fabs(left) : std::fabs(right);
    const float predicted = peak * gain;
    if (predicted > threshold_) {
      // Equals threshold / peak: threshold 1, gain 1 and peak 2 give 0.5, which also becomes the
      // floor if it is the lowest so far.
      gain = (gain * threshold_) / predicted;
      if (minimum_gain > gain) minimum_gain = gain;
    }
    // Compares the level from before the cut, so with a security limit of at most 1 a sample that
    // was just cut also takes the downward step; the floor undoes that step when the cut set a new
    // minimum.
    if (predicted > lower_level) {
      gain = gain - attenuationSpeed_ / rate;
      if (minimum_gain > gain) gain = minimum_gain;
    } else {
      // Quiet input, silence included, raises the gain until it reaches the maximum.
      gain = gain + gainSpeed_ / rate;
      if (gain > maximumGain_) gain = maximumGain_;
    }
    out[0][i] = Bound(gain * left, threshold_);
    out[1][i] = Bound(right * gain, threshold_);
  }
  gain_ = gain;
  minimumGain_ = minimum_gain;
}

void Limitor::processStereo_I(float** inOut, int count) { processStereo(inOut, inOut, count); }

}  // namespace tessaro
