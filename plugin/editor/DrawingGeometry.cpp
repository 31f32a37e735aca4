/*
 * Computes plain lists of line segments for the 3D views and draws nothing itself; the functions
 * share no state.
 */
#include "DrawingGeometry.h"

std::vector<Segment3> roomGridSegments() {
  std::vector<Segment3> segments;
  segments.reserve(66);
  for (int i = 0; i <= 10; ++i) {
    // Two lines on each of three faces, over eleven passes, make the 66 reserved.
    const double a = i / 10.0;
    segments.push_back({{a, 1, 0}, {a, 1, 1}});  // front wall
    segments.push_back({{0, 1, a}, {1, 1, a}});
    segments.push_back({{0, a, 0}, {0, a, 1}});  // left wall
    segments.push_back({{0, 0, a}, {0, 1, a}});
    segments.push_back({{a, 0, 0}, {a, 1, 0}});  // floor
    segments.push_back({{0, a, 0}, {1, a, 0}});
  }
  return segments;
}

std::vector<Segment3> boundingBoxSegments(float a, float b, float c) {
  if (b == 0) b = a;
  if (c == 0) c = a;
  constexpr double kOpenPart = 0.6;
  std::vector<Segment3> segments;
  segments.reserve(24);
  // Bits 0, 1 and 2 of the corner number pick the signs of x, y and z: corner 5 is (a, -b, c).
  for (int corner = 0; corner < 8; ++corner) {
    const double x = (corner & 1) ? a : -a;
    const double y = (corner & 2) ? b : -b;
    const double z = (corner & 4) ? c : -c;
    segments.push_back({{x, y, z}, {x, y, kOpenPart * z}});
    segments.push_back({{x, y, z}, {x, kOpenPart * y, z}});
    segments.push_back({{x, y, z}, {kOpenPart * x, y, z}});
  }
  return segments;
}
