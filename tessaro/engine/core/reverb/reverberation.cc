/*
 * Synthesises a room's decaying noise tail and convolves it with audio in place, one frame at a
 * time, by partitioned overlap-add FFT. The room settings give an RT60, the RT60 a tail length,
 * and the length a number of partitions, each holding the spectrum of one frame-long slice of the
 * impulse response. A channel has its own work buffers, overlap and past input spectra, while the
 * two channels of a stereo object share the partitions. Creation, a change of frame length and new
 * settings all go through ApplySettings, which resizes the blocks, clears the past signal and
 * rebuilds the response.
 */
#include "reverb/reverberation.h"

#include <math.h>

#include <algorithm>
#include <limits>
#include <new>

#include "dsp/fft_wrapper.h"
#include "dsp/spp.h"
#include "dsp/zeroed_block.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

constexpr ReverberationSettings kDefaultSettings = {0.6f, 0.04f, 20.0f, 12.0f, 4.0f, 0.0f};
constexpr float kSabineConstant = 0.1611f;
// ln(0.001): the envelope is down 60 dB after one RT60.
constexpr float kLn60dB = -6.9077554f;

void FreeFloats(float*& block) {
  hx_free(block);
  block = nullptr;
}

void FreePointers(float**& block) {
  hx_free(block);
  block = nullptr;
}

// Converts a sample count to int without the undefined cast of an infinite, NaN or oversized
// value: infinite and oversized ones become `ceiling`, NaN and negative ones 0.
int ClampedSampleCount(float samples, int ceiling) {
  if (isnan(samples) || samples <= 0.0f) return 0;
  if (samples >= static_cast<float>(ceiling)) return ceiling;
  return static_cast<int>(samples);
}

}  // namespace

