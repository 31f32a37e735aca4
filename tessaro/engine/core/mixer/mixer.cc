/*
 * Builds, configures and tears down a mixer whose parts depend on one another. Create allocates
 * without exceptions, the constructor puts every pointer to null, and Init scans the HRTF set for
 * its sizes before it makes the indexer, encoder, reverberation, buffers and transformer and, for
 * binaural output, the decoder and limitor. An Init that stops halfway is unwound by the same
 * Cleanup the destructor uses. Later changes of rate or equalizer select filters through the
 * indexer and load them into the decoder, orientations are stored with a pending flag, and
 * listener moves are passed on to the sources.
 */
#include "mixer/mixer.h"

#include <cmath>

#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/ambisonic_transformer.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "dsp/equalizer.h"
#include "dsp/limitor.h"
#include "hrtf/hrtf_descriptor_indexer.h"
#include "hx_log.h"
#include "hx_memory.h"
#include "mixer/hrtf_scan.h"
#include "mixer/source.h"
#include "reverb/reverberation.h"

namespace tessaro {

using hrtf::kAnyContainer;

// Being noexcept, it may return null; the new expression then skips the constructor and yields
// null, which Create tests.
void* Mixer::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return hx_malloc(size);
}

void Mixer::operator delete(void* block) noexcept { hx_free(block); }

// On any failure the caller's pointer ends up null, so a non-null mixer is a complete one.
int Mixer::Create(Mixer*& mixer, int order, const hrtf::HrtfReadOnlyDescriptor* set,
                  float samplingRate, _MOX_Ambisonic_Format format, bool attenuation,
                  _MOX_Output output, int frameLength, int extraLength) {
  INTERNAL_RESULT result = kResultOutOfMemory;
  mixer = new (std::nothrow) Mixer(order, set, samplingRate, format, attenuation, output,
                                   frameLength, extraLength, result);
  if (!mixer) return kResultOutOfMemory;
  // Catches a part that is still null although Init reported success.
  if (result == 0 && !mixer->IsInitialized()) result = kResultInvalid;
  if (result != 0) Destroy(mixer);
  return result;
}

void Mixer::Destroy(Mixer*& mixer) {
  delete mixer;
  mixer = nullptr;
}

Mixer::Mixer(int order, const hrtf::HrtfReadOnlyDescriptor* set, float samplingRate,
             _MOX_Ambisonic_Format format, bool attenuation, _MOX_Output output, int frameLength,
             int extraLength, INTERNAL_RESULT& result)
    : internalFormat_(samplingRate, kSpeedOfSound, 1), outputStreamFormat_(internalFormat_) {
  // Must come before Init: Init can return at any step, and Cleanup then relies on null for
  // whatever was not made yet.
  StartUnitialized();
  result = Init(order, set, samplingRate, format, attenuation, output, frameLength, extraLength);
  // After a failed Init, Cleanup runs here and again from the destructor, so it has to leave the
  // members in a state it can meet a second time.
  if (result != 0) Cleanup();
}

Mixer::~Mixer() { Cleanup(); }

void Mixer::StartUnitialized() {
  samplingRate_ = 0.0f;
  output_ = MOX_OUTPUT_BINAURAL;
  outputFormat_ = MOX_AMBISONIC_FORMAT_NONE;
  frameLength_ = extraLength_ = bufferCapacity_ = 0;
  hrtfMaxOrder_ = 0;
  hrtfMaxLength_ = 0;
  fftOrder_ = 0;
  channelCount_ = 0;
  hasHoaFilters_ = false;
  set_ = nullptr;
  encoder_ = nullptr;
  transformer_ = nullptr;
  reverb_ = nullptr;
  decoder_ = nullptr;
  limitor_ = nullptr;
  indexer_ = nullptr;
  equalizer_ = nullptr;
  outputGain_ = 1.0f;
  muted_ = false;
  listenerX_ = listenerY_ = listenerZ_ = 0.0f;
  orientationPending_ = false;
  orientationKind_ = 0;
  eulerA_ = eulerB_ = eulerC_ = 0.0f;
  quaternionX_ = quaternionY_ = quaternionZ_ = 0.0f;
  // With x, y and z at 0, a w of 1 is the identity rotation.
  quaternionW_ = 1.0f;
  listenerRotation_ = RotationMatrix();
  transformerResetPending_ = true;
  sources_ = nullptr;
  sourceCount_ = sourceCapacity_ = 0;
  ambisonicSourceCount_ = objectSourceCount_ = binauralDirectSourceCount_ = 0;
  room_ = nullptr;
  reflectionCount_ = reflectionHoaOrder_ = 0;
  images_ = nullptr;
  imageCapacity_ = 0;
  delayReach_ = delayLineLength_ = 0;
}

