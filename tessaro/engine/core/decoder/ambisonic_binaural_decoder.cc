/*
 * Wraps a BlvsDecoder for a full-sphere or mixed-order ambisonic stream, deriving the channel
 * count and each channel's mirror symmetry from the stream's orders. Create sizes the wrapped
 * decoder for a full sphere. SetEncodingFormat has to come before UpdateHoaFilters, because the
 * count and the types are computed from the stored orders; Decode then runs the loaded filters.
 * The forwarding methods use blvs_ directly and so need a successful Create.
 */
#include "decoder/ambisonic_binaural_decoder.h"

#include "ambisonics/ambisonic_format.h"
#include "hx_memory.h"

namespace tessaro {

void* AmbisonicBinauralDecoder::operator new(size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void AmbisonicBinauralDecoder::operator delete(void* block) noexcept { hx_free(block); }

int AmbisonicBinauralDecoder::Create(AmbisonicBinauralDecoder*& decoder, int fftOrder, int order,
                                     int frameLength, int maxFilterLength, int extraLength) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  // The nothrow operator new reports failure by returning null, and the constructor then does not
  // run. A constructor cannot return a code, so it hands back Init's result through the reference.
  decoder = new (std::nothrow)
      AmbisonicBinauralDecoder(fftOrder, order, frameLength, maxFilterLength, extraLength, result);
  if (!decoder) return kResultOutOfMemory;
  if (result != 0) Destroy(decoder);
  return result;
}

void AmbisonicBinauralDecoder::Destroy(AmbisonicBinauralDecoder*& decoder) {
  delete decoder;
  decoder = nullptr;
}

AmbisonicBinauralDecoder::AmbisonicBinauralDecoder(int fftOrder, int order, int frameLength,
                                                   int maxFilterLength, int extraLength,
                                                   INTERNAL_RESULT& result) {
  // Init can return before it assigns blvs_, for example on a negative order, and Cleanup would
  // then delete an indeterminate pointer.
  StartUnitialized();
  result = Init(fftOrder, order, frameLength, maxFilterLength, extraLength);
  if (result != 0) Cleanup();
}

AmbisonicBinauralDecoder::~AmbisonicBinauralDecoder() { Cleanup(); }

void AmbisonicBinauralDecoder::StartUnitialized() {
  fftOrder_ = 0;
  horizontalOrder_ = verticalOrder_ = 0;
  order_ = 0;
  hoaFilterLength_ = 0;
  maxFilterLength_ = extraLength_ = 0;
  blvs_ = nullptr;
}

int AmbisonicBinauralDecoder::Init(int fftOrder, int order, int frameLength, int maxFilterLength,
                                   int extraLength) {
  if (order < 0) return kResultInvalid;
  fftOrder_ = fftOrder;
  order_ = order;
  maxFilterLength_ = maxFilterLength;
  extraLength_ = extraLength;
  // Order 3 gives room for 16 channels. The full-sphere types built here also cap how many
  // symmetric and antisymmetric channels a later one-ear filter set may have.
  const int count = (order + 1) * (order + 1);
  SIGNAL_TYPE* types = static_cast<SIGNAL_TYPE*>(hx_malloc(sizeof(SIGNAL_TYPE) * count));
  if (!types) return kResultOutOfMemory;
  FillTypes(types, count, order);
  const int result = BlvsDecoder::Create(blvs_, nullptr, nullptr, types, count, fftOrder, false,
                                         frameLength, maxFilterLength, extraLength);
  // BlvsDecoder::Create has turned the types into its own channel lists by now, so the array can
  // go.
  hx_free(types);
  return result;
}

// A failed construction runs this twice, from the constructor and from the destructor.
// BlvsDecoder::Destroy nulls blvs_, so the second pass deletes a null pointer, which does nothing.
void AmbisonicBinauralDecoder::Cleanup() { BlvsDecoder::Destroy(blvs_); }

bool AmbisonicBinauralDecoder::IsInitialized() const { return blvs_ != nullptr; }

void AmbisonicBinauralDecoder::SetEncodingFormat(int horizontalOrder, int verticalOrder) {
  // Only stored here; the loaded filters and channel types stay as they are until the next
  // UpdateHoaFilters.
  horizontalOrder_ = horizontalOrder;
  verticalOrder_ = verticalOrder;
}

void AmbisonicBinauralDecoder::FillTypes(SIGNAL_TYPE* types, int count, int verticalOrder) {
  const int fullSphere = (verticalOrder + 1) * (verticalOrder + 1);
  for (int i = 0; i < count; ++i) {
    if (i < fullSphere) {
      int order = 0, degree = 0, sign = 0;
      AmbisonicFormat::Index2MNS(i, order, degree, sign);
      types[i] = sign < 0 ? SIGNAL_TYPE_ANTISYMMETRIC : SIGNAL_TYPE_SYMMETRIC;
    } else {
      // Above the vertical order, channels come in pairs with the symmetric one first. Horizontal
      // order 3 with vertical order 1 gives 8 channels, and channels 4 to 7 are symmetric,
      // antisymmetric, symmetric, antisymmetric.
      types[i] = (i - fullSphere) % 2 ? SIGNAL_TYPE_ANTISYMMETRIC : SIGNAL_TYPE_SYMMETRIC;
    }
  }
}

void AmbisonicBinauralDecoder::FillSizes(int* sizes, int count, int length) {
  for (int i = 0; i < count; ++i) sizes[i] = length;
}

int AmbisonicBinauralDecoder::UpdateHoaFilters(const float* const* left, const float* const* right,
                                               int length) {
  const int count = AmbisonicFormat::OrderToChannelCount(horizontalOrder_, verticalOrder_);
  SIGNAL_TYPE* types = static_cast<SIGNAL_TYPE*>(hx_malloc(sizeof(SIGNAL_TYPE) * count));
  int* sizes = static_cast<int*>(hx_malloc(sizeof(int) * count));
  int result = kResultOutOfMemory;
  // If either array is missing, blvs_ is not touched and the earlier filters stay in use.
  if (types && sizes) {
    FillTypes(types, count, verticalOrder_);
    FillSizes(sizes, count, length);
    hoaFilterLength_ = length;
    result = blvs_->UpdateHoaFilters(left, right, sizes, types, count);
  }
  hx_free(types);
  hx_free(sizes);
  return result;
}

void AmbisonicBinauralDecoder::Decode(float** channels, float** out) {
  blvs_->Process(channels, out);
}

void AmbisonicBinauralDecoder::DecodeDirectAdd(const float* source, float gain, float** out,
                                               int slot) {
  blvs_->ProcessDirectAdd(source, gain, out, slot);
}

void AmbisonicBinauralDecoder::UpdateBinauralDirectFilters(const float** left, const float** right,
                                                           float weight, int length, int speakerA,
                                                           int speakerB, int slot) {
  blvs_->UpdateBinauralDirectFilters(left, right, weight, length, speakerA, speakerB, slot);
}

void AmbisonicBinauralDecoder::ResetBuffersDirectAdd() { blvs_->ResetBuffersDirectAdd(); }

int AmbisonicBinauralDecoder::AddBinauralDirectSource() { return blvs_->AddBinauralDirectSource(); }

void AmbisonicBinauralDecoder::RemoveBinauralDirectSource(int slot) {
  blvs_->RemoveBinauralDirectSource(slot);
}

int AmbisonicBinauralDecoder::SetEqualizer(Equalizer* equalizer) {
  return blvs_->SetEqualizer(equalizer);
}

int AmbisonicBinauralDecoder::SetFrameLength(int frameLength) {
  return blvs_->SetFrameLength(frameLength);
}

void AmbisonicBinauralDecoder::Enable3D(bool enable) { blvs_->Enable3D(enable); }

bool AmbisonicBinauralDecoder::Is3DEnabled() const { return blvs_->Is3DEnabled(); }

int AmbisonicBinauralDecoder::TotalLatency() const {
  // Meaningful once UpdateHoaFilters has created bank A, whose length it reads: N = 1024 and L =
  // 129 give 896 samples.
  return blvs_->FftSize() - blvs_->BankAFilterLength() + 1;
}

}  // namespace tessaro
