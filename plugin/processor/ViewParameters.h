#pragma once

#include <cstdint>

// The camera and the four display switches of the editor's main 3D view. The processor keeps a
// copy, saved raw as the last block of its state (44 bytes, little-endian, no gaps), so the
// record's size and field order never change.
//
// Coordinates are in the view's own units (the room is the unit cube moved by -0.5 on each
// axis); rotations and the field of view are degrees. A switch is on when its value is above 0.
struct ViewParameters {
  float eyeX = 0, eyeY = 0, eyeZ = 0;
  float centreX = 0, centreY = 0, centreZ = 0;
  float rotationZ = 0;  // turn of the room about the vertical axis
  float rotationX = 0;  // tilt of the room about the x axis
  float fieldOfView = 0;
  std::int16_t displayBox = 0;
  std::int16_t displayInfos = 0;
  std::int16_t fadeOut = 0;
  std::int16_t projectionOnPlanes = 0;

  // Whether a view may apply the record: every coordinate inside (-10, 10), both rotations
  // inside (-91, 91) and the field of view inside (15, 120), all open ranges; a NaN anywhere
  // refuses it. A record of zeros (a processor whose editor never closed) is refused.
  bool isAccepted() const noexcept;
};
static_assert(sizeof(ViewParameters) == 44, "ViewParameters is part of the saved state");
