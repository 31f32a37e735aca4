// The room of a Mixer: attaching and changing the room record, the image sources of each point
// source and the settings of the reverberation tail.
#include <cmath>

#include "ambisonics/ambisonic_encoder.h"
#include "hx_memory.h"
#include "mixer/mixer.h"
#include "mixer/source.h"
#include "reverb/reverberation.h"

namespace tessaro {

namespace {

// The origin is the room's centre, so each wall lies at half a dimension. In a room 4 m wide, x =
// 1.99 is inside and x = 2 is not. A NaN coordinate fails the comparison and counts as outside.
bool StrictlyInside(const _MOX_CustomReverb* room, float x, float y, float z) {
  return std::fabs(x) < room->width / 2 && std::fabs(y) < room->length / 2 &&
         std::fabs(z) < room->height / 2;
}

}  // namespace

bool Mixer::IsListenerInsideRoom() const {
  return room_ && StrictlyInside(room_, listenerX_, listenerY_, listenerZ_);
}

// Listener and source must both be inside, since the image positions and the delay line length are
// worked out for that case. The room test comes first and guards the accesses after it.
bool Mixer::CanHaveEarlyReflections(const Source* source) const {
  return room_ && room_->reflectionType == 1 && !source->IsAmbisonic() &&
         StrictlyInside(room_, listenerX_, listenerY_, listenerZ_) &&
         StrictlyInside(room_, source->X(), source->Y(), source->Z());
}

bool Mixer::HasEarlyReflections(const Source* source) const {
  // Slot 0 can speak for the whole list: slots are filled from 0 upwards with the nearest image
  // first and removed from the last one down.
  return reflectionCount_ > 0 && source->HasEarlyReflection(0);
}

bool Mixer::IsReverbActiveAndValid() const {
  if (!room_ || room_->reflectionType != 1 || !IsListenerInsideRoom()) return false;
  for (int i = 0; i < sourceCount_; ++i) {
    if (HasEarlyReflections(sources_[i])) return true;
  }
  return false;
}

// The result is in seconds, and 0 when no source has reflections. SetReverb passes it on as the
// pre-delay of the reverberation tail.
float Mixer::FindDelayLastEarlyReflection() const {
  float longest = 0.0f;
  for (int i = 0; i < sourceCount_; ++i) {
    const Source* source = sources_[i];
    if (source->IsAmbisonic()) continue;
    for (int r = 0; r < source->ReflectionCount(); ++r) {
      const float delay = source->GetEarlyReflectionDelay(r);
      if (delay > longest) longest = delay;
    }
  }
  return longest;
}

// Compares the settings by exact value and leaves out the change flags, so two records that differ
// just in their flags are equal.
bool Mixer::IsReverbEqual(const _MOX_CustomReverb* a, const _MOX_CustomReverb* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->width == b->width && a->length == b->length && a->height == b->height &&
         a->reflectionCoefficient == b->reflectionCoefficient && a->intensity == b->intensity &&
         a->reflectionType == b->reflectionType && a->reflectionCount == b->reflectionCount &&
         a->reflectionHoaOrder == b->reflectionHoaOrder;
}

int Mixer::ImageSlotCount() const {
  return reflectionCount_ < kMaxReflectionImages ? reflectionCount_ : kMaxReflectionImages;
}

const ReflectionImage& Mixer::ImageInSlot(int slot) const {
  // Slots beyond the image list's capacity (after a failed enlargement) count as empty.
  static const ReflectionImage kEmpty{0.0f, 0.0f, 0.0f, 0.0f, -1};
  return slot < imageCapacity_ ? images_[slot] : kEmpty;
}

// The old images are not copied, because ComputeReflectionsPositions refills the list for each
// source. At least one element is allocated, so that images_ is non-null even for a room that asks
// for no reflections. On failure the old list and its capacity stay.
int Mixer::EnsureImageCapacity(int count) {
  if (count <= imageCapacity_ && images_) return 0;
  const int capacity = count > 0 ? count : 1;
  ReflectionImage* images =
      static_cast<ReflectionImage*>(hx_malloc(sizeof(ReflectionImage) * capacity));
  if (!images) return kResultOutOfMemory;
  hx_free(images_);
  images_ = images;
  imageCapacity_ = capacity;
  return 0;
}

bool Mixer::ComputeReflectionsPositions(const Source* source) {
  if (!images_ || !room_) return false;
  const int count = reflectionCount_ < imageCapacity_ ? reflectionCount_ : imageCapacity_;
  // Order -1 marks an empty slot, both for the insertion below and for ValuesOfImage.
  for (int s = 0; s < count; ++s) images_[s].order = -1;
  const float sx = source->X(), sy = source->Y(), sz = source->Z();
  const float width = room_->width, length = room_->length, height = room_->height;
  for (int i = -kImageRange; i <= kImageRange; ++i) {
    for (int j = -kImageRange; j <= kImageRange; ++j) {
      for (int k = -kImageRange; k <= kImageRange; ++k) {
        const int order = std::abs(i) + std::abs(j) + std::abs(k);
        // Order 0 is the source itself. The order counts the wall reflections, so the limit lets
        // through far fewer cells than the loops visit: 6 of order 1 and 18 of order 2.
        if (order == 0 || order > kMaxReflectionOrder) continue;
        ReflectionImage image;
        // An odd cell index mirrors the coordinate, an even one just shifts it. In a room 4 m wide
        // with the source at x = 1, i = 1 gives -1 + 4 = 3, its mirror image in the wall at 2; i =
        // -1 gives -5 and i = 2 gives 9.
        image.x = (i % 2 ? -sx : sx) + i * width;
        image.y = (j % 2 ? -sy : sy) + j * length;
        image.z = (k % 2 ? -sz : sz) + k * height;
        const float dx = image.x - listenerX_, dy = image.y - listenerY_, dz = image.z - listenerZ_;
        image.distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        image.order = order;
        // Insertion into a list sorted by distance, which keeps the nearest `count` images. With
        // slots at 3, 5 and 9 m, an image at 4 m gives 3, 4, 5 and the one at 9 m drops out. Equal
        // distances keep the order in which they were found, and an image behind a full list is
        // skipped.
        int slot = 0;
        while (slot < count && images_[slot].order != -1 &&
               !(images_[slot].distance > image.distance)) {
          ++slot;
        }
        if (slot == count) continue;
        for (int m = count - 1; m > slot; --m) images_[m] = images_[m - 1];
        images_[slot] = image;
      }
    }
  }
  return true;
}

namespace {

struct ReflectionValues {
  float azimuth, elevation, distance, gain, delay;
  bool hasImage;
};

}  // namespace

// Listener-relative values of image slot `slot`.
static ReflectionValues ValuesOfImage(const ReflectionImage& image, float lx, float ly, float lz,
                                      float directDistance, float coefficient, bool attenuating) {
  ReflectionValues values{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};
  // An empty slot gives all zeros, and zero gain keeps it silent.
  if (image.order < 0) return values;
  const float d = image.distance;
  values.hasImage = true;
  values.distance = d;
  values.azimuth = std::atan2(image.y - ly, image.x - lx);
  values.elevation = d > 0.0f ? SafeAsin((image.z - lz) / d) : 0.0f;
  // Each wall hit multiplies by the coefficient: 0.8 at order 2 gives 0.64. Without attenuation
  // the gain is also scaled relative to the direct path: with the source at 2 m and the image at 8
  // m it becomes 0.64 x 0.25 = 0.16.
  values.gain = std::pow(coefficient, static_cast<float>(image.order));
  // With attenuation on the encoder applies the source's distance law at d instead.
  if (!attenuating && d > 0.0f) values.gain *= directDistance / d;
  // In seconds: an image at 6.8 m arrives after 0.02 s.
  values.delay = d / Mixer::kSpeedOfSound;
  return values;
}

// A source that cannot have reflections is no error and gives 0. The new slots come on top of
// those the source already has, so callers that rebuild remove the old ones first. If a slot
// fails, the ones added before it stay.
int Mixer::AddEarlyReflections(Source* source) {
  if (!CanHaveEarlyReflections(source)) return 0;
  if (!ComputeReflectionsPositions(source)) return 0;
  const float dx = source->X() - listenerX_, dy = source->Y() - listenerY_,
              dz = source->Z() - listenerZ_;
  const float direct = std::sqrt(dx * dx + dy * dy + dz * dz);
  const bool attenuating = IsAttenuating();
  for (int s = 0; s < ImageSlotCount(); ++s) {
    const ReflectionValues v = ValuesOfImage(ImageInSlot(s), listenerX_, listenerY_, listenerZ_,
                                             direct, room_->reflectionCoefficient, attenuating);
    const int result =
        source->AddEarlyReflection(v.azimuth, v.elevation, v.distance, v.gain, v.delay, v.hasImage);
    if (result != 0) return result;
  }
  return 0;
}

void Mixer::UpdateEarlyReflections(Source* source) {
  if (!CanHaveEarlyReflections(source)) return;
  if (!ComputeReflectionsPositions(source)) return;
  const float dx = source->X() - listenerX_, dy = source->Y() - listenerY_,
              dz = source->Z() - listenerZ_;
  const float direct = std::sqrt(dx * dx + dy * dy + dz * dz);
  const bool attenuating = IsAttenuating();
  // The source may hold fewer slots than the room asks for, because of the image limit or an
  // addition that failed.
  const int count =
      reflectionCount_ < source->ReflectionCount() ? reflectionCount_ : source->ReflectionCount();
  for (int s = 0; s < count; ++s) {
    const ReflectionValues v = ValuesOfImage(ImageInSlot(s), listenerX_, listenerY_, listenerZ_,
                                             direct, room_->reflectionCoefficient, attenuating);
    // A slot left without an image keeps its place but renders nothing (zero gain).
    source->SetReflectionPosition(s, v.azimuth, v.elevation, v.distance, v.gain, v.delay,
                                  v.hasImage);
  }
  source->UpdateEarlyReflection();
}

void Mixer::RemoveEarlyReflections(Source* source) {
  // Runs from the last slot down, so the indices still to be visited stay valid while the list
  // shrinks.
  for (int i = source->ReflectionCount() - 1; i >= 0; --i) source->RemoveEarlyReflection(i);
}

int Mixer::SetReverb(_MOX_CustomReverb* room) {
  if (!room) {
    if (!room_) return 0;
    for (int i = 0; i < sourceCount_; ++i) RemoveEarlyReflections(sources_[i]);
    room_ = nullptr;
    reflectionCount_ = 0;
    reflectionHoaOrder_ = 0;
    return 0;
  }
  bool dimensions = room->dimensionsChanged;
  bool coefficient = room->coefficientChanged;
  bool intensity = room->intensityChanged;
  bool settings = room->reflectionSettingsChanged;
  // The flags are taken over and cleared here, so a later call with the same record returns early
  // unless a flag has been set again.
  room->dimensionsChanged = room->coefficientChanged = false;
  room->intensityChanged = room->reflectionSettingsChanged = false;

  bool firstAttach = false;
  if (room_ && room == room_) {
    if (!dimensions && !coefficient && !intensity && !settings) return 0;
    // A change of intensity alone keeps the reflections, since their gains depend on the
    // coefficient and not on the intensity; just the tail gets new settings.
    if (dimensions || coefficient || settings) {
      for (int i = 0; i < sourceCount_; ++i) RemoveEarlyReflections(sources_[i]);
    }
  } else if (room_) {
    // A different record with the same values needs no new images; the Mixer just borrows the new
    // record from now on.
    if (IsReverbEqual(room, room_)) {
      room_ = room;
      return 0;
    }
    // The flags of a newly given record say nothing about how it differs from the previous room,
    // so everything counts as changed.
    dimensions = coefficient = intensity = settings = true;
    for (int i = 0; i < sourceCount_; ++i) RemoveEarlyReflections(sources_[i]);
    room_ = room;
  } else {
    room_ = room;
    firstAttach = true;
  }

  reflectionCount_ = room->reflectionCount > 0 ? room->reflectionCount : 0;
  reflectionHoaOrder_ = room->reflectionHoaOrder;
  if (EnsureImageCapacity(ImageSlotCount()) != 0) return kResultOutOfMemory;

  if (dimensions) {
    const int reach = ReflectionReach(room->width, room->length, room->height, samplingRate_);
    const int length = ReachToDelayLineLength(reach, bufferCapacity_);
    if (ResizeDelayLines(length) != 0) return kResultOutOfMemory;
    delayReach_ = reach;
  }
  if (dimensions || coefficient || settings) {
    for (int i = 0; i < sourceCount_; ++i) {
      const int result = AddEarlyReflections(sources_[i]);
      if (result != 0) return result;
    }
  }

  ReverberationSettings tail;
  tail.reflectionCoefficient = room->reflectionCoefficient;
  tail.intensity = room->intensity;
  tail.width = room->width;
  tail.length = room->length;
  tail.height = room->height;
  // Has to come after the reflections are added, because it reads their delays.
  tail.preDelay = FindDelayLastEarlyReflection();
  return reverb_->ApplySettings(tail, firstAttach);
}

}  // namespace tessaro
