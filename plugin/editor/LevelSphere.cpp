#include "LevelSphere.h"

#include <algorithm>
#include <cmath>

float levelSphereRadius(float linearLevel) {
  constexpr float kFloorDecibels = -50;
  // The negated test also sends NaN to the floor.
  const float decibels = !(linearLevel > 0.000001f)
                             ? kFloorDecibels
                             : std::clamp(20 * std::log10(linearLevel), kFloorDecibels, 0.0f);
  return (decibels - kFloorDecibels) * 0.001f + 0.01f;
}
