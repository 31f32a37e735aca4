/*
 * Convolves ambisonic channels with per-channel filters held in two FFT banks and mixes the bank
 * sums into two ears. UpdateHoaFilters picks the mode from the ears that have filters, rebuilds
 * the banks when the mode changes and loads them; Process then dispatches on that mode for each
 * frame. The channel lists tie the two together: filter k of a bank must belong to the channel
 * placed at input k. The inputs arrays point at the caller's channels in modes 0 and 1 but own
 * their buffers in mode 2, which decides what cleanup frees.
 */
#include "decoder/blvs_decoder.h"

#include <algorithm>

#include "dsp/equalizer.h"
#include "dsp/fft_filter.h"
#include "dsp/fft_wrapper.h"
#include "dsp/spp.h"
#include "dsp/zeroed_block.h"
#include "hx_memory.h"

namespace tessaro {

namespace {

template <typename T>
void Free(T*& block) {
  hx_free(block);
  // Nulling the pointer lets cleanup run again on the same object, as it does when a failed
  // construction is followed by the destructor.
  block = nullptr;
}

void ZeroFloats(float* block, int count) {
  // A negative count would become a huge size_t in the cast.
  if (count > 0) hx_memset(block, 0, sizeof(float) * static_cast<size_t>(count));
}

void CopyFloats(float* destination, const float* source, int count) {
  if (count > 0) hx_memcpy(destination, source, sizeof(float) * static_cast<size_t>(count));
}

// Stands in for a channel filter that the set leaves out: a filter of no taps.
const float kNoTaps[1] = {0.0f};

}  // namespace

void* BlvsDecoder::operator new(size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void BlvsDecoder::operator delete(void* block) noexcept { hx_free(block); }

int BlvsDecoder::Create(BlvsDecoder*& decoder, const float* table, const int* pairing,
                        const SIGNAL_TYPE* types, int channelCount, int fftOrder, bool spectraOnly,
                        int frameLength, int maxFilterLength, int extraLength) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  decoder =
      new (std::nothrow) BlvsDecoder(table, pairing, types, channelCount, fftOrder, spectraOnly,
                                     frameLength, maxFilterLength, extraLength, result);
  if (!decoder) return kResultOutOfMemory;
  if (result != 0) Destroy(decoder);
  return result;
}

void BlvsDecoder::Destroy(BlvsDecoder*& decoder) {
  delete decoder;
  decoder = nullptr;
}

BlvsDecoder::BlvsDecoder(const float* table, const int* pairing, const SIGNAL_TYPE* types,
                         int channelCount, int fftOrder, bool spectraOnly, int frameLength,
                         int maxFilterLength, int extraLength, INTERNAL_RESULT& result) {
  // Init may stop at any step, and Cleanup then relies on the members it did not reach being null
  // or zero.
  StartUnitialized();
  result = Init(table, pairing, types, channelCount, fftOrder, spectraOnly, frameLength,
                maxFilterLength, extraLength);
  if (result != 0) Cleanup();
}

BlvsDecoder::~BlvsDecoder() { Cleanup(); }

void BlvsDecoder::StartUnitialized() {
  frameLength_ = 0;
  maxFilterLength_ = 0;
  extraLength_ = 0;
  equalizer_ = nullptr;
  fftOrder_ = 0;
  fft_ = nullptr;
  bankA_ = bankB_ = nullptr;
  table_ = nullptr;
  pairing_ = nullptr;
  symmetricChannels_ = antisymmetricChannels_ = nullptr;
  inputsA_ = inputsB_ = nullptr;
  updateChannelCount_ = createChannelCount_ = 0;
  updateSymmetricCount_ = updateAntisymmetricCount_ = 0;
  createSymmetricCount_ = createAntisymmetricCount_ = 0;
  enabled3D_ = true;
  spectraOnly_ = false;
  mode_ = -1;
  copyCount_ = copyLength_ = 0;
  previousLeft_ = previousRight_ = currentLeft_ = currentRight_ = block_ = nullptr;
  slotCount_ = slotCapacity_ = 0;
  slotLeftRecords_ = slotRightSpectra_ = slotLeftOverlaps_ = slotRightOverlaps_ = nullptr;
  slotOverlapLength_ = 0;
  directFilterLength_ = 0;
}

int BlvsDecoder::Init(const float* table, const int* pairing, const SIGNAL_TYPE* types,
                      int channelCount, int fftOrder, bool spectraOnly, int frameLength,
                      int maxFilterLength, int extraLength) {
  // The channel lists store indices as int16_t, hence the upper limit.
  if (channelCount < 1 || channelCount > INT16_MAX || !types) return kResultInvalid;
  frameLength_ = frameLength;
  maxFilterLength_ = maxFilterLength;
  // A negative reserve would size the direct overlaps below a full-length filter's tail.
  extraLength_ = std::max(extraLength, 0);
  pairing_ = pairing;
  spectraOnly_ = spectraOnly;
  fftOrder_ = fftOrder;
  createChannelCount_ = channelCount;
  // Convolving with L taps leaves a tail of L - 1 samples, and an equalizer's response lengthens
  // the filter. 128 taps with a reserve of 64 need 191 floats.
  slotOverlapLength_ = std::max(0, maxFilterLength + extraLength_ - 1);
  int result = FftWrapper::Create(fft_, fftOrder);
  if (result != 0) return result;
  if (table) {
    table_ = AllocateZeroed<float>(ElementCount(FftSize()));
    if (!table_) return kResultOutOfMemory;
    CopyFloats(table_, table, FftSize());
  }
  result = InitBuffers();
  if (result != 0) return result;
  for (int c = 0; c < channelCount; ++c) {
    // The create counts stay fixed from here on and act as the bank capacities for modes 0 and 1,
    // while the update counts follow each filter set.
    if (types[c] == SIGNAL_TYPE_SYMMETRIC) symmetricChannels_[createSymmetricCount_++] = c;
    if (types[c] == SIGNAL_TYPE_ANTISYMMETRIC) {
      antisymmetricChannels_[createAntisymmetricCount_++] = c;
    }
  }
  updateSymmetricCount_ = createSymmetricCount_;
  updateAntisymmetricCount_ = createAntisymmetricCount_;
  return InitTmpBuffers();
}

void BlvsDecoder::Cleanup() {
  // The banks were created on fft_, so they go before it. This step also reads mode_ to decide
  // whether the input buffers are owned, so mode_ is reset last.
  CleanupFFTs();
  CleanupSources();
  CleanupTmpBuffers();
  CleanupBuffers();
  FftWrapper::Destroy(fft_);
  mode_ = -1;
}

bool BlvsDecoder::IsInitialized() const {
  return fft_ && symmetricChannels_ && antisymmetricChannels_ && block_;
}

int BlvsDecoder::InitBuffers() {
  symmetricChannels_ = AllocateZeroed<int16_t>(ElementCount(createChannelCount_));
  antisymmetricChannels_ = AllocateZeroed<int16_t>(ElementCount(createChannelCount_));
  return symmetricChannels_ && antisymmetricChannels_ ? 0 : 1;
}

void BlvsDecoder::CleanupBuffers() {
  Free(symmetricChannels_);
  Free(antisymmetricChannels_);
  Free(table_);
}

int BlvsDecoder::InitTmpBuffers() {
  float** arrays[5] = {&previousLeft_, &previousRight_, &currentLeft_, &currentRight_, &block_};
  for (float** array : arrays) {
    *array = AllocateZeroed<float>(ElementCount(FftSize()));
    if (!*array) return kResultOutOfMemory;
  }
  return 0;
}

void BlvsDecoder::CleanupTmpBuffers() {
  Free(previousLeft_);
  Free(previousRight_);
  Free(currentLeft_);
  Free(currentRight_);
  Free(block_);
}

int BlvsDecoder::SetupFFTs(int mode) {
  // In mode 2 each bank serves one ear and needs all channels; otherwise the channels are split by
  // symmetry. With 10 symmetric and 6 antisymmetric channels the capacities are 16 and 16, or 10
  // and 6.
  const int capacityA = mode == 2 ? createChannelCount_ : createSymmetricCount_;
  const int capacityB = mode == 2 ? createChannelCount_ : createAntisymmetricCount_;
  int result =
      FftFilter::Create(bankA_, fft_, spectraOnly_, capacityA, maxFilterLength_, extraLength_);
  if (result != 0) return result;
  if (capacityB > 0) {
    result =
        FftFilter::Create(bankB_, fft_, spectraOnly_, capacityB, maxFilterLength_, extraLength_);
    if (result != 0) return result;
    bankB_->SetEqualizer(equalizer_);
  }
  // New banks know nothing of an equalizer attached before a mode change, so it is passed on here.
  bankA_->SetEqualizer(equalizer_);
  inputsA_ = AllocateZeroed<float*>(ElementCount(capacityA));
  inputsB_ = AllocateZeroed<float*>(ElementCount(capacityB));
  return inputsA_ && inputsB_ ? 0 : 1;
}

void BlvsDecoder::CleanupFFTs() {
  // In modes 0 and 1 the entries point into the caller's stream and must not be freed. The copies
  // have to go before the arrays that hold their pointers.
  if (mode_ == 2) FreeInputCopies();
  Free(inputsA_);
  Free(inputsB_);
  FftFilter::Destroy(bankA_);
  FftFilter::Destroy(bankB_);
}

int BlvsDecoder::AllocateInputCopies(int count, int frames) {
  // Copies are reused while they are large enough in both dimensions. Going from 16 x 512 to 9 x
  // 1024 replaces them all, and so does going back.
  if (copyCount_ >= count && copyLength_ >= frames) return 0;
  FreeInputCopies();
  for (int c = 0; c < count; ++c) {
    inputsA_[c] = AllocateZeroed<float>(ElementCount(frames));
    inputsB_[c] = AllocateZeroed<float>(ElementCount(frames));
    if (!inputsA_[c] || !inputsB_[c]) {
      // Counts the half-allocated pair at c too, so that it is released. The count then ends at 0,
      // which ProcessStreamCopies answers with silence.
      copyCount_ = c + 1;
      FreeInputCopies();
      return kResultOutOfMemory;
    }
  }
  copyCount_ = count;
  copyLength_ = frames;
  return 0;
}

void BlvsDecoder::FreeInputCopies() {
  for (int c = 0; c < copyCount_; ++c) {
    Free(inputsA_[c]);
    Free(inputsB_[c]);
  }
  copyCount_ = 0;
  copyLength_ = 0;
}

int BlvsDecoder::UpdateHoaFilters(const float* const* left, const float* const* right,
                                  const int* sizes, const SIGNAL_TYPE* types, int count) {
  const bool hasLeft = left && left[0];
  const bool hasRight = right && right[0];
  const int mode = hasLeft && hasRight ? 2 : hasLeft ? 0 : hasRight ? 1 : -1;
  if (mode == -1) {
    CleanupFFTs();
    mode_ = -1;
    // Process3DOff still needs the stream's channel count when no filters are loaded.
    updateChannelCount_ = std::max(count, 0);
    return 0;
  }

  if (count < 1 || count > createChannelCount_ || !sizes || !types) return kResultInvalid;
  int symmetricCount = 0, antisymmetricCount = 0;
  int symmetricLength = 0, antisymmetricLength = 0, longest = 0;
  for (int c = 0; c < count; ++c) {
    // All checks run before any member changes, so a rejected set leaves the current filters
    // playing.
    if (sizes[c] < 0 || sizes[c] > maxFilterLength_) return kResultInvalid;
    longest = std::max(longest, sizes[c]);
    if (types[c] == SIGNAL_TYPE_SYMMETRIC) {
      ++symmetricCount;
      symmetricLength = std::max(symmetricLength, sizes[c]);
    } else if (types[c] == SIGNAL_TYPE_ANTISYMMETRIC) {
      ++antisymmetricCount;
      antisymmetricLength = std::max(antisymmetricLength, sizes[c]);
    }
  }
  // Mode 2 banks hold every channel, so the split does not matter there. The other modes need at
  // least one symmetric channel, because ProcessStreamInPlace reads its sum from inputsA_[0].
  if (mode != 2 && (symmetricCount > createSymmetricCount_ ||
                    antisymmetricCount > createAntisymmetricCount_ || symmetricCount < 1)) {
    return kResultInvalid;
  }

  if (mode != mode_) {
    // Must run while mode_ still names the old mode, or the mode 2 copies would not be freed.
    // Holding mode_ at -1 during the setup leaves the decoder silent if it fails.
    CleanupFFTs();
    mode_ = -1;
    const int result = SetupFFTs(mode);
    if (result != 0) {
      CleanupFFTs();
      return result;
    }
    mode_ = mode;
  }

  updateChannelCount_ = count;
  updateSymmetricCount_ = symmetricCount;
  updateAntisymmetricCount_ = antisymmetricCount;
  symmetricCount = antisymmetricCount = 0;
  for (int c = 0; c < count; ++c) {
    if (types[c] == SIGNAL_TYPE_SYMMETRIC) symmetricChannels_[symmetricCount++] = c;
    if (types[c] == SIGNAL_TYPE_ANTISYMMETRIC) antisymmetricChannels_[antisymmetricCount++] = c;
  }

  auto load = [](FftFilter* bank, const float* taps, int index, int length) {
    // A left-out filter is loaded with length 0 instead of being skipped, so the later filters
    // keep the index of their input.
    if (!taps) length = 0;
    bank->UpdateTap(taps ? taps : kNoTaps, index, length);
    bank->CompleteUpdate(index, length);
  };
  if (mode == 2) {
    bankA_->SetFilterCountAndLength(count, longest);
    bankB_->SetFilterCountAndLength(count, longest);
    for (int c = 0; c < count; ++c) {
      load(bankA_, left[c], c, sizes[c]);
      load(bankB_, right[c], c, sizes[c]);
    }
    // Comes last, so on failure the filters are loaded but output stays silent until a later call
    // allocates the copies.
    return AllocateInputCopies(count, frameLength_);
  }

  const float* const* filters = hasLeft ? left : right;
  bankA_->SetFilterCountAndLength(symmetricCount, symmetricLength);
  if (bankB_) bankB_->SetFilterCountAndLength(antisymmetricCount, antisymmetricLength);
  // Bank indices are dense. For types symmetric, symmetric, antisymmetric, symmetric, bank A takes
  // channels 0, 1 and 3 as filters 0, 1 and 2, and bank B takes channel 2 as filter 0.
  // ProcessStreamInPlace fills the inputs from the same lists.
  for (int k = 0; k < symmetricCount; ++k) {
    const int c = symmetricChannels_[k];
    load(bankA_, filters[c], k, sizes[c]);
  }
  for (int k = 0; k < antisymmetricCount && bankB_; ++k) {
    const int c = antisymmetricChannels_[k];
    load(bankB_, filters[c], k, sizes[c]);
  }
  return 0;
}

int BlvsDecoder::BankAFilterLength() const { return bankA_ ? bankA_->GetFilterLength() : 0; }

int BlvsDecoder::SetFrameLength(int frameLength) {
  frameLength_ = frameLength;
  // The other modes filter the caller's buffers and have nothing to resize.
  if (mode_ != 2) return 0;
  return AllocateInputCopies(updateChannelCount_, frameLength_);
}

int BlvsDecoder::SetEqualizer(Equalizer* equalizer) {
  equalizer_ = equalizer;
  if (bankA_) bankA_->SetEqualizer(equalizer);
  if (bankB_) bankB_->SetEqualizer(equalizer);
  if (!equalizer) return 0;
  // The overlaps only ever grow. With 128 taps and a reserve of 64 they hold 191 floats: a 50-tap
  // equalizer fits, a 100-tap one needs 227.
  const int reserve = std::max(extraLength_, equalizer->GetFilterLength());
  const int needed = std::max(0, maxFilterLength_ + reserve - 1);
  if (needed <= slotOverlapLength_) return 0;
  return GrowDirectOverlaps(needed);
}

void BlvsDecoder::Process(float** channels, float** out) {
  // Tested before the mode, so the plain stereo mix works without filters. The 3D paths overwrite
  // out, so direct sources have to be added after this call.
  if (!enabled3D_) {
    Process3DOff(channels, out);
  } else if (mode_ == -1) {
    ZeroFloats(out[0], frameLength_);
    ZeroFloats(out[1], frameLength_);
  } else if (mode_ == 2) {
    ProcessStreamCopies(channels, out);
  } else {
    ProcessStreamInPlace(channels, out);
  }
}

void BlvsDecoder::ProcessStreamInPlace(float** channels, float** out) {
  const int frames = frameLength_;
  // Paired channels become their sum (in p) and difference (in a) before filtering: 0.5 and 0.25
  // turn into 0.75 and 0.25. The banks expect channels already separated by symmetry.
  if (pairing_) {
    for (int k = 0; k < updateAntisymmetricCount_; ++k) {
      float* a = channels[antisymmetricChannels_[k]];
      float* p = channels[pairing_[antisymmetricChannels_[k]]];
      spp::AddSubstract(p, a, p, a, frames);
    }
  }
  for (int k = 0; k < updateSymmetricCount_; ++k) inputsA_[k] = channels[symmetricChannels_[k]];
  bankA_->ProcessOla_I_delayReduce(inputsA_, frames);
  // The bank leaves the sum over its channels in the first input buffer, which is one of the
  // caller's channels.
  const float* s = inputsA_[0];
  // Without an antisymmetric part both ears are equal.
  if (!bankB_ || updateAntisymmetricCount_ == 0) {
    CopyFloats(out[0], s, frames);
    CopyFloats(out[1], s, frames);
    return;
  }
  for (int k = 0; k < updateAntisymmetricCount_; ++k) {
    inputsB_[k] = channels[antisymmetricChannels_[k]];
  }
  bankB_->ProcessOla_I_delayReduce(inputsB_, frames);
  const float* a = inputsB_[0];
  // The filters are one ear's: S + A is that ear and S - A the mirrored one.
  if (mode_ == 0) {
    spp::AddSubstract(s, a, out[0], out[1], frames);
  } else {
    // Mode 1 holds the right ear's filters, so the outputs swap: S = 0.5 and A = 0.2 give right
    // 0.7 and left 0.3.
    spp::AddSubstract(s, a, out[1], out[0], frames);
  }
}

void BlvsDecoder::ProcessStreamCopies(float** channels, float** out) {
  const int frames = frameLength_;
  // The copies can be missing or too short after a failed allocation; silence avoids writing past
  // them.
  if (copyCount_ < updateChannelCount_ || copyLength_ < frames) {
    ZeroFloats(out[0], frames);
    ZeroFloats(out[1], frames);
    return;
  }
  for (int c = 0; c < updateChannelCount_; ++c) {
    // Each bank overwrites its inputs, so both need their own copy of the stream.
    CopyFloats(inputsA_[c], channels[c], frames);
    CopyFloats(inputsB_[c], channels[c], frames);
  }
  bankA_->ProcessOla_I_delayReduce(inputsA_, frames);
  bankB_->ProcessOla_I_delayReduce(inputsB_, frames);
  CopyFloats(out[0], inputsA_[0], frames);
  CopyFloats(out[1], inputsB_[0], frames);
}

void BlvsDecoder::Process3DOff(float** channels, float** out) {
  const int frames = frameLength_;
  // Before the first UpdateHoaFilters the count is still 0, and the count given at creation
  // applies.
  const int channelCount = updateChannelCount_ > 0 ? updateChannelCount_ : createChannelCount_;
  if (!pairing_) {
    // W and the first-order left/right component Y (channel 2), its N3D weight sqrt(3) removed.
    if (channelCount < 3) return;
    // out[1] first holds the scaled Y, then one call turns it into both ears, W + Y' on the left
    // and W - Y' on the right. W = 1 and Y = 1.732 give about 2 and 0.
    spp::Scale(channels[2], 0.57735f, out[1], frames);
    spp::AddSubstract(channels[0], out[1], out[0], out[1], frames);
    return;
  }
  ZeroFloats(out[0], frames);
  ZeroFloats(out[1], frames);
  for (int k = 0; k < updateAntisymmetricCount_; ++k) {
    const int a = antisymmetricChannels_[k];
    spp::Add(channels[a], out[1], out[1], frames);
    spp::Add(channels[pairing_[a]], out[0], out[0], frames);
  }
  for (int k = 0; k < updateSymmetricCount_; ++k) {
    const int s = symmetricChannels_[k];
    // Symmetric channels with another channel as partner were already added to the left ear in the
    // loop above. Those paired with themselves are shared by both ears.
    if (pairing_[s] != s) continue;
    spp::ScaleAndAdd(channels[s], 0.5f, out[0], frames);
    spp::ScaleAndAdd(channels[s], 0.5f, out[1], frames);
  }
  // Halves the whole mix: a paired channel reaches its ear at 0.5, a self-paired one reaches each
  // ear at 0.25.
  spp::Scale(out[0], 0.5f, out[0], frames);
  spp::Scale(out[1], 0.5f, out[1], frames);
}

}  // namespace tessaro
