// The result codes of the renderer classes: what Create, the setters and the constructors'
// out-parameter report, and what the low interface maps to its MOX_ERROR_ codes. A failed
// operation leaves its object as it was, unless its contract says otherwise. The .hrtf reader
// names the faults of an image with its own, finer codes (hrtf/hrtf_result.h).
#ifndef TESSARO_ENGINE_CORE_ENGINE_RESULT_H_
#define TESSARO_ENGINE_CORE_ENGINE_RESULT_H_

namespace tessaro {

enum EngineResult : int {
  kResultOk = 0,
  kResultOutOfMemory = 1,
  // The arguments, the object's state or the HRTF set do not allow the operation.
  kResultInvalid = 2,
  // An equalizer holds no free slot for another response.
  kResultNoFreeSlot = 3,
};

// The out-parameter type of the renderer classes' constructors.
typedef int INTERNAL_RESULT;

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_ENGINE_RESULT_H_
