// A source's early-reflection entries and their rendering from its delay line.
#include <cmath>

#include "ambisonics/ambisonic_encoder.h"
#include "dsp/spp.h"
#include "hx_memory.h"
#include "mixer/mixer.h"
#include "mixer/source.h"

namespace tessaro {

// Keeps a growable array of pointers to heap-allocated reflection entries and renders each entry
// with an encoder source as a delayed, scaled copy of the source's own signal. Position changes
// are stored in the entry first and reach the encoder through UpdateEarlyReflection. A null
// description marks an entry without an encoder source, which updating and rendering both skip.
// Each render call first pushes the current frame into the delay line, so a second call in one
// frame would store that frame twice.
int Source::EnlargeReflectionList() {
  const int capacity = reflectionCapacity_ == 0 ? 4 : 2 * reflectionCount_;
  EarlyReflection** list =
      static_cast<EarlyReflection**>(hx_malloc(sizeof(EarlyReflection*) * capacity));
  if (!list) return kResultOutOfMemory;
  for (int i = 0; i < reflectionCount_; ++i) list[i] = reflections_[i];
  hx_free(reflections_);
  reflections_ = list;
  reflectionCapacity_ = capacity;
  return 0;
}

int Source::AddEarlyReflection(float azimuth, float elevation, float distance, float gain,
                               float delay, bool hasImage) {
  if (reflectionCount_ == reflectionCapacity_) {
    const int result = EnlargeReflectionList();
    if (result != 0) return result;
  }
  EarlyReflection* entry = static_cast<EarlyReflection*>(hx_malloc(sizeof(EarlyReflection)));
  if (!entry) return kResultOutOfMemory;
  entry->description = nullptr;
  if (hasImage) {
    const int result = mixer_->Encoder()->NewSource(entry->description, azimuth, elevation,
                                                    distance, &attenuation_);
    // reflectionCount_ has not been raised yet, so freeing the entry leaves the list's contents as
    // they were; an array grown above just stays as spare capacity.
    if (result != 0) {
      hx_free(entry);
      return result;
    }
  }
  entry->azimuth = azimuth;
  entry->elevation = elevation;
  entry->distance = distance;
  entry->gain = gain;
  entry->delay = delay;
  reflections_[reflectionCount_++] = entry;
  return 0;
}

void Source::RemoveEarlyReflection(int index) {
  if (index < 0 || index >= reflectionCount_) return;
  EarlyReflection* entry = reflections_[index];
  if (entry->description) mixer_->Encoder()->RemoveSource(entry->description);
  hx_free(entry);
  // Closes the gap, so later entries move down one index: removing 1 of 4 turns entries 2 and 3
  // into 1 and 2. The array keeps its capacity.
  for (int i = index; i + 1 < reflectionCount_; ++i) reflections_[i] = reflections_[i + 1];
  --reflectionCount_;
}

void Source::RemoveAllReflections() {
  // Goes from the last entry down, so no removal has to shift others or changes an index still to
  // be visited.
  for (int i = reflectionCount_ - 1; i >= 0; --i) RemoveEarlyReflection(i);
}

void Source::SetReflectionPosition(int index, float azimuth, float elevation, float distance,
                                   float gain, float delay, bool hasImage) {
  if (index < 0 || index >= reflectionCount_) return;
  EarlyReflection* entry = reflections_[index];
  entry->azimuth = azimuth;
  entry->elevation = elevation;
  entry->distance = distance;
  entry->gain = hasImage ? gain : 0.0f;
  entry->delay = hasImage ? delay : 0.0f;
}

void Source::UpdateEarlyReflection() {
  const int count =
      mixer_->ReflectionCount() < reflectionCount_ ? mixer_->ReflectionCount() : reflectionCount_;
  for (int i = 0; i < count; ++i) {
    EarlyReflection* entry = reflections_[i];
    if (!entry->description) continue;
    mixer_->Encoder()->SetSourcePosition(entry->description, entry->azimuth, entry->elevation,
                                         entry->distance);
  }
}

bool Source::HasEarlyReflection(int index) const {
  return index >= 0 && index < reflectionCount_ && reflections_[index]->description != nullptr;
}

float Source::GetEarlyReflectionDelay(int index) const {
  if (index < 0 || index >= reflectionCount_) return 0.0f;
  return reflections_[index]->delay;
}

void Source::AdvanceDelayLine() {
  const int lineLength = delayLineLength_;
  const int frames = mixer_->FrameLength();
  // The Mixer sizes every line for its buffer capacity; a shorter one is never filled past.
  if (frames > lineLength) return;
  if (lineLength - frames >= 1) {
    // The ranges overlap when more than half of the line is kept, hence memmove. With 1024 samples
    // and frames of 256, samples 256 to 1023 move to 0 and the new frame lands at 768.
    hx_memmove(delayLine_, delayLine_ + frames, sizeof(float) * (lineLength - frames));
  }
  hx_memcpy(delayLine_ + (lineLength - frames), frame_, sizeof(float) * frames);
}

void Source::RenderReflections(float* scratch, float* const* stream, int order) {
  AdvanceDelayLine();
  const int frames = mixer_->FrameLength();
  const int newest = delayLineLength_ - frames;
  if (newest < 0) return;
  const float rate = mixer_->GetSamplingRate();
  AmbisonicEncoder* encoder = mixer_->Encoder();
  for (int i = 0; i < reflectionCount_; ++i) {
    const EarlyReflection* entry = reflections_[i];
    if (!entry->description) continue;
    double delay = std::round(static_cast<double>(entry->delay) * rate);
    // The negated test also turns a NaN into 0. Staying in double until the comparison with newest
    // keeps a huge delay from overflowing the int cast.
    if (!(delay > 0.0)) delay = 0.0;
    // Older than the line holds (the room or the rate changed under it): its oldest sample.
    const int start = delay >= newest ? 0 : newest - static_cast<int>(delay);
    // With a line of 9600, frames of 512 and 0.01 s at 48 kHz, newest is 9088 and start is 9088 -
    // 480 = 8608. As start is at most newest, the read ends inside the line.
    spp::Scale(delayLine_ + start, entry->gain, scratch, frames);
    encoder->EncodeIndividualAdd(entry->description, scratch, stream, order, 0, frames);
  }
}

void Source::AddObjectReflectionsToEncoder(float* scratch, float* const* stream,
                                           int reflectionOrder) {
  if (!IsObject()) return;
  // An own order of 0 counts as unset and one above reflectionOrder is ignored: with
  // reflectionOrder 3, an own order of 1 renders at 1, while 0 and 5 render at 3.
  const bool ownOrder = encodingOrder_ != 0 && encodingOrder_ <= reflectionOrder;
  RenderReflections(scratch, stream, ownOrder ? encodingOrder_ : reflectionOrder);
}

void Source::AddObjectDirectReflectionsToEncoder(float* scratch, float* const* stream,
                                                 int reflectionOrder) {
  if (!binauralDirect_) return;
  RenderReflections(scratch, stream, reflectionOrder);
}

}  // namespace tessaro
