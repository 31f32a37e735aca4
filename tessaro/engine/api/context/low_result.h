// How every low-interface function reports: the optional result pointer is written on every
// path, and a failed getter hands back its documented failure value beside the code.
#ifndef TESSARO_ENGINE_API_CONTEXT_LOW_RESULT_H_
#define TESSARO_ENGINE_API_CONTEXT_LOW_RESULT_H_

#include <cmath>
#include <limits>

#include "ambisonics/ambisonic_format.h"
#include "tessaro_low.h"

inline void Report(_MOX_Result* result, _MOX_Result code) {
  if (result != nullptr) *result = code;
}

template <typename T>
inline T Fail(_MOX_Result* result, _MOX_Result code, T value) {
  Report(result, code);
  return value;
}

template <typename T>
inline T Succeed(_MOX_Result* result, T value) {
  Report(result, MOX_OK);
  return value;
}

constexpr float kFailedFloat = std::numeric_limits<float>::quiet_NaN();

// Range tests written so that NaN fails them.
inline bool InClosedRange(float value, float low, float high) {
  return value >= low && value <= high;
}

// One non-finite coordinate or angle turns every sample of the next frame into NaN.
inline bool AreFinite(float a, float b, float c) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

inline bool AreFinite(float a, float b, float c, float d) {
  return AreFinite(a, b, c) && std::isfinite(d);
}

inline bool IsValidOrder(int order) { return order >= 1 && order <= 12; }

inline bool IsValidSampleRate(float rate) {
  return tessaro::AmbisonicFormat::IsValidSamplingFrequency(rate);
}

#endif  // TESSARO_ENGINE_API_CONTEXT_LOW_RESULT_H_
