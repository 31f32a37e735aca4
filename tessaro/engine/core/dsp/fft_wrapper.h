// The engine's real FFT of size N = 2^order with its work tables, and the spectrum product used
// for fast convolution. Spectra use the packed layout of dsp/rdft.h: [0] DC, [1] Nyquist, then
// (re, im) pairs with the sine term positive. The inverse is scaled so that Inverse_I(Forward_I(x))
// returns x.
//
// Ownership: the wrapper owns its tables; the arrays it transforms belong to the caller.
// Threads: the tables are built by Init; a transform uses the wrapper's scratch space, so one
// wrapper serves one thread at a time (the renderer takes no locks; each owner has its own).
// Result codes: 0 success, 1 out of memory, 2 invalid order.
#ifndef TESSARO_ENGINE_CORE_DSP_FFT_WRAPPER_H_
#define TESSARO_ENGINE_CORE_DSP_FFT_WRAPPER_H_

#include <cstddef>
#include <new>

#include "engine_result.h"

namespace tessaro {

class FftWrapper {
 public:
  // Orders the wrapper accepts; the engine itself uses 8 .. 20 (FftFilter::IsValidFftOrder).
  static constexpr int kMinOrder = 1;
  static constexpr int kMaxOrder = 30;

  // Creates a wrapper of size 2^order. On failure the object is deleted and `fft` nulled.
  static int Create(FftWrapper*& fft, int order);
  // Deletes the wrapper (nothing for null) and nulls the pointer.
  static void Destroy(FftWrapper*& fft);

  FftWrapper(int order, INTERNAL_RESULT& result);
  virtual ~FftWrapper();

  // Clears the table pointers without freeing them.
  void StartUnitialized();
  // Allocates the tables for 2^order; 0, 1 or 2 (order outside kMinOrder .. kMaxOrder).
  int Init(int order);
  void Cleanup();
  bool IsInitialized() const;

  // In place, N time samples to the packed spectrum (unscaled). Nothing without tables.
  void Forward_I(float* a);
  // The packed spectrum of `count` samples (clamped to 0 .. N) followed by zeros up to N, into
  // `spectrum` (N floats, not overlapping the samples): Forward_I of the zero-padded block, with
  // less work when count <= N / 4. Nothing without tables.
  void ForwardPadded(const float* samples, int count, float* spectrum);
  // In place, packed spectrum to N time samples, scaled by 2/N. Nothing without tables.
  void Inverse_I(float* a);
  // Packed spectrum product over element 0 (DC), element 1 (Nyquist) and the pairs 1 .. pairs-1:
  // out = a * b when `first`, else out += a * b. The output may be one of the inputs.
  void ConvolvePerm(bool first, const float* a, const float* b, float* out, int pairs) const;

  int GetOrder() const { return order_; }
  // N, the transform size in floats.
  int GetSize() const { return size_; }

  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  int order_ = 0;
  int size_ = 0;
  float* table_ = nullptr;
  int* work_ = nullptr;
  float inverseScale_ = 0.0f;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_FFT_WRAPPER_H_
