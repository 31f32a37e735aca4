/*
 * Builds 3 x 3 rotations from angles or a quaternion, applies and chains them, and reorders their
 * entries for the spherical-harmonic blocks.
 */
#include "ambisonics/rotation_matrix.h"

#include <cmath>

namespace tessaro {

RotationMatrix::RotationMatrix() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

RotationMatrix::RotationMatrix(float a, float b, float c) {
  const float sa = std::sin(a), ca = std::cos(a);
  const float sb = std::sin(b), cb = std::cos(b);
  const float sc = std::sin(c), cc = std::cos(c);
  // With a = pi/2 and b = c = 0, m[1] = -1 and m[3] = 1, so ahead (1, 0, 0) becomes left (0, 1,
  // 0).
  m[0] = ca * cb;
  m[1] = -sa * cb;
  m[2] = -sb;
  m[3] = sa * cc - ca * sb * sc;
  m[4] = ca * cc + sa * sb * sc;
  m[5] = -sc * cb;
  m[6] = sa * sc + ca * sb * cc;
  m[7] = ca * sc - sa * sb * cc;
  m[8] = cb * cc;
}

RotationMatrix::RotationMatrix(float x, float y, float z, float w) {
  // Only a unit quaternion gives a rotation; all zeros give the identity.
  m[0] = 1 - 2 * y * y - 2 * z * z;
  m[1] = 2 * (x * y + z * w);
  m[2] = 2 * (x * z - y * w);
  m[3] = 2 * (x * y - z * w);
  m[4] = 1 - 2 * x * x - 2 * z * z;
  m[5] = 2 * (y * z + x * w);
  m[6] = 2 * (y * w + x * z);
  m[7] = 2 * (y * z - x * w);
  m[8] = 1 - 2 * x * x - 2 * y * y;
}

void RotationMatrix::RotateVector(float& x, float& y, float& z) const {
  const float rx = m[0] * x + m[1] * y + m[2] * z;
  const float ry = m[3] * x + m[4] * y + m[5] * z;
  const float rz = m[6] * x + m[7] * y + m[8] * z;
  // Written back only now, since all three sums need the old coordinates.
  x = rx;
  y = ry;
  z = rz;
}

RotationMatrix RotationMatrix::Multiplied(const RotationMatrix& other) const {
  RotationMatrix product;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      float sum = 0.0f;
      // Rows come from other and columns from this matrix, which makes this rotation act first.
      for (int k = 0; k < 3; ++k) sum += other.m[3 * row + k] * m[3 * k + column];
      product.m[3 * row + column] = sum;
    }
  }
  return product;
}

void RotationMatrix::ToLinear(float* out) const {
  // Fills ten floats; the identity puts 1 at indices 0, 1, 5 and 9.
  out[0] = 1.0f;
  out[1] = m[4];
  out[2] = m[5];
  out[3] = m[3];
  out[4] = m[7];
  out[5] = m[8];
  out[6] = m[6];
  out[7] = m[1];
  out[8] = m[2];
  out[9] = m[0];
}

}  // namespace tessaro
