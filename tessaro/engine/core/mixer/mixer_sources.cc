// The Mixer's source list: registration of each kind with the encoder or the decoder.
#include "ambisonics/ambisonic_encoder.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "hx_memory.h"
#include "mixer/mixer.h"
#include "mixer/source.h"

namespace tessaro {

// Called when the list is full, so doubling the count doubles the capacity: 4, 8, 16. On failure
// the old list stays in place.
int Mixer::EnlargeSourceList() {
  const int capacity = sourceCapacity_ == 0 ? 4 : 2 * sourceCount_;
  Source** list = static_cast<Source**>(hx_malloc(sizeof(Source*) * capacity));
  if (!list) return kResultOutOfMemory;
  for (int i = 0; i < sourceCount_; ++i) list[i] = sources_[i];
  hx_free(sources_);
  sources_ = list;
  sourceCapacity_ = capacity;
  return 0;
}

// The source is listed only after its registration has succeeded, so a failure leaves the list and
// the kind counts as they were. Only object sources get a description; for the others it stays
// null.
int Mixer::AddSource(Source* source, ElementarySourceDescription*& description) {
  description = nullptr;
  if (sourceCount_ == sourceCapacity_) {
    const int result = EnlargeSourceList();
    if (result != 0) return result;
  }
  if (source->IsBinauralDirect()) {
    if (decoder_) {
      const int result = decoder_->AddBinauralDirectSource();
      if (result != 0) return result;
    }
    ++binauralDirectSourceCount_;
  } else if (source->IsAmbisonic()) {
    ++ambisonicSourceCount_;
  } else {
    // The zeros are placeholders; Source::Init sets the real position through UpdateSourcePosition
    // afterwards.
    const int result =
        encoder_->NewSource(description, 0.0f, 0.0f, 0.0f, &source->GetAttenuation());
    if (result != 0) return result;
    ++objectSourceCount_;
  }
  sources_[sourceCount_++] = source;
  return 0;
}

int Mixer::FindSource(const Source* source) const {
  for (int i = 0; i < sourceCount_; ++i) {
    if (sources_[i] == source) return i;
  }
  return -1;
}

int Mixer::SlotOfBinauralDirectSource(int index) const {
  int slot = 0;
  for (int i = 0; i < index; ++i) {
    if (sources_[i]->IsBinauralDirect()) ++slot;
  }
  return slot;
}

void Mixer::RemoveSource(Source* source, ElementarySourceDescription* description) {
  // A source whose registration failed was never listed and owns no slot or description here.
  const int index = FindSource(source);
  if (index < 0) return;
  if (source->IsBinauralDirect()) {
    // The slot is derived from list order, so it must be worked out before the entries are shifted
    // below.
    if (decoder_) decoder_->RemoveBinauralDirectSource(SlotOfBinauralDirectSource(index));
    --binauralDirectSourceCount_;
  } else if (source->IsAmbisonic()) {
    --ambisonicSourceCount_;
  } else {
    if (description) encoder_->RemoveSource(description);
    --objectSourceCount_;
  }
  // Shifting, rather than moving the last entry into the gap, keeps the order on which slot
  // numbers depend.
  for (int i = index; i + 1 < sourceCount_; ++i) sources_[i] = sources_[i + 1];
  --sourceCount_;
}

}  // namespace tessaro
