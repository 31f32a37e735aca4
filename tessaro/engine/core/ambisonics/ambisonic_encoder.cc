/*
 * Spreads mono sources over the channels of an ambisonic stream, with one gain per channel that
 * follows from the source's direction and, when attenuation is on, its distance. The encoder owns
 * a growing array of source descriptions, which hold their position and gains. Changing a
 * position, or a setting that affects the gains, recomputes them through UpdateGains, and the
 * encode calls then only apply what is stored. Callers therefore create a source first, move it as
 * needed and encode block by block. A separate scratch buffer is managed at the end.
 */
#include "ambisonics/ambisonic_encoder.h"

#include <algorithm>
#include <new>

#include "hx_memory.h"

namespace tessaro {

namespace {

// The array doubles from here, 4 to 8 to 16, so this must stay above zero.
constexpr int kInitialSourceSlots = 4;

}  // namespace

// Allocation failure comes back as 1 with a null encoder, not as an exception. The caller ends the
// encoder's life with Destroy, which also clears the caller's pointer.
int AmbisonicEncoder::Create(AmbisonicEncoder*& encoder, const AmbisonicFormat& format,
                             int frameLength, bool attenuation) {
  encoder = new (std::nothrow) AmbisonicEncoder(format, frameLength, attenuation);
  return encoder != nullptr ? 0 : 1;
}

void AmbisonicEncoder::Destroy(AmbisonicEncoder*& encoder) {
  delete encoder;
  encoder = nullptr;
}

AmbisonicEncoder::AmbisonicEncoder(const AmbisonicFormat& format, int frameLength, bool attenuation)
    : format_(format), frameLength_(frameLength), attenuationEnabled_(attenuation) {
  InitEncode();
}

AmbisonicEncoder::~AmbisonicEncoder() {
  // The descriptions must go before the array, which holds the pointers needed to destroy them.
  RemoveAllSources();
  hx_free(sources_);
  FreeTemporaryMemory();
}

// Clears the output first, so each failure returns with a null description. The encoder keeps
// ownership of what it hands out; the pointer is valid until the source is removed or the encoder
// is destroyed.
int AmbisonicEncoder::NewSource(ElementarySourceDescription*& description, float azimuth,
                                float elevation, float distance, Attenuation* attenuation) {
  description = nullptr;
  if (sources_ == nullptr) {
    sources_ = static_cast<ElementarySourceDescription**>(
        hx_malloc(sizeof(ElementarySourceDescription*) * kInitialSourceSlots));
    if (sources_ == nullptr) return kResultOutOfMemory;
    sourceCapacity_ = kInitialSourceSlots;
  }
  // Room is made before the description is created, so a failed growth leaves no description to
  // clean up. The old array is released only after the copy, and a failed allocation leaves the
  // existing sources in place. The fifth source takes the capacity from 4 to 8.
  if (sourceCount_ == sourceCapacity_) {
    const int capacity = sourceCapacity_ * 2;
    auto grown = static_cast<ElementarySourceDescription**>(
        hx_malloc(sizeof(ElementarySourceDescription*) * capacity));
    if (grown == nullptr) return kResultOutOfMemory;
    std::copy(sources_, sources_ + sourceCount_, grown);
    hx_free(sources_);
    sources_ = grown;
    sourceCapacity_ = capacity;
  }
  ElementarySourceDescription* created = nullptr;
  const int result = ElementarySourceDescription::Create(created, frameLength_,
                                                         format_.GetChannelCount(), attenuation);
  if (result != 0) return result;
  sources_[sourceCount_++] = created;
  description = created;
  UpdateGains(created, azimuth, elevation, distance);
  return 0;
}

void AmbisonicEncoder::SetSourcePosition(ElementarySourceDescription* description, float azimuth,
                                         float elevation, float distance) {
  UpdateGains(description, azimuth, elevation, distance);
}

void AmbisonicEncoder::SetSourcePositionInternal(ElementarySourceDescription* description,
                                                 float azimuth, float elevation, float distance,
                                                 bool force, bool& changed) {
  // Compared before UpdateGains overwrites the stored distance. Only the distance counts, after
  // clamping: with a minimum of 1, moving from 0.5 to 0.8 reports no change unless force is set.
  // The gains are recomputed in either case.
  changed = force || std::max(distanceMin_, distance) != description->GetDistance();
  UpdateGains(description, azimuth, elevation, distance);
}

// A pointer that is not in the list is ignored. The sources behind the removed one move up a slot,
// which keeps their order. The caller's own copy of the pointer must not be used afterwards.
void AmbisonicEncoder::RemoveSource(ElementarySourceDescription* description) {
  ElementarySourceDescription** end = sources_ + sourceCount_;
  ElementarySourceDescription** found = std::find(sources_, end, description);
  if (sources_ == nullptr || found == end) return;
  std::copy(found + 1, end, found);
  --sourceCount_;
  ElementarySourceDescription::Destroy(description);
}

void AmbisonicEncoder::RemoveAllSources() {
  for (int i = 0; i < sourceCount_; ++i) ElementarySourceDescription::Destroy(sources_[i]);
  // The array and its capacity stay, ready for new sources.
  sourceCount_ = 0;
}

bool AmbisonicEncoder::ContainSource(const ElementarySourceDescription* description) const {
  // Compares addresses only, so it can be asked about a source that has already been removed.
  return sources_ != nullptr &&
         std::find(sources_, sources_ + sourceCount_, description) != sources_ + sourceCount_;
}

void AmbisonicEncoder::EnableAttenuation(bool enabled) {
  if (enabled == attenuationEnabled_) return;
  attenuationEnabled_ = enabled;
  UpdateAllGains();
}

void AmbisonicEncoder::SetDistanceMin(float distance) {
  distanceMin_ = distance;
  // With attenuation off the distance gain is 1 whatever the minimum, so the gains need no update.
  if (attenuationEnabled_) UpdateAllGains();
}

int AmbisonicEncoder::SetFrameLength(int frameLength) {
  frameLength_ = frameLength;
  for (int i = 0; i < sourceCount_; ++i) sources_[i]->SetFrameLength(frameLength);
  // The scratch buffer is replaced only if it exists and is too short; it does not shrink with the
  // frame length. The result can be an out-of-memory code, by which time the new length is already
  // set.
  if (scratch_ != nullptr && scratchSize_ < frameLength)
    return AllocateTemporaryMemory(frameLength);
  return 0;
}

// Every gain change ends up here. The direction alone determines the harmonics, and the distance
// adds one common gain. That gain is 1 when attenuation is off, the clamped distance is not above
// zero, or the source has no law. The local array limits the format to kMaxAmbisonicChannels.
void AmbisonicEncoder::UpdateGains(ElementarySourceDescription* description, float azimuth,
                                   float elevation, float distance) {
  const float clamped = std::max(distanceMin_, distance);
  description->SetPosition(azimuth, elevation, clamped);
  float harmonics[kMaxAmbisonicChannels];
  ComputeEncodingVector(azimuth, elevation, harmonics);
  Attenuation* law = description->GetAttenuation();
  const float gain =
      attenuationEnabled_ && clamped > 0.0f && law != nullptr ? law->Calculate(clamped) : 1.0f;
  description->SetGains(harmonics, gain, true);
}

void AmbisonicEncoder::UpdateAllGains() {
  for (int i = 0; i < sourceCount_; ++i) {
    ElementarySourceDescription* d = sources_[i];
    // Feeding the stored position back in applies the current attenuation switch and clamps again,
    // so a raised minimum distance takes effect.
    UpdateGains(d, d->GetAzimuth(), d->GetElevation(), d->GetDistance());
  }
}

// An order up to the vertical one contributes 2n + 1 channels; above it only the 2 horizontal ones
// remain. With horizontal order 3 and vertical order 1 the sum is 1 + 3 + 2 + 2 = 8. Orders beyond
// the horizontal one add nothing.
int AmbisonicEncoder::ChannelCountOfOrder(int order) const {
  order = std::min(order, format_.GetHorizontalOrder());
  int count = 0;
  for (int i = 0; i <= order; ++i) count += i <= format_.GetVerticalOrder() ? 2 * i + 1 : 2;
  return count;
}

void AmbisonicEncoder::Encode(ElementarySourceDescription* description, const float* input,
                              float* const* stream, int order, int offset, int frames, bool add) {
  // The channel count is held to what both the format and the description have, so a high
  // requested order cannot run past either.
  const int available = std::min(format_.GetChannelCount(), description->GetChannelCount());
  const int count = std::min(ChannelCountOfOrder(order), available);
  if (add) {
    description->MulAdd(input, stream, count, offset, frames);
    return;
  }
  description->Mul(input, stream, count, offset, frames);
  // Stream channels beyond the description's own are set to zero for this block: with 16 in the
  // format and 9 in the description, channels 9 to 15. The adding path returns earlier, because
  // there such channels must keep what they hold.
  for (int c = std::max(count, description->GetChannelCount()); c < format_.GetChannelCount();
       ++c) {
    std::fill(stream[c] + offset, stream[c] + offset + frames, 0.0f);
  }
}

void AmbisonicEncoder::EncodeIndividual(ElementarySourceDescription* description,
                                        const float* input, float* const* stream, int order,
                                        int offset, int frames) {
  if (frames > 0) Encode(description, input, stream, order, offset, frames, false);
}

// Accumulates into the stream, so the block must already hold valid samples, for instance from
// EncodeIndividual for the first source.
void AmbisonicEncoder::EncodeIndividualAdd(ElementarySourceDescription* description,
                                           const float* input, float* const* stream, int order,
                                           int offset, int frames) {
  if (frames > 0) Encode(description, input, stream, order, offset, frames, true);
}

void AmbisonicEncoder::ComputeEncodingVector(float azimuth, float elevation, float* out) const {
  getambicomponents_azimelev(out, format_.GetHorizontalOrder(), format_.GetVerticalOrder(), azimuth,
                             elevation, format_.GetEncodingConvention());
}

void AmbisonicEncoder::ComputeEncodingVector(float x, float y, float z, float* out) const {
  getambicomponents_inline(out, format_.GetHorizontalOrder(), format_.GetVerticalOrder(), x, y, z,
                           format_.GetEncodingConvention());
}

// Ones mean no conversion: multiplying by this vector leaves each channel as it is.
void AmbisonicEncoder::ComputeCompatibilityVector(float* out) const {
  std::fill(out, out + format_.GetChannelCount(), 1.0f);
}

void AmbisonicEncoder::ComputeCompatibilityVector(float* out, int to) const {
  ComputeCompatibilityVector(out, format_.GetEncodingConvention(), to);
}

// Both tables are indexed by order, and their quotient takes a component from one convention to
// the other: a target factor of 3 over a source factor of 2 gives 1.5. All components of an order
// share that value.
void AmbisonicEncoder::ComputeCompatibilityVector(float* out, int from, int to) const {
  const double* source = GetConventionFactorTable(from);
  const double* target = GetConventionFactorTable(to);
  float perOrder[kMaxAmbisonicOrder + 1] = {};
  const int orders = std::min(format_.GetHorizontalOrder(), kMaxAmbisonicOrder);
  for (int n = 0; n <= orders; ++n) perOrder[n] = static_cast<float>(target[n] / source[n]);
  DispatchPerOrderToPerComponentVector(perOrder, out);
}

// Repeats each order's value over its channels, with the same channel rule as ChannelCountOfOrder.
// Horizontal order 2 with vertical order 1 fills six entries: one for order 0, three for order 1
// and two for order 2.
void AmbisonicEncoder::DispatchPerOrderToPerComponentVector(const float* perOrder,
                                                            float* out) const {
  out[0] = perOrder[0];
  int channel = 1;
  for (int n = 1; n <= format_.GetHorizontalOrder(); ++n) {
    const int copies = n <= format_.GetVerticalOrder() ? 2 * n + 1 : 2;
    for (int k = 0; k < copies; ++k) out[channel++] = perOrder[n];
  }
}

void AmbisonicEncoder::EncodeDiffuseField(const float*, float* const*) const {}

int AmbisonicEncoder::AllocateTemporaryMemory(int n) {
  // The old block goes first, so its contents are not carried over, and a failed allocation leaves
  // a null pointer with size 0. A count below 1 just releases the buffer and succeeds.
  FreeTemporaryMemory();
  if (n < 1) return 0;
  scratch_ = static_cast<float*>(hx_malloc(sizeof(float) * n));
  if (scratch_ == nullptr) return kResultOutOfMemory;
  scratchSize_ = n;
  return 0;
}

void AmbisonicEncoder::FreeTemporaryMemory() {
  hx_free(scratch_);
  // Clearing the pointer and size here keeps a later call from releasing the same block twice.
  InitTemporaryMemory();
}

void AmbisonicEncoder::InitTemporaryMemory() {
  scratch_ = nullptr;
  scratchSize_ = 0;
}

}  // namespace tessaro
