// Synthetic room tail of a mixer's output.
//
// The impulse response is generated, not loaded: a unit direct impulse, then (after the
// pre-delay) a fixed table of Gaussian noise times the intensity times an exponential envelope
// that falls 60 dB per RT60, where the RT60 comes from Sabine's formula for the room. It is
// applied by uniformly partitioned frequency-domain convolution with partitions one frame long;
// partitions after the first keep only a falling number of low-frequency bins, so later parts of
// the tail lose their highs.
//
// A stereo object filters left and right with the same response (binaural output); a mono object
// filters the W channel only (ambisonic output). Frames are exactly FrameLength() samples and are
// processed in place, without added latency.
//
// Threads and memory: no locks; the owner serialises every call. Every buffer is allocated by
// Create, ApplySettings or SetFrameLength; ProcessStereo and ProcessAmbisonic allocate nothing.
// Results: 0 success, 1 out of memory.
#ifndef TESSARO_ENGINE_CORE_REVERB_REVERBERATION_H_
#define TESSARO_ENGINE_CORE_REVERB_REVERBERATION_H_

#include <stddef.h>

#include <new>

#include "engine_result.h"
#include "reverb/reverberation_settings.h"

namespace tessaro {

// Result out-parameter of engine constructors (0 success, 1 out of memory, 2 invalid).

class FftWrapper;

class Reverberation {
 public:
  // Entries of NormalDistrib and the longest impulse response, in samples.
  static constexpr int kMaxReverbLength = 240000;
  // White zero-mean Gaussian noise, largest sample exactly +1.0, six decimals per value. Sample k
  // of every impulse response uses entry k. Read-only; built once when the library loads.
  static const float* const NormalDistrib;

  // Builds an object with the default settings (coefficient 0.6, intensity 0.04, 20 x 12 x 4 m,
  // no pre-delay). Returns 0 and a usable object; 0 and a null object when the sampling frequency
  // is not above 0 or the frame length is below 128; 1 (null object) when memory runs out.
  static int Create(Reverberation*& out, bool stereo, float samplingFrequency, int frameLength);
  // Deletes a non-null object; always nulls the pointer.
  static void Destroy(Reverberation*& reverb);

  Reverberation(bool stereo, float samplingFrequency, int frameLength, INTERNAL_RESULT& result);
  virtual ~Reverberation();

  static bool IsValidSamplingFrequency(float samplingFrequency);
  static bool IsValidFrameLength(int frameLength);
  bool IsInitialized() const;
  void StartUnitialized();
  // Allocates everything and builds the response of the stored settings. Validates nothing.
  int Init(bool stereo, float samplingFrequency, int frameLength);
  void Cleanup();

  // Rebuilds the impulse response for `settings` and clears the running tail. The flag (room newly
  // attached) has no effect. On failure (1) the previous response and state stay in force.
  int ApplySettings(const ReverberationSettings& settings, bool firstAttach);
  // Rebuilds everything for another frame length; the running tail is lost. The same length
  // changes nothing. After a failure (1, or 2 for a length below 128) the object is released:
  // processing leaves the signal dry, ApplySettings returns 1, and a later SetFrameLength that
  // succeeds (even with the same length) rebuilds it.
  int SetFrameLength(int frameLength);

  // Convolves FrameLength() samples of each channel in place. Stereo objects only.
  void ProcessStereo(float* left, float* right);
  // Convolves FrameLength() samples of W in place. Mono objects only.
  void ProcessAmbisonic(float* w);

  // Sabine reverberation time in seconds; a room with a zero extent counts as a 1 m cube.
  static float ComputeRT60(const ReverberationSettings& settings);
  // Impulse-response length in samples for an RT60 in seconds: 1.5 RT60, at most
  // kMaxReverbLength. Infinite or oversized values give the maximum; NaN and negative ones 0
  // (no tail).
  int T60ToReverbLength(float rt60) const;
  // Partition count for a response length: max(2, ceil(length / frame length)).
  int LengthToBlockCount(size_t length) const;

  int InitMemory();
  void CleanupMemory();
  // Partitions first .. end-1 and their history spectra.
  int InitMemoryBlocks(int first, int end);
  void CleanupMemoryBlocks(int first, int end);

  // Records come from the engine allocator (hx_malloc).
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  bool IsStereo() const { return stereo_; }
  float SamplingFrequency() const { return samplingFrequency_; }
  int FrameLength() const { return frameLength_; }
  int FftOrder() const { return fftOrder_; }
  int PartitionCapacity() const { return partitionCapacity_; }
  int PartitionCount() const { return partitionCount_; }
  const ReverberationSettings& Settings() const { return settings_; }

 private:
  // Recomputes the FFT order and partition capacity from the frame length.
  void DeriveSizes();
  // The FFT, the partition array and every buffer of the object's kind exist.
  bool HasMemory() const;
  int FftSize() const { return 1 << fftOrder_; }
  void ClearRunningState();
  void BuildImpulseResponse(const ReverberationSettings& settings);
  void ProcessChannel(float* samples, float* work, float* inputSpectrum, float* overlap,
                      float** history);

  bool stereo_;
  float samplingFrequency_;
  int frameLength_;
  int fftOrder_;
  ReverberationSettings settings_;
  FftWrapper* fft_;
  int partitionCapacity_;
  int partitionCount_;
  float** partitions_;
  float* leftWork_;
  float* rightWork_;
  float* leftInputSpectrum_;
  float* rightInputSpectrum_;
  float* leftOverlap_;
  float* rightOverlap_;
  float** leftHistory_;
  float** rightHistory_;
  float* monoWork_;
  float* monoInputSpectrum_;
  float* monoOverlap_;
  float** monoHistory_;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_REVERB_REVERBERATION_H_
