#include "dsp/fft_wrapper.h"

#include "dsp/rdft.h"
#include "dsp/spp.h"
#include "hx_memory.h"

void* FftWrapper::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void FftWrapper::operator delete(void* block) noexcept { hx_free(block); }

int FftWrapper::Create(FftWrapper*& fft, int order) {
  INTERNAL_RESULT result = 1;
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
  if (order < kMinOrder || order > kMaxOrder) return 2;
  order_ = order;
  size_ = 1 << order;
  inverse_scale_ = 2.0f / static_cast<float>(size_);
  table_ = static_cast<float*>(hx_malloc(sizeof(float) * RDFT::TableFloats(size_)));
  work_ = static_cast<int*>(hx_malloc(sizeof(int) * RDFT::WorkInts(size_)));
  if (table_ == nullptr || work_ == nullptr) return 1;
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

void FftWrapper::Inverse_I(float* a) {
  if (!IsInitialized()) return;
  RDFT::rdft(size_, -1, a, work_, table_);
  spp::Scale(a, inverse_scale_, a, size_);
}

void FftWrapper::ConvolvePerm(bool first, const float* a, const float* b, float* out,
                              int pairs) const {
  if (first) {
    spp::MultiplyPerm(a, b, out, pairs);
  } else {
    spp::MultiplyAndAddPerm(a, b, out, pairs);
  }
}
