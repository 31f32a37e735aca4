/*
 * Creates the renderer's HRTF descriptor from the record's data, or null without data, and
 * releases it.
 */
#include "context_records.h"
#include "tessaro_binding.h"

extern "C" {

void mox_hrtf_create(tessaro_hrtf* hrtf) {
  hrtf->descriptor =
      hrtf->data != nullptr ? MOX_hrtfCreate(hrtf->data, hrtf->length, nullptr) : nullptr;
}

void mox_hrtf_destroy(tessaro_hrtf* hrtf) {
  MOX_hrtfDestroy(hrtf->descriptor);
  hrtf->descriptor = nullptr;
}

}  // extern "C"
