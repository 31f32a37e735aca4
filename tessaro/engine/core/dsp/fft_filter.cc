/*
 * Convolves several channels with filters kept as spectra and adds the products in the frequency
 * domain, so one inverse transform per sub-block serves all channels. A filter is loaded in two
 * steps: UpdateTap writes time samples into both of its slots, then CompleteUpdate transforms them
 * in place; processing in between would multiply by raw taps. The block and accumulator are
 * scratch for one sub-block, while the overlap and its valid length carry the tail from call to
 * call.
 */
#include "dsp/fft_filter.h"

#include "dsp/equalizer.h"
#include "dsp/fft_wrapper.h"
#include "dsp/spp.h"
#include "dsp/zeroed_block.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

constexpr int kMaxFftOrder = 20;

int Clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

void* FftFilter::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void FftFilter::operator delete(void* block) noexcept { hx_free(block); }

int FftFilter::Create(FftFilter*& filter, FftWrapper* fft, bool spectraOnly, int capacity,
                      int maxLength, int extraLength) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  filter = new (std::nothrow) FftFilter(fft, spectraOnly, capacity, maxLength, extraLength, result);
  if (filter == nullptr) return kResultOutOfMemory;
  // Tests the object rather than the code, because Init also returns 0 for sizes it rejects.
  if (!filter->IsInitialized()) {
    Destroy(filter);
    // A filter that cannot hold anything must not look like a success to the caller.
    if (result == 0) result = kResultInvalid;
  }
  return result;
}

void FftFilter::Destroy(FftFilter*& filter) {
  delete filter;
  filter = nullptr;
}

FftFilter::FftFilter(FftWrapper* fft, bool spectraOnly, int capacity, int maxLength,
                     int extraLength, INTERNAL_RESULT& result) {
  StartUnitialized();
  result = Init(fft, spectraOnly, capacity, maxLength, extraLength);
  if (result != 0) Cleanup();
}

FftFilter::~FftFilter() { Cleanup(); }

void FftFilter::StartUnitialized() {
  spectra_ = nullptr;
  block_ = nullptr;
  accumulator_ = nullptr;
  overlap_ = nullptr;
  overlapFloats_ = 0;
  overlapValid_ = 0;
  equalizer_ = nullptr;
  fft_ = nullptr;
  filterCount_ = 0;
  filterLength_ = 0;
}

int FftFilter::Init(FftWrapper* fft, bool spectraOnly, int capacity, int maxLength,
                    int extraLength) {
  fft_ = fft;
  capacity_ = capacity;
  maxLength_ = maxLength;
  extraLength_ = extraLength > 0 ? extraLength : 0;
  equalizer_ = nullptr;
  equalizerLength_ = 0;
  filterCount_ = 0;
  filterLength_ = 0;
  if (fft == nullptr || !fft->IsInitialized() || capacity <= 0 || maxLength <= 0) return 0;
  const std::size_t n = static_cast<std::size_t>(fft->GetSize());
  // Filtering x samples with L taps gives x + L - 1, so this many spill past the block; the sum is
  // 64-bit so that two large lengths cannot overflow.
  const long long overlap = static_cast<long long>(maxLength) + extraLength_ - 1;
  overlapFloats_ = overlap > 0 ? static_cast<int>(overlap) : 0;
  // The overlap is carried for whole spectra only; a longer one could never be produced.
  if (overlapFloats_ > static_cast<int>(n)) overlapFloats_ = static_cast<int>(n);
  // One float is allocated even for a zero overlap (one tap, no extra length), since IsInitialized
  // takes a null overlap for failure.
  overlap_ = AllocateZeroed<float>(overlapFloats_ > 0 ? overlapFloats_ : 1);
  spectra_ = AllocateZeroed<float>(2 * static_cast<std::size_t>(capacity) * n);
  if (overlap_ == nullptr || spectra_ == nullptr) return kResultOutOfMemory;
  if (!spectraOnly) {
    block_ = AllocateZeroed<float>(n);
    accumulator_ = AllocateZeroed<float>(n);
    if (block_ == nullptr || accumulator_ == nullptr) return kResultOutOfMemory;
  }
  return 0;
}

void FftFilter::Cleanup() {
  hx_free(spectra_);
  hx_free(block_);
  hx_free(accumulator_);
  hx_free(overlap_);
  StartUnitialized();
}

bool FftFilter::IsInitialized() const {
  return fft_ != nullptr && capacity_ > 0 && maxLength_ > 0 && overlap_ != nullptr &&
         spectra_ != nullptr;
}

void FftFilter::SetFilterCountAndLength(int count, int length) {
  filterCount_ = Clamp(count, 0, capacity_);
  filterLength_ = Clamp(length, 0, maxLength_);
}

