/*
 * Stores impulse responses in slots, each with its spectrum, and applies the selected one either
 * to a packed spectrum or to two ear signals. AddIR checks a response, has AllocateTF copy and
 * transform it, and fills a free slot; SelectIR then picks the slot that ApplyTF and ApplyIR read.
 * The histories and frame buffers are shared by all slots and first allocated when a response is
 * added. ApplyIR needs them, whereas ApplyTF works from the stored spectrum alone.
 */
#include "dsp/equalizer.h"

#include <climits>

#include "dsp/fft_filter.h"
#include "dsp/fft_wrapper.h"
#include "dsp/spp.h"
#include "dsp/zeroed_block.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

void FreeFloats(float*& block) {
  hx_free(block);
  block = nullptr;
}

}  // namespace

void* Equalizer::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void Equalizer::operator delete(void* block) noexcept { hx_free(block); }

int Equalizer::Create(Equalizer*& equalizer, int fftOrder, float gainFactor, int slotCount,
                      int frameLength, int filterLength) {
  // Preset for the case that the allocation itself fails: the constructor is then not run and
  // cannot set a code.
  INTERNAL_RESULT result = kResultOutOfMemory;
  equalizer = new (std::nothrow)
      Equalizer(fftOrder, gainFactor, slotCount, frameLength, filterLength, result);
  if (equalizer != nullptr && !equalizer->IsInitialized()) Destroy(equalizer);
  return result;
}

void Equalizer::Destroy(Equalizer*& equalizer) {
  delete equalizer;
  equalizer = nullptr;
}

Equalizer::Equalizer(int fftOrder, float gainFactor, int slotCount, int frameLength,
                     int filterLength, INTERNAL_RESULT& result) {
  // Nulls every pointer first, so that Cleanup can run after Init has stopped at any step.
  StartUnitialized();
  result = Init(fftOrder, gainFactor, slotCount, frameLength, filterLength);
  if (result != 0) Cleanup();
}

Equalizer::~Equalizer() { Cleanup(); }

// Init creates the FFT as its last step, so its presence means that the slots were allocated too.
bool Equalizer::IsInitialized() const { return fft_ != nullptr; }

void Equalizer::StartUnitialized() {
  slots_ = nullptr;
  slotCount_ = 0;
  fft_ = nullptr;
  leftFrame_ = nullptr;
  rightFrame_ = nullptr;
  leftHistory_ = nullptr;
  rightHistory_ = nullptr;
  selectedSlot_ = -1;
  enabled_ = false;
}

int Equalizer::Init(int fftOrder, float gainFactor, int slotCount, int frameLength,
                    int filterLength) {
  fftOrder_ = fftOrder;
  gainFactor_ = gainFactor;
  frameLength_ = frameLength;
  frameCapacity_ = frameLength;
  filterLength_ = filterLength > 0 ? filterLength : 0;
  slotCount_ = slotCount > 0 ? slotCount : 0;
  if (slotCount_ > 0) {
    slots_ = static_cast<Slot*>(hx_malloc(sizeof(Slot) * slotCount_));
    if (slots_ == nullptr) {
      // Cleanup loops over this count, so it must be zero while there is no table.
      slotCount_ = 0;
      return kResultOutOfMemory;
    }
    // Zeroing makes each slot free, as a length of 0 marks it, and gives it null pointers that can
    // be freed.
    hx_memset(slots_, 0, sizeof(Slot) * slotCount_);
  }
  return FftWrapper::Create(fft_, fftOrder);
}

void Equalizer::Cleanup() {
  for (int i = 0; i < slotCount_; ++i) {
    FreeFloats(slots_[i].impulse_response);
    FreeFloats(slots_[i].transfer_function);
  }
  hx_free(slots_);
  slots_ = nullptr;
  slotCount_ = 0;
  selectedSlot_ = -1;
  CleanupMemory();
  CleanupFilter();
  FftWrapper::Destroy(fft_);
}

bool Equalizer::IsResponseUsable(const float* taps, int length) const {
  // The time-domain path keeps length - 1 samples of history inside the frame buffers and takes
  // them from the current frame, and the transfer function must not wrap around the transform.
  return taps != nullptr && length >= 1 && length - 1 <= filterLength_ &&
         length - 1 <= frameLength_ && FftFilter::IsFftAndCountCompatible(fftOrder_, length);
}

