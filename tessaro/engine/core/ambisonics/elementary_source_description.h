// One encoded point: a direction, a distance and the per-channel gains that carry it into an
// ambisonic stream. The gains glide to each new value over 100 samples.
//
// Owned by an AmbisonicEncoder (which creates, moves and destroys it); the attenuation model is
// the source's and is only borrowed. Not thread-safe: the owner serialises calls.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_ELEMENTARY_SOURCE_DESCRIPTION_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_ELEMENTARY_SOURCE_DESCRIPTION_H_

#include "dsp/attenuation.h"
#include "dsp/timed_fader.h"
#include "engine_result.h"

namespace tessaro {

class ElementarySourceDescription {
 public:
  static constexpr int kGainRampLength = 100;

  // New description at azimuth 0, elevation 0, distance 1, with all `channels` gains at 1 (no
  // gains at all for channels < 1). Returns 0, or 1 with `description` nulled when the gains
  // cannot be allocated.
  static int Create(ElementarySourceDescription*& description, int frameLength, int channels,
                    Attenuation* attenuation);
  // Deletes and nulls the pointer; a null pointer does nothing.
  static void Destroy(ElementarySourceDescription*& description);

  ElementarySourceDescription(int frameLength, int channels, Attenuation* attenuation,
                              INTERNAL_RESULT& result);
  virtual ~ElementarySourceDescription();

  // Position unset (NaN), no gains, nothing freed.
  virtual void StartUnitialized();
  // Fields as at creation; returns the gains' allocation result.
  virtual int Init(int frameLength, int channels, Attenuation* attenuation);
  // Frees the gains; the position becomes unset.
  virtual void Cleanup();
  // Returns 0.
  virtual int SetFrameLength(int frameLength);
  // Radians, radians, metres.
  virtual void SetPosition(float azimuth, float elevation, float distance);

  int AllocateEncodingGains(int channels);
  void FreeEncodingGains();

  // Targets gains[c] * factor, ramped over the next 100 samples when `fade` is set.
  void SetGains(const float* gains, float factor, bool fade);
  // channels[c][offset + i] (=|+=) gain_c * input[offset + i] for c < count; `Mul` zeroes the
  // description's channels from count on. Without gains, `Mul` writes silence and `MulAdd`
  // nothing.
  void Mul(const float* input, float* const* channels, int count, int offset, int frames);
  void MulAdd(const float* input, float* const* channels, int count, int offset, int frames);

  // Azimuth, elevation and distance are all numbers.
  bool IsInitialized() const;

  float GetAzimuth() const { return azimuth_; }
  float GetElevation() const { return elevation_; }
  float GetDistance() const { return distance_; }
  int GetFrameLength() const { return frameLength_; }
  int GetChannelCount() const { return channelCount_; }
  Attenuation* GetAttenuation() const { return attenuation_; }
  // The gains, or null without channels.
  const MultiChannelTimedFader* GetGains() const { return gains_; }

 private:
  // The fader's gains while no fade is pending, copied once after each change so that the
  // steady path reads them straight from memory.
  const float* HeldGains();
  // While a fade is pending, lets the fader apply what is left of its ramp from `offset` on and
  // returns the samples it covered (0 without a fade, `frames` when nothing is left to do).
  int ApplyRamp(const float* input, float* const* channels, int count, int offset, int frames,
                bool add);

  float azimuth_;
  float elevation_;
  float distance_;
  int frameLength_ = 0;
  Attenuation* attenuation_ = nullptr;
  int channelCount_ = 0;
  MultiChannelTimedFader* gains_ = nullptr;
  float* heldGains_ = nullptr;
  bool heldGainsCurrent_ = false;
  // Samples of the last faded change that the fader still has to apply.
  int rampLeft_ = 0;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_ELEMENTARY_SOURCE_DESCRIPTION_H_
