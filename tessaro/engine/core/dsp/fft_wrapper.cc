#include "dsp/fft_wrapper.h"

#include "dsp/rdft.h"
#include "dsp/spp.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

// The spectrum product is the inner loop of every FFT convolver, so it gets a copy for AVX2 with
// FMA beside the baseline one (the loader picks the one the CPU runs); the fused copy rounds each
// bin's product once less than spp's.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define FFT_WRAPPER_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define FFT_WRAPPER_CLONES
#endif

// out (=|+=) a * b over packed spectra of `pairs` pairs; out may be a or b itself, since every
// bin is read before it is written and no bin reads another.
template <bool accumulate>
inline __attribute__((always_inline)) void SpectrumProduct(const float* a, const float* b,
                                                           float* out, int pairs) {
  const float dc = a[0] * b[0];
  const float nyquist = a[1] * b[1];
  out[0] = accumulate ? out[0] + dc : dc;
  out[1] = accumulate ? out[1] + nyquist : nyquist;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
  for (int k = 1; k < pairs; ++k) {
    const float ar = a[2 * k], ai = a[2 * k + 1];
    const float br = b[2 * k], bi = b[2 * k + 1];
    const float re = ar * br - ai * bi;
    const float im = ai * br + ar * bi;
    out[2 * k] = accumulate ? out[2 * k] + re : re;
    out[2 * k + 1] = accumulate ? out[2 * k + 1] + im : im;
  }
}

FFT_WRAPPER_CLONES void MultiplySpectra(const float* a, const float* b, float* out, int pairs) {
  SpectrumProduct<false>(a, b, out, pairs);
}

FFT_WRAPPER_CLONES void MultiplyAndAddSpectra(const float* a, const float* b, float* out,
                                              int pairs) {
  SpectrumProduct<true>(a, b, out, pairs);
}

}  // namespace

void* FftWrapper::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void FftWrapper::operator delete(void* block) noexcept { hx_free(block); }

int FftWrapper::Create(FftWrapper*& fft, int order) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  fft = new (std::nothrow) FftWrapper(order, result);
  if (fft != nullptr && result != 0) Destroy(fft);
  return result;
}

void FftWrapper::Destroy(FftWrapper*& fft) {
  delete fft;
  fft = nullptr;
}

FftWrapper::FftWrapper(int order, INTERNAL_RESULT& result) {
  StartUnitialized();
  result = Init(order);
  if (result != 0) Cleanup();
}

FftWrapper::~FftWrapper() { Cleanup(); }

void FftWrapper::StartUnitialized() {
  table_ = nullptr;
  work_ = nullptr;
}

int FftWrapper::Init(int order) {
  if (order < kMinOrder || order > kMaxOrder) return kResultInvalid;
  order_ = order;
  size_ = 1 << order;
  inverseScale_ = 2.0f / static_cast<float>(size_);
  table_ = static_cast<float*>(hx_malloc(sizeof(float) * RDFT::TableFloats(size_)));
  work_ = static_cast<int*>(hx_malloc(sizeof(int) * RDFT::WorkInts(size_)));
  if (table_ == nullptr || work_ == nullptr) return kResultOutOfMemory;
  work_[0] = 0;
  work_[1] = 0;
  RDFT::MakeTables(size_, work_, table_);
  return 0;
}

void FftWrapper::Cleanup() {
  hx_free(table_);
  hx_free(work_);
  StartUnitialized();
}

bool FftWrapper::IsInitialized() const { return table_ != nullptr && work_ != nullptr; }

void FftWrapper::Forward_I(float* a) {
  if (!IsInitialized()) return;
  RDFT::rdft(size_, 1, a, work_, table_);
}

void FftWrapper::ForwardPadded(const float* samples, int count, float* spectrum) {
  if (!IsInitialized()) return;
  RDFT::rdftPadded(size_, samples, count, spectrum, work_, table_);
}

void FftWrapper::Inverse_I(float* a) {
  if (!IsInitialized()) return;
  RDFT::rdft(size_, -1, a, work_, table_);
  spp::Scale(a, inverseScale_, a, size_);
}

void FftWrapper::ConvolvePerm(bool first, const float* a, const float* b, float* out,
                              int pairs) const {
  if (first) {
    MultiplySpectra(a, b, out, pairs);
  } else {
    MultiplyAndAddSpectra(a, b, out, pairs);
  }
}

}  // namespace tessaro
