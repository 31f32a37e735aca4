// The top layer's rule for "did this setting change": floats are unchanged only when every
// component compares ordered-equal to the stored one, so a NaN on either side always counts as
// a change and setting NaN again forwards again.
#ifndef TESSARO_ENGINE_API_CONTEXT_CHANGE_DETECTION_H_
#define TESSARO_ENGINE_API_CONTEXT_CHANGE_DETECTION_H_

#include <cstddef>

inline bool SameFloats(const float* stored, const float* candidate, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!(stored[i] == candidate[i])) return false;
  }
  return true;
}

// Stores candidate when it differs and says whether it did.
inline bool StoreIfChanged(float* stored, const float* candidate, size_t count) {
  if (SameFloats(stored, candidate, count)) return false;
  for (size_t i = 0; i < count; ++i) stored[i] = candidate[i];
  return true;
}

#endif  // TESSARO_ENGINE_API_CONTEXT_CHANGE_DETECTION_H_