int Equalizer::AddIR(float samplingRate, const float* taps, int length, int& slotIndex) {
  slotIndex = -1;
  if (fft_ == nullptr || !IsResponseUsable(taps, length)) return kResultInvalid;
  int free_slot = 0;
  while (free_slot < slotCount_ && slots_[free_slot].length > 0) ++free_slot;
  // With a slot count of 0 this holds at once, so every usable response is answered with code 3.
  if (free_slot == slotCount_) return kResultNoFreeSlot;

  // The new arrays stay in locals until both exist, so a failure leaves the slot table unchanged.
  float* impulse_response = nullptr;
  float* transfer_function = nullptr;
  const int result = AllocateTF(taps, length, impulse_response, transfer_function);
  if (result != 0) return result;
  Slot& slot = slots_[free_slot];
  FreeFloats(slot.impulse_response);
  FreeFloats(slot.transfer_function);
  slot.sampling_rate = samplingRate;
  slot.impulse_response = impulse_response;
  slot.length = length;
  slot.transfer_function = transfer_function;
  slotIndex = free_slot;
  return 0;
}

int Equalizer::AllocateTF(const float* taps, int length, float*& impulseResponse,
                          float*& transferFunction) {
  impulseResponse = nullptr;
  transferFunction = nullptr;
  if (AllocateMemory() != 0 || AllocateFilter() != 0) {
    // These buffers serve all slots, so after a failure here ApplyIR does nothing for earlier
    // responses either, until a later AddIR allocates them again.
    CleanupMemory();
    CleanupFilter();
    return kResultOutOfMemory;
  }
  // Adding a response also clears the past samples of the one in use, whose filtering then
  // restarts from silence.
  ResetMemory();
  const int n = fft_->GetSize();
  const int count = length > 0 ? length : 0;
  impulseResponse = AllocateZeroed<float>(count);
  transferFunction = AllocateZeroed<float>(2 * n);
  if (impulseResponse == nullptr || transferFunction == nullptr) {
    FreeFloats(impulseResponse);
    FreeFloats(transferFunction);
    CleanupMemory();
    CleanupFilter();
    return kResultOutOfMemory;
  }
  for (int i = 0; i < count; ++i) impulseResponse[i] = taps[i];
  // The zeros after the taps let the spectrum stand for the response at full transform length. For
  // 17 taps and N = 512 the array holds the taps and 1007 zeros before it is transformed in place.
  for (int i = 0; i < 2 * n; ++i) transferFunction[i] = i < count ? taps[i] : 0.0f;
  fft_->Forward_I(transferFunction);
  return 0;
}

// If the removed slot is the selected one, ApplyTF and ApplyIR find no transfer function and leave
// their data untouched until that slot is filled again or another is selected.
void Equalizer::RemoveIR(int slotIndex) {
  if (slotIndex < 0 || slotIndex >= slotCount_) return;
  Slot& slot = slots_[slotIndex];
  FreeFloats(slot.impulse_response);
  FreeFloats(slot.transfer_function);
  slot.sampling_rate = 0.0f;
  slot.length = 0;
}

bool Equalizer::SelectIR(float samplingRate) {
  for (int i = 0; i < slotCount_; ++i) {
    if (slots_[i].sampling_rate == samplingRate) {
      selectedSlot_ = i;
      return true;
    }
  }
  selectedSlot_ = -1;
  return false;
}

int Equalizer::SetFrameLength(int frameLength) {
  if (frameLength == frameLength_) return 0;
  frameLength_ = frameLength;
  if (frameCapacity_ >= frameLength) return 0;
  // AllocateFilter takes its size from the capacity and keeps buffers that exist, so the new
  // capacity is stored and the old buffers are freed before it runs. Capacity never shrinks: going
  // from 256 to 128 and back allocates nothing.
  frameCapacity_ = frameLength;
  CleanupFilter();
  if (AllocateFilter() != 0) {
    CleanupFilter();
    return kResultOutOfMemory;
  }
  return 0;
}

void Equalizer::Enable(bool enable) {
  // Only the change from off to on clears the histories; enabling again while on does not
  // interrupt the filter.
  if (enable && !enabled_) ResetMemory();
  enabled_ = enable;
}

