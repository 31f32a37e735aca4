/*
 * Allocates, reads and edits the plain record that holds a room's reverb settings. Creation fills
 * the record from a preset, after which setters test a value before storing it, and those for
 * dimensions, coefficient, intensity, reflection count and reflection order also raise a changed
 * flag. Nothing here lowers a flag or calls a mixer. The caller owns the record from create until
 * destroy.
 */
#include <cstdlib>

#include "low_result.h"

namespace {

// Table rows are filled by position, so reordering these fields would silently change the meaning
// of the numbers below. The last row reads as width 8, length 6, height 2.5, coefficient 0.65 and
// intensity 0.12.
struct ReverbPreset {
  float width, length, height;
  float coefficient;
  float intensity;
};

const ReverbPreset kReverbPresets[3] = {
    {20.0f, 12.0f, 4.0f, 0.6f, 0.04f},
    {20.0f, 12.0f, 4.0f, 0.65f, 0.1f},
    {8.0f, 6.0f, 2.5f, 0.65f, 0.12f},
};

}  // namespace

extern "C" {

_MOX_CustomReverb* MOX_reverbCreate(uint32_t type, _MOX_Result* result) {
  // The type is unsigned, so one comparison covers everything outside 0 to 2. The 3 has to follow
  // the size of the preset table, which is indexed with this value.
  if (type >= 3) return Fail<_MOX_CustomReverb*>(result, MOX_ERROR_ENUM, nullptr);
  // malloc leaves the memory uninitialised, so a field added to the record also needs an
  // assignment below. It also ties the record to std::free in MOX_reverbDestroy.
  _MOX_CustomReverb* reverb =
      static_cast<_MOX_CustomReverb*>(std::malloc(sizeof(_MOX_CustomReverb)));
  if (reverb == nullptr) return Fail<_MOX_CustomReverb*>(result, MOX_ERROR_RENDERER, nullptr);
  const ReverbPreset& preset = kReverbPresets[type];
  reverb->roomType = type;
  // The changed flags start out true, so whoever reads them first sees the preset values as new.
  reverb->dimensionsChanged = true;
  reverb->width = preset.width;
  reverb->length = preset.length;
  reverb->height = preset.height;
  reverb->coefficientChanged = true;
  reverb->reflectionCoefficient = preset.coefficient;
  reverb->intensityChanged = true;
  reverb->intensity = preset.intensity;
  reverb->reflectionType = 0;
  reverb->reflectionSettingsChanged = true;
  reverb->reflectionCount = 4;
  // Order 0 can come only from creation, because the setter accepts 1 to 12.
  reverb->reflectionHoaOrder = 0;
  return Succeed(result, reverb);
}

// free ignores null, so destroying a null record does nothing.
void MOX_reverbDestroy(_MOX_CustomReverb* reverb) { std::free(reverb); }

int32_t MOX_reverbGetInitValue(const _MOX_CustomReverb* reverb, _MOX_Result* result) {
  if (reverb == nullptr) return Fail(result, MOX_ERROR_REVERB, -1);
  // This is the type given at creation. The setters leave it alone, so after an edit it may no
  // longer describe the stored dimensions.
  return Succeed(result, static_cast<int32_t>(reverb->roomType));
}

void MOX_reverbGetRoomDimensions(const _MOX_CustomReverb* reverb, float* width, float* length,
                                 float* height, _MOX_Result* result) {
  if (reverb == nullptr) return Report(result, MOX_ERROR_REVERB);
  if (width == nullptr || length == nullptr || height == nullptr) {
    return Report(result, MOX_ERROR_NULL_POINTER);
  }
  *width = reverb->width;
  *length = reverb->length;
  *height = reverb->height;
  Report(result, MOX_OK);
}

void MOX_reverbSetRoomDimensions(_MOX_CustomReverb* reverb, float width, float length, float height,
                                 _MOX_Result* result) {
  if (reverb == nullptr) return Report(result, MOX_ERROR_REVERB);
  // Written as a negated comparison so that NaN is refused along with negative sizes; zero is
  // allowed. All three are tested before any is stored, so a call with 5, -1, 3 changes nothing.
  if (!(width >= 0.0f) || !(length >= 0.0f) || !(height >= 0.0f)) {
    return Report(result, MOX_ERROR_RANGE);
  }
  reverb->width = width;
  reverb->length = length;
  reverb->height = height;
  // Raised even when the new sizes equal the old ones, since no comparison is made.
  reverb->dimensionsChanged = true;
  Report(result, MOX_OK);
}

float MOX_reverbGetReflectionCoefficient(const _MOX_CustomReverb* reverb, _MOX_Result* result) {
  if (reverb == nullptr) return Fail(result, MOX_ERROR_REVERB, kFailedFloat);
  return Succeed(result, reverb->reflectionCoefficient);
}

void MOX_reverbSetReflectionCoefficient(_MOX_CustomReverb* reverb, float value,
                                        _MOX_Result* result) {
  if (reverb == nullptr) return Report(result, MOX_ERROR_REVERB);
  // Both ends are allowed, so 0 and 1 are stored, while 1.01 and NaN are refused and the flag
  // stays as it was.
  if (!InClosedRange(value, 0.0f, 1.0f)) return Report(result, MOX_ERROR_RANGE);
  reverb->reflectionCoefficient = value;
  reverb->coefficientChanged = true;
  Report(result, MOX_OK);
}

float MOX_reverbGetIntensity(const _MOX_CustomReverb* reverb, _MOX_Result* result) {
  if (reverb == nullptr) return Fail(result, MOX_ERROR_REVERB, kFailedFloat);
  return Succeed(result, reverb->intensity);
}

void MOX_reverbSetIntensity(_MOX_CustomReverb* reverb, float value, _MOX_Result* result) {
  if (reverb == nullptr) return Report(result, MOX_ERROR_REVERB);
  if (!InClosedRange(value, 0.0f, 1.0f)) return Report(result, MOX_ERROR_RANGE);
  reverb->intensity = value;
  reverb->intensityChanged = true;
  Report(result, MOX_OK);
}

uint32_t MOX_reverbGetReflectionType(const _MOX_CustomReverb* reverb, _MOX_Result* result) {
  // The failure value 0 is also the type set at creation, so only the result code shows that the
  // call failed.
  if (reverb == nullptr) return Fail(result, MOX_ERROR_REVERB, 0u);
  return Succeed(result, reverb->reflectionType);
}

void MOX_reverbSetReflectionType(_MOX_CustomReverb* reverb, uint32_t type, _MOX_Result* result) {
  if (reverb == nullptr) return Report(result, MOX_ERROR_REVERB);
  if (type >= 2) return Report(result, MOX_ERROR_ENUM);
  reverb->reflectionType = type;
  Report(result, MOX_OK);
}

int32_t MOX_reverbGetReflectionCount(const _MOX_CustomReverb* reverb, _MOX_Result* result) {
  // Creation stores 4 and the setter refuses anything below 1, so a count of 0 signals failure.
  if (reverb == nullptr) return Fail(result, MOX_ERROR_REVERB, 0);
  return Succeed(result, static_cast<int32_t>(reverb->reflectionCount));
}

void MOX_reverbSetReflectionCount(_MOX_CustomReverb* reverb, int32_t count, _MOX_Result* result) {
  if (reverb == nullptr) return Report(result, MOX_ERROR_REVERB);
  // Only the lower end is bounded here; 1 is the smallest count accepted.
  if (count <= 0) return Report(result, MOX_ERROR_RANGE);
  reverb->reflectionCount = count;
  reverb->reflectionSettingsChanged = true;
  Report(result, MOX_OK);
}

int32_t MOX_reverbGetReflectionHoaOrder(const _MOX_CustomReverb* reverb, _MOX_Result* result) {
  // The failure value is -1 rather than 0 because a newly created record really does hold order 0.
  if (reverb == nullptr) return Fail(result, MOX_ERROR_REVERB, -1);
  return Succeed(result, static_cast<int32_t>(reverb->reflectionHoaOrder));
}

void MOX_reverbSetReflectionHoaOrder(_MOX_CustomReverb* reverb, int32_t order,
                                     _MOX_Result* result) {
  if (reverb == nullptr) return Report(result, MOX_ERROR_REVERB);
  if (!IsValidOrder(order)) return Report(result, MOX_ERROR_RANGE);
  reverb->reflectionHoaOrder = order;
  reverb->reflectionSettingsChanged = true;
  Report(result, MOX_OK);
}

}  // extern "C"
