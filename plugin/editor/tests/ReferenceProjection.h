// Where a point of the room appears in a 3D view, computed from the textbook forms of the
// perspective, look-at, rotation and translation matrices (column vectors, row-major storage),
// independently of GL and GLU, to check the views' frames against.
#pragma once

#include <array>
#include <cmath>

#include "ViewCamera.h"
#include "ViewPicking.h"

namespace editortest {

using Matrix = std::array<std::array<double, 4>, 4>;

// With column vectors the right factor acts on a point first, so product(a, b) means b and then a.
// The sums build up in m, which has to start at zero.
inline Matrix product(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) m[r][c] += a[r][k] * b[k][c];
  return m;
}

inline Matrix identity() {
  Matrix m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1;
  return m;
}

inline double radians(double degrees) { return degrees * 3.14159265358979323846 / 180; }

// The field of view is the vertical angle in degrees: 90 gives f = 1. The -1 in the last row
// copies -z into w, so the later division by w shrinks what is farther away.
inline Matrix perspective(double fieldOfView, double aspect, double nearPlane, double farPlane) {
  const double f = 1 / std::tan(radians(fieldOfView) / 2);
  Matrix m{};
  m[0][0] = f / aspect;
  m[1][1] = f;
  m[2][2] = (farPlane + nearPlane) / (nearPlane - farPlane);
  m[2][3] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  m[3][2] = -1;
  return m;
}

// Takes z as up, so a camera looking straight along z has no side vector and normalising it would
// divide by zero. From eye (0, -1.6, 0) to the origin, forward is (0, 1, 0), side (1, 0, 0) and up
// (0, 0, 1).
inline Matrix lookAt(const ViewCamera& c) {
  std::array<double, 3> forward{c.centreX - c.eyeX, c.centreY - c.eyeY, c.centreZ - c.eyeZ};
  auto normalise = [](std::array<double, 3>& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& x : v) x /= length;
  };
  auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                 a[0] * b[1] - a[1] * b[0]};
  };
  normalise(forward);
  std::array<double, 3> side = cross(forward, {0, 0, 1});
  normalise(side);
  const std::array<double, 3> up = cross(side, forward);
  Matrix m = identity();
  for (int i = 0; i < 3; ++i) {
    m[0][i] = side[i];
    m[1][i] = up[i];
    m[2][i] = -forward[i];
  }
  // The move is the right factor: the eye must reach the origin before the axes are turned.
  Matrix move = identity();
  move[0][3] = -c.eyeX;
  move[1][3] = -c.eyeY;
  move[2][3] = -c.eyeZ;
  return product(m, move);
}

inline Matrix rotationAboutX(double degrees) {
  Matrix m = identity();
  const double a = radians(degrees);
  m[1][1] = std::cos(a);
  m[1][2] = -std::sin(a);
  m[2][1] = std::sin(a);
  m[2][2] = std::cos(a);
  return m;
}

inline Matrix rotationAboutZ(double degrees) {
  Matrix m = identity();
  const double a = radians(degrees);
  m[0][0] = std::cos(a);
  m[0][1] = -std::sin(a);
  m[1][0] = std::sin(a);
  m[1][1] = std::cos(a);
  return m;
}

// The room point (normalised units) in physical pixels from the view's top left.
inline WindowPosition projectRoomPoint(const ViewCamera& camera, double x, double y, double z,
                                       int width, int height, double scale) {
  // Puts the room's middle, (0.5, 0.5, 0.5), at the origin, so that both rotations turn the room
  // about its middle.
  Matrix centred = identity();
  for (int i = 0; i < 3; ++i) centred[i][3] = -0.5;
  // Read from the innermost factor outwards for the matrices and from right to left for the point:
  // centre, turn about z, tilt about x, look-at, perspective. The near and far planes affect only
  // clip[2], which is not used below.
  const Matrix all =
      product(product(product(product(perspective(camera.fieldOfView,
                                                  static_cast<double>(width) / height, 0.01, 100),
                                      lookAt(camera)),
                              rotationAboutX(camera.rotationX)),
                      rotationAboutZ(camera.rotationZ)),
              centred);
  const std::array<double, 4> point{x, y, z, 1};
  std::array<double, 4> clip{};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) clip[r] += all[r][k] * point[k];
  // Physical sizes are whole pixels: 333 at scale 1.5 is 499.5 and becomes 500.
  const double physicalWidth = std::round(width * scale),
               physicalHeight = std::round(height * scale);
  const double windowX = (clip[0] / clip[3] + 1) / 2 * physicalWidth;
  const double windowY = (clip[1] / clip[3] + 1) / 2 * physicalHeight;
  // windowY counts up from the bottom edge, while the result counts down from the top.
  return {windowX, physicalHeight - windowY};
}

}  // namespace editortest
