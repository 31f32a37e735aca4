/*
 * Turns a caller's block of HRTF bytes into a descriptor behind an opaque handle, and answers
 * which kinds of filter that descriptor holds.
 */
#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_result.h"
#include "low_handles.h"
#include "low_result.h"

extern "C" {

MOX_Hrtf* MOX_hrtfCreate(const void* data, size_t length, _MOX_Result* result) {
  if (data == nullptr) return Fail<MOX_Hrtf*>(result, MOX_ERROR_NULL_POINTER, nullptr);
  tessaro::hrtf::HrtfReadOnlyDescriptor* descriptor = nullptr;
  if (tessaro::hrtf::HrtfReadOnlyDescriptor::Create(descriptor) != 0 || descriptor == nullptr) {
    return Fail<MOX_Hrtf*>(result, MOX_ERROR_RENDERER, nullptr);
  }
  if (descriptor->Load(data, static_cast<unsigned long>(length)) != tessaro::hrtf::HRTF_RESULT_OK) {
    // No handle has reached the caller yet, so the descriptor must be destroyed here or nothing
    // could ever release it.
    tessaro::hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor);
    return Fail<MOX_Hrtf*>(result, MOX_ERROR_HRTF_LOAD, nullptr);
  }
  return Succeed(result, Wrap(descriptor));
}

void MOX_hrtfDestroy(MOX_Hrtf* hrtf) {
  tessaro::hrtf::HrtfReadOnlyDescriptor* descriptor = Unwrap(hrtf);
  tessaro::hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor);
}

bool MOX_hrtfIsHoaSupported(const MOX_Hrtf* hrtf, _MOX_Result* result) {
  // Null gives false with MOX_ERROR_HRTF, while a descriptor that lacks the tag gives false with
  // MOX_OK, so only the code tells the two apart.
  if (hrtf == nullptr) return Fail(result, MOX_ERROR_HRTF, false);
  return Succeed(result, Unwrap(hrtf)->HasTagId(tessaro::hrtf::TAG_ID_HOA_FILTER));
}

bool MOX_hrtfIsBinauralDirectSupported(const MOX_Hrtf* hrtf, _MOX_Result* result) {
  if (hrtf == nullptr) return Fail(result, MOX_ERROR_HRTF, false);
  return Succeed(result, Unwrap(hrtf)->HasTagId(tessaro::hrtf::TAG_ID_BINAURAL_DIRECT_SPEAKER));
}

}  // extern "C"