// Returns at the first failure without undoing anything; the constructor's Cleanup releases what
// was made. The arguments are checked before any allocation.
int Mixer::Init(int order, const hrtf::HrtfReadOnlyDescriptor* set, float samplingRate,
                _MOX_Ambisonic_Format format, bool attenuation, _MOX_Output output, int frameLength,
                int extraLength) {
  const bool binaural = output == MOX_OUTPUT_BINAURAL;
  // Only binaural output requires a set; other outputs may run without one and then have no
  // indexer.
  if (binaural && !set) return kResultInvalid;
  if (!IsValidFrameLength(frameLength)) return kResultInvalid;
  // FuMa tables stop at order 3; a higher order would index past them.
  if (!binaural && format == MOX_AMBISONIC_FORMAT_FUMA && order > 3) return kResultInvalid;

  // The scan comes first because the longest filter decides the FFT order, and that in turn sizes
  // the decoder.
  LOCAL_computeMaxOrderAndLength(set, order, samplingRate, hrtfMaxOrder_, hrtfMaxLength_);
  samplingRate_ = samplingRate;
  extraLength_ = extraLength;
  if (CalculateEffectiveOrder(hrtfMaxLength_, extraLength_, fftOrder_) != 0) return kResultInvalid;

  outputFormat_ = format;
  output_ = output;
  frameLength_ = frameLength;
  bufferCapacity_ = frameLength;
  // The encoder and the transformer work in the internal format; the format the caller asked for
  // goes into the output stream format only.
  internalFormat_ = AmbisonicFormat(samplingRate, kSpeedOfSound, order, order, 0);
  outputStreamFormat_ = AmbisonicFormat(samplingRate, kSpeedOfSound, order, order, format);
  channelCount_ = internalFormat_.GetChannelCount();
  set_ = set;

  if (set) {
    if (hrtf::HrtfDescriptorIndexer::Create(indexer_, set) != 0) return kResultOutOfMemory;
  }
  int result = AmbisonicEncoder::Create(encoder_, internalFormat_, frameLength, attenuation);
  if (result != 0) return result;
  result = Reverberation::Create(reverb_, binaural, samplingRate, frameLength);
  if (result != 0) return result;
  if (!reverb_) return kResultInvalid;

  // No room is attached yet, so the lines start at the minimum reach; SetSamplingRate can lengthen
  // them later.
  delayReach_ = kMinimumDelayLineLength;
  delayLineLength_ = ReachToDelayLineLength(delayReach_, bufferCapacity_);

  result = AllocateBuffers(buffers_, channelCount_, bufferCapacity_);
  if (result != 0) return result;

  result = AmbisonicTransformer::Create(transformer_, internalFormat_, true);
  if (result != 0) return result;
  transformerResetPending_ = true;

  // Other outputs end here without decoder and limitor, which is why IsInitialized asks for those
  // two only in the binaural case.
  if (!binaural) return 0;
  // Capacity follows the highest order in the set, while the working order is set separately just
  // below and may be lower.
  result = AmbisonicBinauralDecoder::Create(decoder_, fftOrder_, hrtfMaxOrder_, frameLength,
                                            static_cast<int>(hrtfMaxLength_), extraLength_);
  if (result != 0) return result;
  decoder_->SetEncodingFormat(order, order);
  // Needs both the indexer and the decoder, so it cannot move further up.
  result = SelectAndLoadFilters();
  if (result != 0) return result;
  return Limitor::Create(limitor_, MAX_SIGNAL, 2, static_cast<int>(samplingRate), 1.0f);
}

