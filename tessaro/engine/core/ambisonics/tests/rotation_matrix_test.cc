/*
 * Compares RotationMatrix, built from angles or from a quaternion, with plain double-precision
 * matrices and with the quaternion rotation of the hx library. Matrices act on column vectors, so
 * the rightmost factor is applied first. The tests also fix two conventions that callers depend
 * on: the order in which Multiplied combines rotations, and the axis order of the linear form.
 */
#include "ambisonics/rotation_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "hx_quaternion.h"

namespace tessaro {

namespace {

struct Matrix3 {
  double m[3][3];
  Matrix3 operator*(const Matrix3& o) const {
    // The braces zero the product, which the loop then accumulates into.
    Matrix3 p{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) p.m[i][j] += m[i][k] * o.m[k][j];
    return p;
  }
};

// Positive t turns x towards y. Ry below turns x towards -z, which is why the pitch enters the
// expected product with its sign reversed.
Matrix3 Rz(double t) { return {{{cos(t), -sin(t), 0}, {sin(t), cos(t), 0}, {0, 0, 1}}}; }
Matrix3 Ry(double t) { return {{{cos(t), 0, sin(t)}, {0, 1, 0}, {-sin(t), 0, cos(t)}}}; }
Matrix3 Rx(double t) { return {{{1, 0, 0}, {0, cos(t), -sin(t)}, {0, sin(t), cos(t)}}}; }

void ExpectMatrixNear(const RotationMatrix& actual, const Matrix3& expected, double tolerance) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(actual.At(i, j), expected.m[i][j], tolerance);
}

TEST(RotationMatrixTest, AnglesComposeRollPitchAndYawAboutFixedAxes) {
  std::mt19937 generator(11);
  std::uniform_real_distribution<double> angle(-M_PI, M_PI);
  for (int trial = 0; trial < 20; ++trial) {
    const double a = angle(generator), b = angle(generator), c = angle(generator);
    // Read from the right: yaw about z, then pitch, then roll about x, all about axes that stay
    // fixed.
    ExpectMatrixNear(RotationMatrix(a, b, c), Rx(c) * Ry(-b) * Rz(a), 1e-6);
  }
  // A default-constructed matrix is exactly the identity, hence the zero tolerance.
  ExpectMatrixNear(RotationMatrix(), Rz(0), 0.0);
}

TEST(RotationMatrixTest, QuarterTurnOfYawMovesAheadToTheLeft) {
  const RotationMatrix yaw(static_cast<float>(M_PI / 2), 0.0f, 0.0f);
  float x = 1, y = 0, z = 0;
  yaw.RotateVector(x, y, z);
  EXPECT_NEAR(x, 0.0f, 1e-7f);
  EXPECT_NEAR(y, 1.0f, 1e-7f);
  EXPECT_NEAR(z, 0.0f, 1e-7f);
}

TEST(RotationMatrixTest, QuaternionAboutZGivesTheOppositeYaw) {
  for (double theta : {0.3, -1.2, 2.9}) {
    // As a quaternion (x, y, z, w) this is a turn by +theta about z, yet the matrix expected from
    // it is the turn by -theta.
    const RotationMatrix fromQuaternion(0.0f, 0.0f, static_cast<float>(std::sin(theta / 2)),
                                        static_cast<float>(std::cos(theta / 2)));
    ExpectMatrixNear(fromQuaternion, Rz(-theta), 1e-6);
  }
}

TEST(RotationMatrixTest, QuaternionMatrixRotatesByTheInverseOfTheKernelRotation) {
  std::mt19937 generator(12);
  std::normal_distribution<float> normal;
  for (int trial = 0; trial < 20; ++trial) {
    _HXQuaternion q{normal(generator), normal(generator), normal(generator), normal(generator)};
    // Negating x, y and z gives the inverse only for a unit quaternion, so the random one is
    // normalized first.
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    const _HXVector3 v{normal(generator), normal(generator), normal(generator)};
    const _HXQuaternion inverse{-q.x, -q.y, -q.z, q.w};
    const _HXVector3 expected = hx_quaternion_rotate_vector(inverse, v);
    float x = v.x, y = v.y, z = v.z;
    RotationMatrix(q.x, q.y, q.z, q.w).RotateVector(x, y, z);
    EXPECT_NEAR(x, expected.x, 1e-5f);
    EXPECT_NEAR(y, expected.y, 1e-5f);
    EXPECT_NEAR(z, expected.z, 1e-5f);
  }
}

TEST(RotationMatrixTest, MultipliedAppliesThisRotationFirst) {
  const RotationMatrix a(0.4f, -0.3f, 1.1f), b(-2.0f, 0.7f, 0.2f);
  const RotationMatrix same = a.Multiplied(RotationMatrix());
  // Multiplying by the identity adds no rounding, so equality is exact.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(same.m[i], a.m[i]);
  float x1 = 0.3f, y1 = -0.5f, z1 = 0.8f, x2 = x1, y2 = y1, z2 = z1;
  // RotateVector works in place. a.Multiplied(b) must equal a followed by b, which as a matrix is
  // the product b * a.
  a.Multiplied(b).RotateVector(x1, y1, z1);
  a.RotateVector(x2, y2, z2);
  b.RotateVector(x2, y2, z2);
  EXPECT_NEAR(x1, x2, 1e-6f);
  EXPECT_NEAR(y1, y2, 1e-6f);
  EXPECT_NEAR(z1, z2, 1e-6f);
}

TEST(RotationMatrixTest, LinearFormIsTheMatrixInYZXOrder) {
  const RotationMatrix r(0.4f, -0.3f, 1.1f);
  float linear[10];
  r.ToLinear(linear);
  EXPECT_EQ(linear[0], 1.0f);
  const int axis[3] = {1, 2, 0};  // y, z, x
  // Slot 0 is the order-0 entry, and the nine others follow row by row. For i = 0, j = 2,
  // linear[3] is At(1, 0), the y row and x column.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(linear[1 + 3 * i + j], r.At(axis[i], axis[j]));
}

}  // namespace

}  // namespace tessaro
