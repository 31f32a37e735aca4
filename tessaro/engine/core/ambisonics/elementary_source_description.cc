/*
 * Spreads a mono signal over a set of channels with one gain each, splitting every call into a
 * fading part and a steady part. SetGains loads the fader and marks the plain copy of the gains as
 * stale. Mul and MulAdd first let ApplyRamp run the fader over what remains of a fade, then pass
 * the remaining samples to steady_gains::Spread with the gains from HeldGains. Fader and copy are
 * allocated and freed together, so a null gains_ means there are no channels.
 */
#include "ambisonics/elementary_source_description.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "ambisonics/steady_gain_kernels.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

void Silence(float* const* channels, int count, int offset, int frames) {
  for (int c = 0; c < count; ++c) {
    for (int i = 0; i < frames; ++i) channels[c][offset + i] = 0.0f;
  }
}

}  // namespace

int ElementarySourceDescription::Create(ElementarySourceDescription*& description, int frameLength,
                                        int channels, Attenuation* attenuation) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  description =
      new (std::nothrow) ElementarySourceDescription(frameLength, channels, attenuation, result);
  if (description == nullptr) return kResultOutOfMemory;
  // The local result outlives the object, so the error code survives the deletion.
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
  // A virtual call made during construction runs this class's version, so an override of Init in a
  // derived class takes no part here.
  result = Init(frameLength, channels, attenuation);
  // Init has already set a numeric position when the allocation fails; Cleanup turns it back to
  // NaN so that IsInitialized reports false.
  if (result != 0) Cleanup();
}

ElementarySourceDescription::~ElementarySourceDescription() { FreeEncodingGains(); }

void ElementarySourceDescription::StartUnitialized() {
  azimuth_ = elevation_ = distance_ = std::numeric_limits<float>::quiet_NaN();
  gains_ = nullptr;
  heldGains_ = nullptr;
  heldGainsCurrent_ = false;
  rampLeft_ = 0;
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
  heldGains_ = static_cast<float*>(hx_malloc(sizeof(float) * channels));
  if (heldGains_ == nullptr) return kResultOutOfMemory;
  const int result = MultiChannelTimedFader::Create(gains_, channels, kGainRampLength);
  // Both buffers or neither: the copy is released when the fader fails, and channelCount_, still 0
  // from the free above, is raised only once both exist.
  if (result != 0) {
    hx_free(heldGains_);
    heldGains_ = nullptr;
    return result;
  }
  channelCount_ = channels;
  return 0;
}

void ElementarySourceDescription::FreeEncodingGains() {
  MultiChannelTimedFader::Destroy(gains_);
  hx_free(heldGains_);
  heldGains_ = nullptr;
  heldGainsCurrent_ = false;
  rampLeft_ = 0;
  channelCount_ = 0;
}

// Call it only when no fade is pending: a copy taken midway would be marked current and keep
// intermediate gains until the next SetGains.
const float* ElementarySourceDescription::HeldGains() {
  if (!heldGainsCurrent_) {
    for (int c = 0; c < channelCount_; ++c) heldGains_[c] = gains_->GainAt(c);
    heldGainsCurrent_ = true;
  }
  return heldGains_;
}

void ElementarySourceDescription::SetGains(const float* gains, float factor, bool fade) {
  if (gains_ == nullptr) return;
  gains_->SetGains(gains, factor, fade);
  heldGainsCurrent_ = false;
  // A jump leaves nothing to count down; if the fader still reports itself pending, ApplyRamp
  // hands it the whole call.
  rampLeft_ = fade ? gains_->RampLength() : 0;
}

int ElementarySourceDescription::ApplyRamp(const float* input, float* const* channels, int count,
                                           int offset, int frames, bool add) {
  if (!gains_->IsPending()) return 0;
  // With 100 samples left, a 64-sample call takes ramp = 64 and leaves 36; the next takes 36 and,
  // once the fader is done, leaves 28 samples to the steady path.
  const int ramp = rampLeft_ > 0 ? std::min(rampLeft_, frames) : frames;
  if (add) {
    gains_->MulAdd(input, channels, count, offset, ramp);
  } else {
    gains_->Mul(input, channels, count, offset, ramp);
  }
  rampLeft_ = std::max(0, rampLeft_ - ramp);
  if (ramp == frames || !gains_->IsPending()) return ramp;
  // The ramp did not end where it was expected to: the fader takes the rest of the call too.
  if (add) {
    gains_->MulAdd(input, channels, count, offset + ramp, frames - ramp);
  } else {
    gains_->Mul(input, channels, count, offset + ramp, frames - ramp);
  }
  return frames;
}

void ElementarySourceDescription::Mul(const float* input, float* const* channels, int count,
                                      int offset, int frames) {
  if (gains_ == nullptr) {
    Silence(channels, count, offset, frames);
    return;
  }
  if (frames <= 0) return;
  const int ramped = ApplyRamp(input, channels, count, offset, frames, false);
  if (ramped == frames) return;
  offset += ramped;
  frames -= ramped;
  // A count above channelCount_ would read past the held gains, and a negative one would make the
  // Silence call below start before the array.
  count = std::max(0, std::min(count, channelCount_));
  steady_gains::Spread(input, HeldGains(), channels, count, offset, frames, false);
  Silence(channels + count, channelCount_ - count, offset, frames);
}

void ElementarySourceDescription::MulAdd(const float* input, float* const* channels, int count,
                                         int offset, int frames) {
  if (gains_ == nullptr || frames <= 0) return;
  const int ramped = ApplyRamp(input, channels, count, offset, frames, true);
  if (ramped == frames) return;
  count = std::max(0, std::min(count, channelCount_));
  steady_gains::Spread(input, HeldGains(), channels, count, offset + ramped, frames - ramped, true);
}

bool ElementarySourceDescription::IsInitialized() const {
  return !std::isnan(azimuth_) && !std::isnan(elevation_) && !std::isnan(distance_);
}

}  // namespace tessaro
