/*
 * Turns a mouse step into a new room point: dragRoomPoint sends x and either y or z through moved,
 * which clamps and then snaps.
 */
#include "RoomPointDrag.h"

#include <algorithm>

namespace {

constexpr float kPixelsPerUnit = 400;

float moved(float value, float step, bool snap) {
  // Clamping first keeps the remainder in snapToTenth from being negative; 0.497 gives 49 and
  // snaps to 0.5.
  const float held = std::clamp(value + step, 0.0f, 1.0f);
  return snap ? snapToTenth(held) : held;
}

}  // namespace

float snapToTenth(float value) {
  const int hundredths = static_cast<int>(value * 100);
  switch (hundredths % 10) {
    case 9:
      return static_cast<float>(hundredths + 1) / 100;
    case 0:
      return static_cast<float>(hundredths) / 100;
    default:
      return value;
  }
}

RoomPoint dragRoomPoint(RoomPoint point, float dx, float dy, bool vertical, bool snap) {
  point.x = moved(point.x, dx / kPixelsPerUnit, snap);
  float& followsDy = vertical ? point.z : point.y;
  followsDy = moved(followsDy, -dy / kPixelsPerUnit, snap);
  return point;
}