void Mixer::Cleanup() {
  // Each destruction takes the source out of the list.
  while (sourceCount_ > 0) {
    Source* source = sources_[sourceCount_ - 1];
    Source::Destroy(source);
  }
  hx_free(sources_);
  sources_ = nullptr;
  sourceCapacity_ = 0;
  // Sources are gone by now, so nothing still refers to the descriptions that the encoder drops
  // here.
  if (encoder_) encoder_->RemoveAllSources();
  ambisonicSourceCount_ = objectSourceCount_ = binauralDirectSourceCount_ = 0;
  Limitor::Destroy(limitor_);
  AmbisonicBinauralDecoder::Destroy(decoder_);
  AmbisonicTransformer::Destroy(transformer_);
  buffers_ = StreamBuffers();
  // An attached equalizer belongs to the Mixer and is destroyed with it, whereas the room record
  // below belongs to the caller and is only forgotten.
  Equalizer::Destroy(equalizer_);
  Reverberation::Destroy(reverb_);
  room_ = nullptr;
  hx_free(images_);
  images_ = nullptr;
  imageCapacity_ = 0;
  AmbisonicEncoder::Destroy(encoder_);
  hrtf::HrtfDescriptorIndexer::Destroy(indexer_);
}

bool Mixer::IsInitialized() const {
  const bool common =
      encoder_ && transformer_ && reverb_ && buffers_.encoded && buffers_.transformed;
  if (!IsBinaural()) return common && buffers_.output;
  return common && indexer_ && buffers_.left && buffers_.right && buffers_.output && decoder_ &&
         limitor_;
}

// Tests the squared length against 1 with a tolerance of 1e-5: (0, 0, 0, 1.001) gives 1.002001 and
// is refused. A NaN component makes the comparison false and is refused too.
bool Mixer::IsValidQuaternion(float x, float y, float z, float w) {
  return std::fabs(x * x + y * y + z * z + w * w - 1.0f) < 1e-5f;
}

// Exact comparison works because these whole numbers are all representable as float; a rate that
// is slightly off is not accepted.
bool Mixer::IsValidSamplingRate(float rate) {
  return rate == 22050.0f || rate == 32000.0f || rate == 44100.0f || rate == 48000.0f ||
         rate == 88200.0f || rate == 96000.0f;
}

// Finds the smallest power of two, from 2^8 to 2^19, that holds 2 * taps - 1 samples. With 256
// taps the span is 511 and the order 9; with 257 it is 513 and the order 10. The largest total
// that fits is 262144 taps; beyond that fftOrder is set to 20 and the call fails.
int Mixer::CalculateEffectiveOrder(unsigned int length, int extraLength, int& fftOrder) {
  const unsigned long long taps =
      static_cast<unsigned long long>(length) + static_cast<unsigned long long>(extraLength);
  // Zero taps are handled apart, since 0 - 1 would wrap to the largest unsigned value and no order
  // would fit.
  const unsigned long long span = taps == 0 ? 0 : 2 * taps - 1;
  for (int k = 8; k <= 19; ++k) {
    if (span <= (1ull << k)) {
      fftOrder = k;
      return 0;
    }
  }
  fftOrder = 20;
  return kResultInvalid;
}

int Mixer::RoomDimensionToDelayLineLength(float width, float length, float height, float rate) {
  // fmax passes over a NaN operand when the other is a number, so the extent is NaN only if all
  // three sides are.
  const float extent = std::fmax(width, std::fmax(length, height));
  const double samples = 2.0 * extent / kSpeedOfSound * rate;
  // A NaN extent or rate has no length to give: the minimum, like an empty room.
  if (!(samples >= kMinimumDelayLineLength)) return kMinimumDelayLineLength;
  // Rooms too large for an int get the largest delay line an int can describe.
  if (samples >= 2147483647.0) return 2147483647;
  return static_cast<int>(samples);
}

// Allows three times the longest side, against two in RoomDimensionToDelayLineLength, rounded up
// with one sample to spare. The negated comparison sends NaN to the minimum, and the cap keeps the
// conversion to int in range even for an infinite room.
int Mixer::ReflectionReach(float width, float length, float height, float rate) {
  const float extent = std::fmax(width, std::fmax(length, height));
  const double samples = std::ceil(3.0 * extent / kSpeedOfSound * rate) + 1.0;
  if (!(samples > kMinimumDelayLineLength)) return kMinimumDelayLineLength;
  // 87 s at 48 kHz, a room of about 10 km: larger (or infinite) rooms keep 16 MB lines per source
  // and their farthest images read the oldest sample.
  constexpr double kLargest = 1 << 22;
  return samples < kLargest ? static_cast<int>(samples) : static_cast<int>(kLargest);
}

// ---- HRTF filters -------------------------------------------------------------------------

