// 3 x 3 rotation in the renderer's frame (x ahead, y left, z up), acting on column vectors:
// v' = M v. Stored row by row. Plain value type, any thread.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_ROTATION_MATRIX_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_ROTATION_MATRIX_H_

namespace tessaro {

class RotationMatrix {
 public:
  // Identity.
  RotationMatrix();
  // M = Rx(c) Ry(-b) Rz(a), angles in radians: a turns ahead towards the left about z.
  RotationMatrix(float a, float b, float c);
  // The transpose of the usual rotation matrix of quaternion (x, y, z, w), that is the rotation
  // by its inverse. The quaternion is not normalised.
  RotationMatrix(float x, float y, float z, float w);

  float At(int row, int column) const { return m[3 * row + column]; }

  // (x, y, z) = M (x, y, z).
  void RotateVector(float& x, float& y, float& z) const;
  // other * this: this rotation first, then other.
  RotationMatrix Multiplied(const RotationMatrix& other) const;
  // out[0] = 1 and out[1 .. 9] the matrix with rows and columns in the order y, z, x (degrees
  // -1, 0, +1 of the order-1 harmonics): the order-0 and order-1 rotation blocks.
  void ToLinear(float* out) const;

  // m00 m01 m02 m10 m11 m12 m20 m21 m22.
  float m[9];
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_ROTATION_MATRIX_H_
