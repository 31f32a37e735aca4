/*
 * Maps distance to gain with a clamped inverse or linear law, while the setters keep its effective
 * limits ordered.
 */
#include "dsp/attenuation.h"

#include <algorithm>

namespace tessaro {

Attenuation::Attenuation() = default;

Attenuation::~Attenuation() = default;

float Attenuation::Calculate(float distance) const {
  if (mode_ != kInverseDistance && mode_ != kLinear) return 1.0f;
  if (distance <= effectiveMinimum_) return 1.0f;
  if (distance >= effectiveMaximum_) return 0.0f;
  if (mode_ == kInverseDistance) return effectiveMinimum_ / distance;
  // With limits 2 and 10, distance 4 gives (4 - 10) / (2 - 10) = 0.75. Equal limits never get
  // here, so the divisor is not zero.
  return (distance - effectiveMaximum_) / (effectiveMinimum_ - effectiveMaximum_);
}

void Attenuation::SetMinimumDistance(float distance) {
  minimum_ = distance;
  effectiveMinimum_ = distance;
  effectiveMaximum_ = std::max(maximum_, distance);
}

void Attenuation::SetMaximumDistance(float distance) {
  maximum_ = distance;
  effectiveMinimum_ = std::max(minimum_, 0.0f);
  effectiveMaximum_ = std::max(distance, effectiveMinimum_);
}

}  // namespace tessaro