int Mixer::SelectHoaFilter(hrtf::HrtfDescriptorIndexer* indexer, int order, float rate,
                           bool& found) const {
  const int result = indexer->SelectHoaFilter(kAnyContainer, static_cast<uint32_t>(order), rate);
  found = result == 0;
  // A 2 from the indexer is taken as no match: success, with `found` false. Any other non-zero
  // code becomes 2 here, so to callers of this method a 2 means failure.
  return result == 0 || result == 2 ? 0 : 2;
}

// Uses whatever the indexer selected last, so a successful SelectHoaFilter must come just before.
// `order` serves only the warning.
int Mixer::LoadHoaFilters(hrtf::HrtfDescriptorIndexer* indexer, bool found, int order) {
  static const float* const kNoFilters[kMaxAmbisonicChannels] = {};
  int result;
  if (found) {
    result = decoder_->UpdateHoaFilters(indexer->LeftHoaFilters(), indexer->RightHoaFilters(),
                                        indexer->SelectedFilterLength());
  } else {
    // Clears the decoder's filters by passing null for every channel and length 0, so that none of
    // an earlier selection stay in use.
    result = decoder_->UpdateHoaFilters(kNoFilters, kNoFilters, 0);
  }
  // Set only when filters were found and the decoder took them. A set without a match still
  // returns the decoder's result, so the Mixer can go on without HOA filters.
  hasHoaFilters_ = found && result == 0;
  if (!found) WarnWithoutHoaFilters(order);
  return result;
}

int Mixer::SelectAndLoadFilters() {
  bool found = false;
  if (SelectHoaFilter(indexer_, GetHOAOrder(), samplingRate_, found) != 0) return kResultInvalid;
  // Wildcards and direction (0, 0) merely probe the set at this rate: finding no speaker (2) is
  // accepted, other errors are not.
  const int direct = indexer_->SelectBinauralDirectSpeaker(kAnyContainer, kAnyContainer, 0.0f, 0.0f,
                                                           samplingRate_);
  if (direct != 0 && direct != 2) return kResultInvalid;
  return LoadHoaFilters(indexer_, found, GetHOAOrder());
}

void Mixer::WarnWithoutHoaFilters(int order) const {
  HX_LOG(HX_LOG_LEVEL_WARNING,
         "HRTF set has no HOA filter for order %d at %.0f Hz: object sources render silent", order,
         static_cast<double>(samplingRate_));
}

// The sources' orientation hook is reused here because a change of rate, like a turn of the
// listener, can make another speaker the right one.
void Mixer::ForgetBinauralDirectChoices() {
  for (int i = 0; i < sourceCount_; ++i) sources_[i]->OnMixerOrientationChanged();
}

// True for an empty list as well; callers that need at least one source must check the count
// themselves.
bool Mixer::AllSourcesBinauralDirect() const {
  for (int i = 0; i < sourceCount_; ++i) {
    if (!sources_[i]->IsBinauralDirect()) return false;
  }
  return true;
}

// ---- Settings -----------------------------------------------------------------------------

int Mixer::SetSamplingRate(float rate) {
  // The filters are switched before any member changes, so a failure leaves the old rate in force
  // everywhere below.
  if (IsBinaural()) {
    const int result = SwitchFiltersToRate(rate);
    if (result != 0) return result;
  }
  samplingRate_ = rate;
  internalFormat_.SetSamplingFrequency(rate);
  outputStreamFormat_.SetSamplingFrequency(rate);
  ForgetBinauralDirectChoices();
  if (equalizer_) equalizer_->SelectIR(rate);
  // Image delays are converted to samples at the new rate: keep them inside the lines.
  if (room_) {
    const int reach = ReflectionReach(room_->width, room_->length, room_->height, rate);
    // Lines only grow here. The new reach is recorded after the resize has succeeded, so
    // delayReach_ does not claim more than the lines were sized for.
    if (reach > delayReach_ &&
        ResizeDelayLines(ReachToDelayLineLength(reach, bufferCapacity_)) == 0) {
      delayReach_ = reach;
    }
  }
  return 0;
}

