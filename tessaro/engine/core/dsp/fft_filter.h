// A bank of FIR filters held as packed spectra (dsp/fft_wrapper.h) that filters up to `capacity`
// input channels and sums the results into channel 0 by overlap-add, sample-aligned with the
// input (no block delay); the tail of each call is carried into the next.
//
// Every filter keeps two spectra: the plain one and, when an equalizer is attached at the time
// the filter is completed, the same spectrum times the equalizer's transfer function. Processing
// uses the equalized bank while the attached equalizer is enabled.
//
// Sizes: N = the wrapper's size. A filter of L taps with E taps reserved for an equalizer needs
// N > L + E - 1; the engine picks N >= 2 (L + E) - 1 (IsFftAndTapsCompatible).
// Ownership: the wrapper and the equalizer are borrowed and must outlive the filter; the channel
// arrays belong to the caller.
// Threads and memory: everything is allocated by Create; updates and processing allocate nothing.
// The owner serialises all calls. Result codes: 0 success, 1 out of memory, 2 invalid sizes.
#ifndef TESSARO_ENGINE_CORE_DSP_FFT_FILTER_H_
#define TESSARO_ENGINE_CORE_DSP_FFT_FILTER_H_

#include <cstddef>
#include <new>

#include "engine_result.h"

namespace tessaro {

class Equalizer;
class FftWrapper;

class FftFilter {
 public:
  // Room for `capacity` filters of up to maxLength taps plus extraLength taps of equalizer
  // response. On failure (code 1, or 2 when no usable filter results, e.g. capacity or maxLength
  // below 1 or no wrapper) the object is deleted and `filter` nulled.
  static int Create(FftFilter*& filter, FftWrapper* fft, bool spectraOnly, int capacity,
                    int maxLength, int extraLength);
  // Deletes the filter (nothing for null) and nulls the pointer.
  static void Destroy(FftFilter*& filter);

  FftFilter(FftWrapper* fft, bool spectraOnly, int capacity, int maxLength, int extraLength,
            INTERNAL_RESULT& result);
  virtual ~FftFilter();

  void StartUnitialized();
  // Allocation only: 0 or 1. A spectra-only filter holds no processing buffers.
  int Init(FftWrapper* fft, bool spectraOnly, int capacity, int maxLength, int extraLength);
  void Cleanup();
  // Wrapper set, capacity and maximum length above 0, spectra and overlap present.
  bool IsInitialized() const;

  // Filters used by the next updates and processing calls, and their length in taps. Values
  // beyond the capacity and the maximum length are clamped to them.
  void SetFilterCountAndLength(int count, int length);
  // Copies `length` taps (at most N) into both spectra of filter `index`, zero-filled up to N.
  void UpdateTap(const float* taps, int index, int length);
  // Transforms both spectra of filter `index`; with an equalizer attached the second one gets
  // its transfer function. After UpdateTap and CompleteUpdate the filter is usable.
  void CompleteUpdate(int index, int length);
  // Transforms `spectrum` (N floats) in place and, when `equalize` is set and an equalizer is
  // attached, applies its transfer function.
  void CompleteChannelUpdate(float* spectrum, int index, bool equalize);
  // Attaches (null: detaches) an equalizer. Spectra already completed keep what they hold; the
  // owner reloads its filters to take the change.
  void SetEqualizer(Equalizer* equalizer);

  // channels[j] (j < active count) holds `frames` samples; channel 0 is replaced by the sum over
  // j of channel j convolved with filter j. Channels 1 .. count-1 are only read. Nothing happens
  // without filters, frames below 1 or on a spectra-only filter.
  void ProcessOla_I_delayReduce(float** channels, int frames);

  // Packed spectrum of filter `index`, equalized or plain; null outside the capacity.
  const float* GetSpectrum(int index, bool equalized) const;
  int GetFilterCount() const { return filterCount_; }
  int GetFilterLength() const { return filterLength_; }

  // 8 <= order <= 20.
  static bool IsValidFftOrder(int order);
  // order <= 20 and 2^order >= 2m - 1, m the longest of the `count` tap lengths (count < 1: the
  // order test only).
  static bool IsFftAndTapsCompatible(int order, const int* taps, int count);
  // order <= 20 and 2^order >= 2 length - 1.
  static bool IsFftAndCountCompatible(int order, int length);

  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  float* Spectrum(int index, bool equalized) const;

  int filterCount_ = 0;
  int capacity_ = 0;
  int filterLength_ = 0;
  int maxLength_ = 0;
  int equalizerLength_ = 0;
  int extraLength_ = 0;
  Equalizer* equalizer_ = nullptr;
  FftWrapper* fft_ = nullptr;
  // 2 x capacity spectra of N floats: plain ones first, then the equalized ones.
  float* spectra_ = nullptr;
  // One input block, reused for every channel of a sub-block.
  float* block_ = nullptr;
  float* accumulator_ = nullptr;
  float* overlap_ = nullptr;
  int overlapFloats_ = 0;
  // Overlap samples the last processing call wrote; the rest belong to an older filter.
  int overlapValid_ = 0;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_FFT_FILTER_H_