// Because this is noexcept, a null return makes the new expression in Create skip the constructor
// and yield null.
void* Reverberation::operator new(size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void Reverberation::operator delete(void* block) noexcept { hx_free(block); }

int Reverberation::Create(Reverberation*& out, bool stereo, float samplingFrequency,
                          int frameLength) {
  INTERNAL_RESULT result = 0;
  out = new (std::nothrow) Reverberation(stereo, samplingFrequency, frameLength, result);
  if (!out) return kResultOutOfMemory;
  if (result != 0) {
    Destroy(out);
    return result;
  }
  // An unusable rate or frame length ends here with a null `out` and a return value of 0, so
  // callers have to test the pointer as well as the result.
  if (!out->IsInitialized()) {
    Destroy(out);
    return 0;
  }
  return 0;
}

void Reverberation::Destroy(Reverberation*& reverb) {
  delete reverb;
  reverb = nullptr;
}

Reverberation::Reverberation(bool stereo, float samplingFrequency, int frameLength,
                             INTERNAL_RESULT& result)
    : stereo_(stereo),
      fftOrder_(0),
      settings_(kDefaultSettings),
      partitionCapacity_(0),
      partitionCount_(0),
      partitions_(nullptr) {
  // The pointers must be null before Init, since a failure part-way sends Cleanup over all of
  // them.
  StartUnitialized();
  result = Init(stereo, samplingFrequency, frameLength);
  if (result != 0) Cleanup();
}

Reverberation::~Reverberation() { Cleanup(); }

bool Reverberation::IsValidSamplingFrequency(float samplingFrequency) {
  // NaN fails this comparison too, so a cleaned-up object, whose rate is NaN, counts as
  // uninitialised.
  return samplingFrequency > 0.0f;
}

bool Reverberation::IsValidFrameLength(int frameLength) { return frameLength >= 128; }

bool Reverberation::IsInitialized() const {
  if (!IsValidSamplingFrequency(samplingFrequency_) || !IsValidFrameLength(frameLength_)) {
    return false;
  }
  return HasMemory();
}

bool Reverberation::HasMemory() const {
  if (!fft_ || !partitions_) return false;
  if (stereo_) {
    return leftWork_ && rightWork_ && leftInputSpectrum_ && rightInputSpectrum_ && leftOverlap_ &&
           rightOverlap_ && leftHistory_ && rightHistory_;
  }
  return monoWork_ && monoInputSpectrum_ && monoOverlap_ && monoHistory_;
}

void Reverberation::StartUnitialized() {
  samplingFrequency_ = std::numeric_limits<float>::quiet_NaN();
  frameLength_ = 0;
  fft_ = nullptr;
  partitions_ = nullptr;
  leftWork_ = rightWork_ = nullptr;
  leftInputSpectrum_ = rightInputSpectrum_ = nullptr;
  leftOverlap_ = rightOverlap_ = nullptr;
  leftHistory_ = rightHistory_ = nullptr;
  monoWork_ = monoInputSpectrum_ = monoOverlap_ = nullptr;
  monoHistory_ = nullptr;
}

void Reverberation::DeriveSizes() {
  // The added 1 doubles the transform, so that a frame convolved with a frame-long partition does
  // not wrap around: 1024 samples give order 11, 1025 give 12.
  fftOrder_ = static_cast<int>(ceil(log2(static_cast<double>(frameLength_)) + 1.0));
  partitionCapacity_ =
      std::max(2, static_cast<int>(ceilf(static_cast<float>(kMaxReverbLength) / frameLength_)));
}

int Reverberation::Init(bool stereo, float samplingFrequency, int frameLength) {
  stereo_ = stereo;
  samplingFrequency_ = samplingFrequency;
  frameLength_ = frameLength;
  // An unusable frame length leaves nothing to size; Create then reports the invalid object.
  if (!IsValidFrameLength(frameLength_)) return 0;
  DeriveSizes();
  partitionCount_ = 0;
  const int result = InitMemory();
  if (result != 0) return result;
  return ApplySettings(settings_, false);
}

void Reverberation::Cleanup() {
  CleanupMemory();
  samplingFrequency_ = std::numeric_limits<float>::quiet_NaN();
  frameLength_ = 0;
}

int Reverberation::InitMemory() {
  const int result = FftWrapper::Create(fft_, fftOrder_);
  if (result != 0) return result;
  partitions_ = AllocateZeroed<float*>(partitionCapacity_);
  if (!partitions_) return kResultOutOfMemory;
  const int n = FftSize();
  // One entry fewer than the partitions, because partition 0 works on the current frame's spectrum
  // and needs no past one.
  const int historyEntries = partitionCapacity_ - 1;
  if (stereo_) {
    leftWork_ = AllocateZeroed<float>(n);
    rightWork_ = AllocateZeroed<float>(n);
    leftInputSpectrum_ = AllocateZeroed<float>(n);
    rightInputSpectrum_ = AllocateZeroed<float>(n);
    leftOverlap_ = AllocateZeroed<float>(n);
    rightOverlap_ = AllocateZeroed<float>(n);
    leftHistory_ = AllocateZeroed<float*>(historyEntries);
    rightHistory_ = AllocateZeroed<float*>(historyEntries);
  } else {
    monoWork_ = AllocateZeroed<float>(n);
    monoInputSpectrum_ = AllocateZeroed<float>(n);
    monoOverlap_ = AllocateZeroed<float>(n);
    monoHistory_ = AllocateZeroed<float*>(historyEntries);
  }
  return HasMemory() ? 0 : 1;
}

void Reverberation::CleanupMemory() {
  // The blocks are reachable only through the pointer arrays, so they are freed first. The range
  // is the capacity the arrays were allocated with, so DeriveSizes must not run before this on an
  // object that still holds memory.
  if (partitions_) CleanupMemoryBlocks(0, partitionCapacity_);
  FftWrapper::Destroy(fft_);
  FreePointers(partitions_);
  FreeFloats(leftWork_);
  FreeFloats(rightWork_);
  FreeFloats(leftInputSpectrum_);
  FreeFloats(rightInputSpectrum_);
  FreeFloats(leftOverlap_);
  FreeFloats(rightOverlap_);
  FreePointers(leftHistory_);
  FreePointers(rightHistory_);
  FreeFloats(monoWork_);
  FreeFloats(monoInputSpectrum_);
  FreeFloats(monoOverlap_);
  FreePointers(monoHistory_);
  partitionCount_ = 0;
}

// Adds partitions [first, end) and their history slots, partition p pairing with slot p - 1.
// Growing from 2 to 5 fills partitions 2 to 4 and slots 1 to 3. Blocks already present are kept;
// after a failure the caller releases the range.
int Reverberation::InitMemoryBlocks(int first, int end) {
  const int n = FftSize();
  for (int p = first; p < end; ++p) {
    if (!partitions_[p]) partitions_[p] = AllocateZeroed<float>(n);
    if (!partitions_[p]) return kResultOutOfMemory;
  }
  float** histories[2] = {stereo_ ? leftHistory_ : monoHistory_, stereo_ ? rightHistory_ : nullptr};
  for (float** history : histories) {
    if (!history) continue;
    for (int i = std::max(first - 1, 0); i <= end - 2; ++i) {
      if (!history[i]) history[i] = AllocateZeroed<float>(n);
      if (!history[i]) return kResultOutOfMemory;
    }
  }
  return 0;
}

// Covers the same range as InitMemoryBlocks: shrinking from 5 to 2 frees partitions 4 to 2 and
// slots 3 to 1, leaving slot 0 for partition 1.
void Reverberation::CleanupMemoryBlocks(int first, int end) {
  for (int p = end - 1; p >= first; --p) FreeFloats(partitions_[p]);
  float** histories[3] = {leftHistory_, rightHistory_, monoHistory_};
  for (float** history : histories) {
    if (!history) continue;
    for (int i = end - 2; i >= std::max(first - 1, 0); --i) FreeFloats(history[i]);
  }
}

// Sabine's formula. A 10 x 10 x 10 room with reflection 0.5 gives 161.1 / (600 * 0.5) = 0.537 s. A
// reflection of 1 makes the divisor zero and the time infinite, which T60ToReverbLength clamps to
// the maximum length.
float Reverberation::ComputeRT60(const ReverberationSettings& s) {
  const float absorption = 1.0f - s.reflectionCoefficient;
  if (s.width != 0.0f && s.length != 0.0f && s.height != 0.0f) {
    const float volume = (s.width * s.length) * s.height;
    const float surface =
        2.0f * s.width * s.height + (2.0f * s.length * s.height + 2.0f * s.width * s.length);
    return (volume * kSabineConstant) / (surface * absorption);
  }
  // When a dimension is zero, the room counts as a unit cube with volume 1 and surface 6.
  return kSabineConstant / (absorption * 6.0f);
}

int Reverberation::T60ToReverbLength(float rt60) const {
  // The tail runs for one and a half RT60, where the envelope has fallen by about 90 dB.
  return ClampedSampleCount(rt60 * 1.5f * samplingFrequency_, kMaxReverbLength);
}

int Reverberation::LengthToBlockCount(size_t length) const {
  // Rounds up, so 2049 samples in frames of 1024 need 3 blocks. DeriveSizes applies the same
  // formula to kMaxReverbLength, so a clamped length never needs more than partitionCapacity_
  // blocks.
  return std::max(2, static_cast<int>(ceilf(static_cast<float>(length) / frameLength_)));
}

// The new settings are stored only at the end. A failed growth frees just the added blocks and
// leaves the count, the response and the old settings in place.
int Reverberation::ApplySettings(const ReverberationSettings& settings, bool firstAttach) {
  (void)firstAttach;
  if (!HasMemory()) return kResultOutOfMemory;
  const int currentLength = T60ToReverbLength(ComputeRT60(settings_));
  const int newLength = T60ToReverbLength(ComputeRT60(settings));
  // A count of 0 marks freshly allocated arrays, where both lengths can agree although no block
  // exists yet.
  if (currentLength != newLength || partitionCount_ == 0) {
    const int newCount = LengthToBlockCount(static_cast<size_t>(newLength));
    if (newCount > partitionCount_) {
      const int result = InitMemoryBlocks(partitionCount_, newCount);
      if (result != 0) {
        CleanupMemoryBlocks(partitionCount_, newCount);
        return result;
      }
    } else if (newCount < partitionCount_) {
      CleanupMemoryBlocks(newCount, partitionCount_);
    }
    partitionCount_ = newCount;
  }
  // This also runs when the length is unchanged, so each successful call cuts off a tail that is
  // still sounding.
  ClearRunningState();
  BuildImpulseResponse(settings);
  settings_ = settings;
  return 0;
}

void Reverberation::ClearRunningState() {
  const size_t bytes = sizeof(float) * static_cast<size_t>(FftSize());
  float* overlaps[3] = {leftOverlap_, rightOverlap_, monoOverlap_};
  for (float* overlap : overlaps) {
    if (overlap) hx_memset(overlap, 0, bytes);
  }
  float** histories[3] = {leftHistory_, rightHistory_, monoHistory_};
  for (float** history : histories) {
    if (!history) continue;
    for (int i = 0; i <= partitionCount_ - 2; ++i) hx_memset(history[i], 0, bytes);
  }
}

void Reverberation::BuildImpulseResponse(const ReverberationSettings& settings) {
  const float rt60 = ComputeRT60(settings);
  const int length = T60ToReverbLength(rt60);
  const int preDelay =
      settings.preDelay > 0.0f
          ? ClampedSampleCount(settings.preDelay * samplingFrequency_, kMaxReverbLength)
          : 0;
  const float decayPerSample = kLn60dB / rt60;
  const float samplePeriod = 1.0f / samplingFrequency_;
  const int n = FftSize();
  for (int p = 0; p < partitionCount_; ++p) {
    float* partition = partitions_[p];
    for (int j = 0; j < frameLength_; ++j) {
      const int k = p * frameLength_ + j;
      // The envelope is evaluated only inside the tail: at k = 0 an RT60 of 0 would give
      // 0 * infinity.
      if (k == 0) {
        // The unit sample passes the dry signal at full level, whatever the intensity and
        // pre-delay.
        partition[j] = 1.0f;
      } else if (k <= preDelay || k >= length) {
        // A pre-delay of 480 samples silences 1 to 480. The noise is still read at k, so a
        // pre-delay removes the start of the tail and does not shift it. The test against `length`
        // also keeps k inside NormalDistrib, since the last partition can reach past
        // kMaxReverbLength.
        partition[j] = 0.0f;
      } else {
        partition[j] = (NormalDistrib[k] * settings.intensity) *
                       expf((static_cast<float>(k) * decayPerSample) * samplePeriod);
      }
    }
    hx_memset(partition + frameLength_, 0, sizeof(float) * static_cast<size_t>(n - frameLength_));
    fft_->Forward_I(partition);
  }
}

int Reverberation::SetFrameLength(int frameLength) {
  // A released object (after a failed change) is rebuilt even for the same length.
  if (frameLength == frameLength_ && HasMemory()) return 0;
  CleanupMemory();
  frameLength_ = frameLength;
  int result = kResultInvalid;
  if (IsValidFrameLength(frameLength_)) {
    DeriveSizes();
    partitionCount_ = 0;
    result = InitMemory();
    if (result == 0) result = ApplySettings(settings_, false);
  }
  // The sampling rate and settings_ outlive this release, so a later call with a usable length can
  // rebuild the object.
  if (result != 0) CleanupMemory();
  return result;
}

void Reverberation::ProcessChannel(float* samples, float* work, float* inputSpectrum,
                                   float* overlap, float** history) {
  // A released object leaves the signal dry instead of reading freed buffers.
  if (!partitions_) return;
  const int n = FftSize();
  const int pairs = n / 2;
  const size_t frameBytes = sizeof(float) * static_cast<size_t>(frameLength_);
  hx_memcpy(work, samples, frameBytes);
  hx_memset(work + frameLength_, 0, sizeof(float) * static_cast<size_t>(n - frameLength_));
  fft_->Forward_I(work);
  // The multiplication below overwrites `work`, and the history still needs the plain input
  // spectrum.
  hx_memcpy(inputSpectrum, work, sizeof(float) * static_cast<size_t>(n));
  spp::MultiplyPerm(partitions_[0], work, work, pairs);
  const int p1 = partitionCount_ - 1;
  for (int p = 1; p < partitionCount_; ++p) {
    // Later partitions keep a linearly falling share of the low bins: N/4 pairs for partition 1
    // down to N/10 for the last.
    const int limit =
        static_cast<int>(((static_cast<float>(p - 1) / static_cast<float>(p1)) * -0.3f + 0.5f) *
                         static_cast<float>(pairs));
    // Partition p meets the input of p frames ago, kept in history[p - 1]. With 1024 pairs and
    // five partitions the limits are 512, 435, 358 and 281.
    fft_->ConvolvePerm(false, partitions_[p], history[p - 1], work, std::max(limit, 0));
  }
  fft_->Inverse_I(work);
  spp::Add(work, overlap, work, frameLength_);
  // The second part of the result belongs to the next frame, so the old overlap has to be added
  // before it is replaced here.
  hx_memcpy(overlap, work + frameLength_, frameBytes);
  if (partitionCount_ >= 2) {
    // Must follow the convolution loop, which expects slot 0 to hold the previous frame. Only
    // pointers move and the oldest buffer is reused: slots A, B, C become C, A, B, and C then
    // takes the current spectrum.
    float* oldest = history[partitionCount_ - 2];
    for (int i = partitionCount_ - 2; i > 0; --i) history[i] = history[i - 1];
    history[0] = oldest;
    hx_memcpy(history[0], inputSpectrum, sizeof(float) * static_cast<size_t>(n));
  }
  hx_memcpy(samples, work, frameBytes);
}

// Needs an object created as stereo, since the left and right buffers are allocated only then.
void Reverberation::ProcessStereo(float* left, float* right) {
  ProcessChannel(left, leftWork_, leftInputSpectrum_, leftOverlap_, leftHistory_);
  ProcessChannel(right, rightWork_, rightInputSpectrum_, rightOverlap_, rightHistory_);
}

// Needs an object created with `stereo` false, which alone has the mono buffers.
void Reverberation::ProcessAmbisonic(float* w) {
  ProcessChannel(w, monoWork_, monoInputSpectrum_, monoOverlap_, monoHistory_);
}

}  // namespace tessaro
