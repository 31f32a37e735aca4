#include "ViewParameters.h"

#include <initializer_list>

namespace {

// Open ranges; a NaN fails every comparison and so is refused.
bool inside(float value, float low, float high) { return value > low && value < high; }

}  // namespace

bool ViewParameters::isAccepted() const noexcept {
  for (const float coordinate : {eyeX, eyeY, eyeZ, centreX, centreY, centreZ})
    if (!inside(coordinate, -10.0f, 10.0f)) return false;
  return inside(rotationZ, -91.0f, 91.0f) && inside(rotationX, -91.0f, 91.0f) &&
         inside(fieldOfView, 15.0f, 120.0f);
}
