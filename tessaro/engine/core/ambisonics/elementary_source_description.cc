#include "ambisonics/elementary_source_description.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "ambisonics/steady_gain_kernels.h"

namespace {

void Silence(float* const* channels, int count, int offset, int frames) {
  for (int c = 0; c < count; ++c) {
    for (int i = 0; i < frames; ++i) channels[c][offset + i] = 0.0f;
  }
}

// Gains of the first `count` channels taken in slices, so that any channel count fits the stack.
constexpr int kGainSlice = 64;

// With no fade pending the fader applies each channel's held gain over the whole call; the
// steady kernel does the same multiply-adds in wider lanes.
void SpreadSteadyGains(const MultiChannelTimedFader& fader, const float* input,
                       float* const* channels, int count, int offset, int frames, bool add) {
  float gains[kGainSlice];
  for (int first = 0; first < count; first += kGainSlice) {
    const int slice = std::min(kGainSlice, count - first);
    for (int c = 0; c < slice; ++c) gains[c] = fader.GainAt(first + c);
    steady_gains::Spread(input, gains, channels + first, slice, offset, frames, add);
  }
}

}  // namespace

int ElementarySourceDescription::Create(ElementarySourceDescription*& description, int frameLength,
                                        int channels, Attenuation* attenuation) {
  INTERNAL_RESULT result = 1;
  description =
      new (std::nothrow) ElementarySourceDescription(frameLength, channels, attenuation, result);
  if (description == nullptr) return 1;
  if (result != 0) Destroy(description);
  return result;
}

void ElementarySourceDescription::Destroy(ElementarySourceDescription*& description) {
  delete description;
  description = nullptr;
}

ElementarySourceDescription::ElementarySourceDescription(int frameLength, int channels,
                                                         Attenuation* attenuation,
                                                         INTERNAL_RESULT& result) {
  StartUnitialized();
  result = Init(frameLength, channels, attenuation);
  if (result != 0) Cleanup();
}

ElementarySourceDescription::~ElementarySourceDescription() { FreeEncodingGains(); }

void ElementarySourceDescription::StartUnitialized() {
  azimuth_ = elevation_ = distance_ = std::numeric_limits<float>::quiet_NaN();
  gains_ = nullptr;
  channelCount_ = 0;
}

int ElementarySourceDescription::Init(int frameLength, int channels, Attenuation* attenuation) {
  FreeEncodingGains();
  azimuth_ = 0.0f;
  elevation_ = 0.0f;
  distance_ = 1.0f;
  frameLength_ = frameLength;
  attenuation_ = attenuation;
  return AllocateEncodingGains(channels);
}

void ElementarySourceDescription::Cleanup() {
  FreeEncodingGains();
  azimuth_ = elevation_ = distance_ = std::numeric_limits<float>::quiet_NaN();
}

int ElementarySourceDescription::SetFrameLength(int frameLength) {
  frameLength_ = frameLength;
  return 0;
}

void ElementarySourceDescription::SetPosition(float azimuth, float elevation, float distance) {
  azimuth_ = azimuth;
  elevation_ = elevation;
  distance_ = distance;
}

int ElementarySourceDescription::AllocateEncodingGains(int channels) {
  FreeEncodingGains();
  if (channels < 1) return 0;
  const int result = MultiChannelTimedFader::Create(gains_, channels, kGainRampLength);
  if (result == 0) channelCount_ = channels;
  return result;
}

void ElementarySourceDescription::FreeEncodingGains() {
  MultiChannelTimedFader::Destroy(gains_);
  channelCount_ = 0;
}

void ElementarySourceDescription::SetGains(const float* gains, float factor, bool fade) {
  if (gains_ != nullptr) gains_->SetGains(gains, factor, fade);
}

void ElementarySourceDescription::Mul(const float* input, float* const* channels, int count,
                                      int offset, int frames) {
  if (gains_ == nullptr) {
    Silence(channels, count, offset, frames);
    return;
  }
  if (gains_->IsPending() || frames <= 0) {
    gains_->Mul(input, channels, count, offset, frames);
    return;
  }
  count = std::max(0, std::min(count, channelCount_));
  SpreadSteadyGains(*gains_, input, channels, count, offset, frames, false);
  Silence(channels + count, channelCount_ - count, offset, frames);
}

void ElementarySourceDescription::MulAdd(const float* input, float* const* channels, int count,
                                         int offset, int frames) {
  if (gains_ == nullptr) return;
  if (gains_->IsPending() || frames <= 0) {
    gains_->MulAdd(input, channels, count, offset, frames);
    return;
  }
  count = std::max(0, std::min(count, channelCount_));
  SpreadSteadyGains(*gains_, input, channels, count, offset, frames, true);
}

bool ElementarySourceDescription::IsInitialized() const {
  return !std::isnan(azimuth_) && !std::isnan(elevation_) && !std::isnan(distance_);
}