float* FftFilter::Spectrum(int index, bool equalized) const {
  if (spectra_ == nullptr || index < 0 || index >= capacity_) return nullptr;
  // With capacity 4, filter 1 is slot 1 plain and slot 5 equalized; at N = 512 the latter starts
  // at float 2560.
  const std::size_t slot = static_cast<std::size_t>(index) + (equalized ? capacity_ : 0);
  return spectra_ + slot * static_cast<std::size_t>(fft_->GetSize());
}

const float* FftFilter::GetSpectrum(int index, bool equalized) const {
  return Spectrum(index, equalized);
}

void FftFilter::UpdateTap(const float* taps, int index, int length) {
  float* plain = Spectrum(index, false);
  if (plain == nullptr) return;
  float* equalized = Spectrum(index, true);
  const int n = fft_->GetSize();
  const int count = taps == nullptr ? 0 : Clamp(length, 0, n);
  for (int i = 0; i < count; ++i) plain[i] = taps[i];
  // The slot may still hold the spectrum of an earlier filter, so everything past the taps is
  // cleared; null taps give a silent filter.
  for (int i = count; i < n; ++i) plain[i] = 0.0f;
  hx_memcpy(equalized, plain, sizeof(float) * n);
}

// Each call must follow a fresh UpdateTap: the transform is in place, and a second one would
// transform the spectrum again.
void FftFilter::CompleteUpdate(int index, int /*length*/) {
  float* plain = Spectrum(index, false);
  if (plain == nullptr) return;
  float* equalized = Spectrum(index, true);
  fft_->Forward_I(plain);
  fft_->Forward_I(equalized);
  // Applied whether or not the equalizer is enabled, so switching it later only changes which bank
  // is read.
  if (equalizer_ != nullptr) equalizer_->ApplyTF(fft_, equalized);
}

void FftFilter::CompleteChannelUpdate(float* spectrum, int /*index*/, bool equalize) {
  if (spectrum == nullptr || fft_ == nullptr) return;
  fft_->Forward_I(spectrum);
  if (equalize && equalizer_ != nullptr) equalizer_->ApplyTF(fft_, spectrum);
}

void FftFilter::SetEqualizer(Equalizer* equalizer) {
  equalizer_ = equalizer;
  equalizerLength_ = equalizer != nullptr ? equalizer->GetFilterLength() : 0;
}

void FftFilter::ProcessOla_I_delayReduce(float** channels, int frames) {
  if (accumulator_ == nullptr || channels == nullptr || filterCount_ <= 0 || frames <= 0) return;
  const int n = fft_->GetSize();
  const int tail = filterLength_ + extraLength_ - 1;
  const int overlap = tail > 0 ? (tail < overlapFloats_ ? tail : overlapFloats_) : 0;
  // New samples plus tail fill N exactly, so the circular convolution does not wrap: N = 512 with
  // 128 taps and no extra length gives overlap 127 and hop 385.
  const int hop = n - overlap;
  if (hop < 1) return;
  const bool equalized = equalizer_ != nullptr && equalizer_->IsEnabled();
  const int pairs = n / 2;
  // A longer filter than in the last call: the samples beyond its tail still hold the tail of an
  // older filter, which must not be added to this one's output.
  if (overlap > overlapValid_) {
    hx_memset(overlap_ + overlapValid_, 0, sizeof(float) * (overlap - overlapValid_));
  }
  // Lowered for a shorter filter too: after overlaps of 127 and then 63, the next 127 first clears
  // samples 63 to 126.
  overlapValid_ = overlap;

  for (int offset = 0; offset < frames; offset += hop) {
    const int length = frames - offset < hop ? frames - offset : hop;
    for (int j = 0; j < filterCount_; ++j) {
      fft_->ForwardPadded(channels[j] + offset, length, block_);
      fft_->ConvolvePerm(j == 0, Spectrum(j, equalized), block_, accumulator_, pairs);
    }
    fft_->Inverse_I(accumulator_);
    spp::Add(overlap_, accumulator_, accumulator_, overlap);
    float* output = channels[0] + offset;
    for (int i = 0; i < length; ++i) output[i] = accumulator_[i];
    // The old tail was added before this copy, so a sub-block shorter than the overlap passes the
    // rest of it on: with length 100 and overlap 127, old samples 100 to 126 move to 0 to 26.
    for (int i = 0; i < overlap; ++i) overlap_[i] = accumulator_[length + i];
  }
}

bool FftFilter::IsValidFftOrder(int order) { return order >= 8 && order <= kMaxFftOrder; }

bool FftFilter::IsFftAndCountCompatible(int order, int length) {
  if (order > kMaxFftOrder || order < 0) return false;
  // 256 taps need 511 and fit order 9, while 257 need 513 and take order 10; the range test above
  // keeps the shift defined.
  return (1LL << order) >= 2LL * length - 1;
}

bool FftFilter::IsFftAndTapsCompatible(int order, const int* taps, int count) {
  int longest = 0;
  for (int i = 0; taps != nullptr && i < count; ++i) {
    if (taps[i] > longest) longest = taps[i];
  }
  return IsFftAndCountCompatible(order, longest);
}

}  // namespace tessaro
