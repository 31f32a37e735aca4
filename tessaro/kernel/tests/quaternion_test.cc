/*
 * Checks the conversions between quaternions, Euler angles in degrees and axis with angle, and the
 * rotation of vectors. RotateByMatrix works out expected rotations without the functions under
 * test, and ExpectVector compares them within a tolerance. Away from the poles the Euler tests
 * compare angles; at the poles, where many angle triples describe one turn, they compare the
 * rotations as well. Other cases feed in quaternions that are not of unit length, are zero or hold
 * a NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "hx_quaternion.h"

namespace {

// Sine and cosine of 45 degrees, the half angle of a quarter turn, so {0, 0, kRoot, kRoot} turns
// 90 degrees about z.
constexpr float kRoot = 0.70710677f;

// An independent reference: the rotation matrix of a unit quaternion, applied by hand.
_HXVector3 RotateByMatrix(_HXQuaternion q, _HXVector3 v) {
  // Doubles keep the rounding of the reference well below the tolerances. For {0, 0, kRoot,
  // kRoot}, m[0][0] is about 0 and m[1][0] about 1, so (1, 0, 0) goes to (0, 1, 0). Nothing is
  // normalised here, so q must have unit length.
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                          {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                          {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  return _HXVector3{static_cast<float>(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z),
                    static_cast<float>(m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z),
                    static_cast<float>(m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z)};
}

void ExpectVector(_HXVector3 actual, _HXVector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares what the quaternions do to the three axes, which fixes a rotation completely. Comparing
// components would reject q against -q, although both are the same rotation.
void ExpectSameRotation(_HXQuaternion a, _HXQuaternion b) {
  for (const _HXVector3 v : {_HXVector3{1, 0, 0}, _HXVector3{0, 1, 0}, _HXVector3{0, 0, 1}}) {
    ExpectVector(RotateByMatrix(a, v), RotateByMatrix(b, v), 2e-4f);
  }
}

struct EulerCase {
  float x, y, z;
  _HXQuaternion expected;
};

void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.x << " " << c.y << " " << c.z; }

class FromEuler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(FromEuler, GivesTheUnitQuaternionOfTheAngles) {
  const EulerCase& c = GetParam();
  const _HXQuaternion q = hx_quaternion_from_euler(c.x, c.y, c.z);
  EXPECT_NEAR(q.x, c.expected.x, 1e-6f);
  EXPECT_NEAR(q.y, c.expected.y, 1e-6f);
  EXPECT_NEAR(q.z, c.expected.z, 1e-6f);
  EXPECT_NEAR(q.w, c.expected.w, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Axes, FromEuler,
                         ::testing::Values(EulerCase{0, 0, 0, {0, 0, 0, 1}},
                                           EulerCase{90, 0, 0, {kRoot, 0, 0, kRoot}},
                                           EulerCase{0, 90, 0, {0, kRoot, 0, kRoot}},
                                           EulerCase{0, 0, 90, {0, 0, kRoot, kRoot}}));

TEST(FromEulerTest, TurnsAboutZThenXThenYAboutFixedAxes) {
  const float x = 30, y = -50, z = 70;
  const _HXQuaternion combined = hx_quaternion_from_euler(x, y, z);
  const _HXVector3 v{0.3f, -0.5f, 0.8f};
  // The innermost call acts first: z, then x, then y. With three angles that are not zero, any
  // other order would generally end at a different vector.
  const _HXVector3 turned =
      RotateByMatrix(hx_quaternion_from_euler(0, y, 0),
                     RotateByMatrix(hx_quaternion_from_euler(x, 0, 0),
                                    RotateByMatrix(hx_quaternion_from_euler(0, 0, z), v)));
  ExpectVector(RotateByMatrix(combined, v), turned);
}

TEST(ToEulerTest, IgnoresTheLengthOfTheQuaternion) {
  // Starting at 1 makes an output that was never written show up as a failure.
  float x = 1, y = 1, z = 1;
  hx_quaternion_to_euler(&x, &y, &z, _HXQuaternion{0, 0, 0, 2});
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_FLOAT_EQ(z, 0);
  const _HXQuaternion unit = hx_quaternion_from_euler(10, 20, 30);
  hx_quaternion_to_euler(&x, &y, &z, _HXQuaternion{unit.x * 3, unit.y * 3, unit.z * 3, unit.w * 3});
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_NEAR(y, 20, 1e-3f);
  EXPECT_NEAR(z, 30, 1e-3f);
}

TEST(ToEulerTest, RoundTripsEveryAngleAwayFromTheGimbalPoles) {
  // x stays inside -90 to 90, because beyond that another triple describes the same rotation and
  // comes back instead. y and z stop short of 180, where 180 and -180 are the same angle. That
  // leaves 11 * 15 * 15 = 2475 triples.
  for (float x = -85; x <= 85; x += 17) {
    for (float y = -175; y <= 175; y += 25) {
      for (float z = -175; z <= 175; z += 25) {
        float rx, ry, rz;
        hx_quaternion_to_euler(&rx, &ry, &rz, hx_quaternion_from_euler(x, y, z));
        ASSERT_NEAR(rx, x, 2e-3f) << x << " " << y << " " << z;
        ASSERT_NEAR(ry, y, 2e-3f) << x << " " << y << " " << z;
        ASSERT_NEAR(rz, z, 2e-3f) << x << " " << y << " " << z;
      }
    }
  }
}

// An x of 90 or -90 makes the y and z turns act about the same line, so only their combination can
// be recovered. expected_y is y - z at 90 and y + z at -90.
struct GimbalCase {
  float x, y, z;
  float expected_y;
};

void PrintTo(const GimbalCase& c, std::ostream* os) { *os << c.x << " " << c.y << " " << c.z; }

class ToEulerAtThePoles : public ::testing::TestWithParam<GimbalCase> {};

TEST_P(ToEulerAtThePoles, ReportsTheWholeTurnInYWithZeroZ) {
  const GimbalCase& c = GetParam();
  const _HXQuaternion q = hx_quaternion_from_euler(c.x, c.y, c.z);
  float x, y, z;
  hx_quaternion_to_euler(&x, &y, &z, q);
  EXPECT_NEAR(x, c.x, 1e-4f);
  EXPECT_NEAR(y, c.expected_y, 1e-3f);
  // Zero is required exactly, so a small remainder from rounding would fail.
  EXPECT_EQ(z, 0.0f);
  ExpectSameRotation(hx_quaternion_from_euler(x, y, z), q);
}

// The second and third cases differ only in the sign of x: 20 and 10 give 20 - 10 = 10 at the
// upper pole and 20 + 10 = 30 at the lower one.
INSTANTIATE_TEST_SUITE_P(PlusAndMinusNinety, ToEulerAtThePoles,
                         ::testing::Values(GimbalCase{90, 30, 0, 30}, GimbalCase{90, 20, 10, 10},
                                           GimbalCase{-90, 20, 10, 30},
                                           GimbalCase{90, -120, 45, -165},
                                           GimbalCase{-90, 100, -30, 70}, GimbalCase{90, 0, 0, 0}));

TEST(ToEulerTest, GivesFiniteAnglesForDegenerateQuaternions) {
  // Computed straight through, dividing by a zero length, a NaN component or an arcsine argument
  // above 1 would each lead to NaN angles.
  const _HXQuaternion cases[] = {
      {0, 0, 0, 0},
      {std::nanf(""), 0, 0, 1},
      // Its arcsine argument rounds a step past 1: still read as the +90 pole.
      {0.70710683f, 0, 0, 0.70710683f},
  };
  for (const _HXQuaternion& q : cases) {
    float x, y, z;
    hx_quaternion_to_euler(&x, &y, &z, q);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z))
        << q.x << " " << q.y << " " << q.z << " " << q.w;
    EXPECT_EQ(z, 0.0f);
  }
}

TEST(RotateVectorTest, TurnsXTowardsYAboutZ) {
  ExpectVector(hx_quaternion_rotate_vector(hx_quaternion_from_euler(0, 0, 90), {1, 0, 0}),
               {0, 1, 0});
  const _HXVector3 v{0.25f, -2, 3};
  // A tolerance of 0 means the identity must return the vector unchanged, with no rounding.
  ExpectVector(hx_quaternion_rotate_vector({0, 0, 0, 1}, v), v, 0);
}

TEST(RotateVectorTest, AgreesWithTheRotationMatrixAndIgnoresLength) {
  const _HXQuaternion unit = hx_quaternion_from_euler(35, -120, 10);
  const _HXQuaternion doubled{unit.x * 2, unit.y * 2, unit.z * 2, unit.w * 2};
  const _HXVector3 v{1.5f, -0.5f, 2};
  // Without a correction for length, a quaternion of length 2 would scale the vector by 2 * 2 = 4.
  ExpectVector(hx_quaternion_rotate_vector(doubled, v), RotateByMatrix(unit, v));
  ExpectVector(hx_quaternion_rotate_vector({0, 0, 0, 0}, v), v, 0);
}

TEST(AxisAngleTest, FromAxisAngleIgnoresTheAxisLength) {
  // The half angle is 90 degrees, with sine 1 and cosine 0, so the axis fills z and w vanishes.
  // The axis length of 5 must not show in the result.
  const _HXQuaternion q = hx_quaternion_from_axis_angle({0, 0, 5}, 180);
  EXPECT_NEAR(q.x, 0, 1e-7f);
  EXPECT_NEAR(q.y, 0, 1e-7f);
  EXPECT_NEAR(q.z, 1, 1e-7f);
  EXPECT_NEAR(q.w, 0, 1e-7f);
  // A zero axis has no direction, so the angle of 45 is ignored and the identity comes back.
  const _HXQuaternion identity = hx_quaternion_from_axis_angle({0, 0, 0}, 45);
  EXPECT_EQ(identity.w, 1.0f);
}

TEST(AxisAngleTest, RoundTripsThroughTheQuaternion) {
  _HXVector3 axis;
  float angle;
  hx_quaternion_to_axis_angle(&axis, &angle, {0, 0, kRoot, kRoot});
  ExpectVector(axis, {0, 0, 1});
  EXPECT_NEAR(angle, 90, 1e-4f);

  // The axis has length 3, hence the thirds below. An angle above 180 must come back as 250, not
  // as 110 about the opposite axis.
  const _HXVector3 tilted{1, 2, -2};
  hx_quaternion_to_axis_angle(&axis, &angle, hx_quaternion_from_axis_angle(tilted, 250));
  ExpectVector(axis, {1.0f / 3, 2.0f / 3, -2.0f / 3});
  EXPECT_NEAR(angle, 250, 1e-3f);
}

TEST(AxisAngleTest, QuaternionsWithoutRotationGiveAFiniteAxisAndZeroAngle) {
  for (const _HXQuaternion q : {_HXQuaternion{0, 0, 0, 1}, _HXQuaternion{0, 0, 0, 0}}) {
    // Any axis fits a turn of zero, so it only has to be finite. The angle starts at -1 to expose
    // a call that leaves it unwritten.
    _HXVector3 axis;
    float angle = -1;
    hx_quaternion_to_axis_angle(&axis, &angle, q);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z));
  }
  _HXVector3 axis;
  float angle;
  // w is about 1.414 here, outside the domain of the arccosine, so the length has to be taken into
  // account before the angle is found.
  hx_quaternion_to_axis_angle(&axis, &angle, {0, 0, 2 * kRoot, 2 * kRoot});
  EXPECT_NEAR(angle, 90, 1e-4f);
}

}  // namespace
