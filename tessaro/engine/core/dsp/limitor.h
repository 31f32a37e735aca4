// Stereo peak limiter at the end of the binaural render. One gain, shared by both channels, is
// updated sample by sample: cut at once when a sample would exceed the threshold, lowered at the
// attenuation speed while the output stays above threshold x level security limit, and raised at
// the gain speed otherwise. No output sample ever exceeds the threshold in magnitude.
//
// Speeds are in gain units per second; the per-sample step is speed / sampling rate (Hz).
// Ownership: the channel arrays belong to the caller. Threads: none; the owner serialises calls.
// Processing allocates nothing and nothing fails.
#ifndef TESSARO_ENGINE_CORE_DSP_LIMITOR_H_
#define TESSARO_ENGINE_CORE_DSP_LIMITOR_H_

#include <cstddef>
#include <new>

namespace tessaro {

class Limitor {
 public:
  // Always 0, except 1 when the object cannot be allocated (the pointer is then null).
  static int Create(Limitor*& limitor, float threshold, int channels, int samplingRate,
                    float initialGain);
  // Deletes the limiter (nothing for null) and nulls the pointer.
  static void Destroy(Limitor*& limitor);

  Limitor(float threshold, int channels, int samplingRate, float initialGain);
  virtual ~Limitor();

  // Switches between limiting and bypass; the gain state is kept either way.
  void Enable(bool enable);
  bool IsEnabled() const { return enabled_; }
  void SetGainSpeed(float speed);
  void SetAttenuationSpeed(float speed);
  // Level security limit = 10^(dB / 20), a ratio of the threshold.
  void SetLevelSecurityLimitDB(float db);
  // Level security limit = percent / 100.
  void SetLevelSecurityLimitPercent(float percent);

  // Limits `count` samples of in[0], in[1] into out[0], out[1]; in and out may be the same
  // arrays. Disabled, it copies (or, with out == in, does nothing).
  void processStereo(float** in, float** out, int count);
  void processStereo_I(float** inOut, int count);

  float GetGain() const { return gain_; }
  float GetMinimumGain() const { return minimumGain_; }
  float GetLevelSecurityLimit() const { return levelSecurityLimit_; }
  int GetChannelCount() const { return channels_; }

  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  float threshold_;
  int channels_;
  int samplingRate_;
  float maximumGain_;
  bool enabled_ = true;
  float gain_;
  float gainSpeed_ = 2.197265625f;
  float attenuationSpeed_ = 70.3125f;
  float minimumGain_;
  float levelSecurityLimit_ = 0.707f;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_LIMITOR_H_