const float* Equalizer::GetTransferFunction(int slotIndex) const {
  if (slotIndex < 0 || slotIndex >= slotCount_) return nullptr;
  return slots_[slotIndex].transfer_function;
}

void Equalizer::ApplyTF(FftWrapper* fft, float* spectrum) {
  const float* transfer_function = GetTransferFunction(selectedSlot_);
  if (transfer_function == nullptr || fft == nullptr || spectrum == nullptr || fft_ == nullptr) {
    return;
  }
  // The transfer functions exist for this equalizer's size only; a spectrum of another size
  // would be multiplied with the wrong bins or read past the stored function.
  if (fft->GetSize() != fft_->GetSize()) return;
  // A packed spectrum of N floats is handled as N / 2 bins, and passing it as both input and
  // output makes the product replace it.
  spp::MultiplyPerm(transfer_function, spectrum, spectrum, fft_->GetSize() / 2);
}

void Equalizer::FilterChannel(const Slot& slot, float* samples, float* frame, float* history) {
  const int taps = slot.length;
  const int past = taps - 1;
  const int frames = frameLength_;
  // The order matters because the result overwrites `samples`. With 3 taps and 4 samples, `frame`
  // becomes h0 h1 s0 s1 s2 s3, and s2 s3 are saved as the next history before the convolution
  // writes its 4 outputs over them.
  hx_memcpy(frame, history, sizeof(float) * past);
  hx_memcpy(history, samples + frames - past, sizeof(float) * past);
  hx_memcpy(frame + past, samples, sizeof(float) * frames);
  spp::Convolve(slot.impulse_response, frame, samples, taps, frames);
}

void Equalizer::ApplyIR(float* left, float* right) {
  if (GetTransferFunction(selectedSlot_) == nullptr) return;
  if (leftFrame_ == nullptr || rightFrame_ == nullptr || leftHistory_ == nullptr ||
      rightHistory_ == nullptr || left == nullptr || right == nullptr) {
    return;
  }
  const Slot& slot = slots_[selectedSlot_];
  // The frame length may have changed since the response was added.
  const int past = slot.length - 1;
  // A history longer than the frame would make FilterChannel read before the start of the samples,
  // and one beyond the filter length would overrun the history buffer. A frame above the capacity
  // would overrun the frame buffer.
  if (slot.length < 1 || frameLength_ < 1 || past > frameLength_ || past > filterLength_ ||
      frameLength_ > frameCapacity_) {
    return;
  }
  FilterChannel(slot, left, leftFrame_, leftHistory_);
  FilterChannel(slot, right, rightFrame_, rightHistory_);
}

int Equalizer::AllocateMemory() {
  if (leftHistory_ == nullptr) leftHistory_ = AllocateZeroed<float>(filterLength_);
  if (rightHistory_ == nullptr) rightHistory_ = AllocateZeroed<float>(filterLength_);
  return leftHistory_ != nullptr && rightHistory_ != nullptr ? 0 : 1;
}

int Equalizer::AllocateFilter() {
  // Both lengths come from the caller: a sum beyond int would wrap to a tiny buffer that the
  // filter then overruns, so it counts as memory that cannot be had.
  const long long floats = static_cast<long long>(frameCapacity_) + filterLength_;
  if (floats > INT_MAX) return kResultOutOfMemory;
  if (leftFrame_ == nullptr) leftFrame_ = AllocateZeroed<float>(floats);
  if (rightFrame_ == nullptr) rightFrame_ = AllocateZeroed<float>(floats);
  return leftFrame_ != nullptr && rightFrame_ != nullptr ? 0 : 1;
}

void Equalizer::CleanupMemory() {
  FreeFloats(leftHistory_);
  FreeFloats(rightHistory_);
}

void Equalizer::CleanupFilter() {
  FreeFloats(leftFrame_);
  FreeFloats(rightFrame_);
}

void Equalizer::ResetMemory() {
  if (leftHistory_ != nullptr) hx_memset(leftHistory_, 0, sizeof(float) * filterLength_);
  if (rightHistory_ != nullptr) hx_memset(rightHistory_, 0, sizeof(float) * filterLength_);
}

}  // namespace tessaro
