/*
 * Shifts, scales and turns the meaningful speakers of one layout in place. Each edit first takes
 * the centroid as a fixed copy, so speakers changed early in a loop do not move the pivot for the
 * later ones. Refusals are decided before the first write, so a false result leaves the layout
 * untouched.
 */
#include "SpeakerSetGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// A centre of 1.2 blocks a move of +0.1 but lets -0.1 through, so a layout that lies outside can
// still be brought back.
bool movesFurtherOut(float move, float centre) {
  return (move > 0.0f && centre > 1.0f) || (move < 0.0f && centre < 0.0f);
}

bool isOutsideUnitRange(float v) { return v < -1.0f || v > 1.0f; }

}  // namespace

std::array<float, 3> speakerSetCentroid(const SpeakerSets& set) {
  double x = 0.0, y = 0.0, z = 0.0;
  for (int i = 0; i < set.count; ++i) {
    x += set.speakers[i].x;
    y += set.speakers[i].y;
    z += set.speakers[i].z;
  }
  // A count of 0 divides by 1 and gives (0, 0, 0).
  const double n = std::max(set.count, 1);
  return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n)};
}

bool translateSpeakerSet(SpeakerSets& set, float dx, float dy, float dz) {
  const std::array<float, 3> c = speakerSetCentroid(set);
  if (movesFurtherOut(dx, c[0]) || movesFurtherOut(dy, c[1]) || movesFurtherOut(dz, c[2]))
    return false;
  for (int i = 0; i < set.count; ++i) {
    set.speakers[i].x += dx;
    set.speakers[i].y += dy;
    set.speakers[i].z += dz;
  }
  return true;
}

bool resizeSpeakerSet(SpeakerSets& set, float factor, int mode) {
  const std::array<float, 3> c = speakerSetCentroid(set);
  if (factor > 1.0f) {
    const bool anyOutside = std::any_of(set.speakers, set.speakers + set.count, [](auto& s) {
      return isOutsideUnitRange(s.x) || isOutsideUnitRange(s.y) || isOutsideUnitRange(s.z);
    });
    if (anyOutside) return false;
  }
  const bool scaleX = mode == 0 || mode == 1;
  const bool scaleY = mode == 0 || mode == 3;
  const bool scaleZ = mode == 0 || mode == 2;
  // Scales the distance to the centre: v = 0.7 about 0.5 with factor 2 gives 0.9.
  const auto scale = [factor](float v, float centre) { return (v - centre) * factor + centre; };
  for (int i = 0; i < set.count; ++i) {
    speakerPoint& s = set.speakers[i];
    if (scaleX) s.x = scale(s.x, c[0]);
    if (scaleY) s.y = scale(s.y, c[1]);
    if (scaleZ) s.z = scale(s.z, c[2]);
  }
  return true;
}

void rotateSpeakerSet(SpeakerSets& set, float a, float b) {
  const std::array<float, 3> c = speakerSetCentroid(set);
  const double cosA = std::cos(a), sinA = std::sin(a);
  const double cosB = std::cos(b), sinB = std::sin(b);
  for (int i = 0; i < set.count; ++i) {
    speakerPoint& s = set.speakers[i];
    const double y = s.y - c[1], z = s.z - c[2];
    // Kept in a local because the turn by a needs this y, while z still needs the old one.
    const double turnedY = cosB * y - sinB * z;
    s.z = static_cast<float>(sinB * y + cosB * z + c[2]);
    const double x = s.x - c[0];
    s.x = static_cast<float>(cosA * x - sinA * turnedY + c[0]);
    s.y = static_cast<float>(sinA * x + cosA * turnedY + c[1]);
  }
}