int Mixer::SetEqualizer(Equalizer* equalizer) {
  if (!IsBinaural()) return kResultInvalid;
  if (equalizer) {
    // The FFT filters reserve only the extra length for the response, at the Mixer's FFT size.
    if (equalizer->GetFilterLength() > extraLength_ || equalizer->GetFftOrder() != fftOrder_) {
      return kResultInvalid;
    }
    // ApplyIR filters the equalizer's own frame length of the ear arrays.
    if (equalizer->SetFrameLength(frameLength_) != 0) return kResultOutOfMemory;
  }
  // Kept for the way back if the new equalizer is refused. On success the earlier one is detached
  // but not destroyed here.
  Equalizer* previous = equalizer_;
  equalizer_ = equalizer;
  // The response for the current rate must be chosen before the filters are loaded, since loading
  // builds the equalized spectra from it.
  if (equalizer) equalizer->SelectIR(samplingRate_);
  // The HOA banks make their equalized spectra when the filters are loaded.
  int result = decoder_->SetEqualizer(equalizer);
  // Removing the equalizer (null) needs no new selection, so the reload is done only when one is
  // attached.
  if (result == 0 && equalizer) result = SelectAndLoadFilters();
  if (result != 0) {
    // The caller keeps an equalizer that was refused: it must not stay attached, or the Mixer
    // would use and finally free an equalizer the caller frees.
    equalizer_ = previous;
    decoder_->SetEqualizer(previous);
    if (previous) SelectAndLoadFilters();
  }
  decoder_->ResetBuffersDirectAdd();
  return result;
}

// Only stores the values and marks them pending. Kind 2 means quaternion and 1 Euler angles, so
// the later of the two setters decides. The length is not checked here; IsValidQuaternion is the
// test for that.
void Mixer::SetQuaternion(float x, float y, float z, float w) {
  quaternionX_ = x;
  quaternionY_ = y;
  quaternionZ_ = z;
  quaternionW_ = w;
  orientationKind_ = 2;
  orientationPending_ = true;
}

// Returns the last quaternion stored; SetEulerAngles does not update it, and the Euler getter
// likewise ignores quaternions.
void Mixer::GetQuaternion(float* x, float* y, float* z, float* w) const {
  *x = quaternionX_;
  *y = quaternionY_;
  *z = quaternionZ_;
  *w = quaternionW_;
}

void Mixer::SetEulerAngles(float a, float b, float c) {
  eulerA_ = a;
  eulerB_ = b;
  eulerC_ = c;
  orientationKind_ = 1;
  orientationPending_ = true;
}

void Mixer::GetEulerAngles(float* a, float* b, float* c) const {
  *a = eulerA_;
  *b = eulerB_;
  *c = eulerC_;
}

// With a room attached, a position outside it is refused before anything is stored. Otherwise the
// new position is stored first, then each source is updated, ambisonic ones excepted; the first
// source that fails ends the loop with its code.
int Mixer::SetListenerPosition(float x, float y, float z) {
  if (room_ && !IsPositionWithinRoom(x, y, z)) return kResultInvalid;
  listenerX_ = x;
  listenerY_ = y;
  listenerZ_ = z;
  for (int i = 0; i < sourceCount_; ++i) {
    if (sources_[i]->IsAmbisonic()) continue;
    const int result = sources_[i]->UpdateSourcePosition();
    if (result != 0) return result;
  }
  return 0;
}

void Mixer::GetListenerPosition(float* x, float* y, float* z) const {
  *x = listenerX_;
  *y = listenerY_;
  *z = listenerZ_;
}

// The comparison is strict, so a point on a wall is outside: a width of 4 accepts x between -2 and
// 2, both excluded. Without a room the answer is false, which is why SetListenerPosition tests
// room_ first.
bool Mixer::IsPositionWithinRoom(float x, float y, float z) const {
  if (!room_) return false;
  return std::fabs(x) < room_->width / 2 && std::fabs(y) < room_->length / 2 &&
         std::fabs(z) < room_->height / 2;
}

// Without a decoder, as with non-binaural output, this does nothing and Is3DEnabled reports false;
// the limitor pair below behaves the same way.
void Mixer::Enable3D(bool enable) {
  if (decoder_) decoder_->Enable3D(enable);
}

bool Mixer::Is3DEnabled() const { return decoder_ && decoder_->Is3DEnabled(); }

void Mixer::EnableLimitor(bool enable) {
  if (limitor_) limitor_->Enable(enable);
}

bool Mixer::IsLimitorEnabled() const { return limitor_ && limitor_->IsEnabled(); }

// No null test is needed, as the encoder exists for every output kind once Create has succeeded.
void Mixer::EnableAttenuation(bool enable) { encoder_->EnableAttenuation(enable); }

bool Mixer::IsAttenuating() const { return encoder_->IsAttenuationEnabled(); }

}  // namespace tessaro
