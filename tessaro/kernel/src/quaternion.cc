#include <cmath>

#include "hx_quaternion.h"

namespace {

constexpr float kHalfDegreesToRadians = 0.008726646f;
constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kGimbalBound = 1.5707964f;
constexpr double kTwiceRadiansToDegrees = 114.591552734375;
// How close the arcsine argument of to_euler must come to +-1 to be read as X = +-90. A
// quaternion made by from_euler at +-90 degrees lands within two float steps of 1 (1.2e-7);
// this bound is twice that, about 0.04 degrees of X, below the resolution of the arcsine there.
constexpr float kGimbalEpsilon = 2.5e-7f;

// Sine and cosine are taken in double precision on the float argument, then rounded.
void sin_cos(float radians, float* sine, float* cosine) {
  const double angle = static_cast<double>(radians);
  *sine = static_cast<float>(std::sin(angle));
  *cosine = static_cast<float>(std::cos(angle));
}

float atan2f_double(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

_HXQuaternion multiply(_HXQuaternion p, _HXQuaternion q) {
  return _HXQuaternion{
      p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
      p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

float length(_HXQuaternion q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

_HXQuaternion scaled(_HXQuaternion q, float divisor) {
  return _HXQuaternion{q.x / divisor, q.y / divisor, q.z / divisor, q.w / divisor};
}

}  // namespace

_HXQuaternion hx_quaternion_from_euler(float x, float y, float z) {
  float sx, cx, sy, cy, sz, cz;
  sin_cos(x * kHalfDegreesToRadians, &sx, &cx);
  sin_cos(y * kHalfDegreesToRadians, &sy, &cy);
  sin_cos(z * kHalfDegreesToRadians, &sz, &cz);
  const _HXQuaternion q{sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz,
                        cx * cy * sz - sx * sy * cz, cx * cy * cz + sx * sy * sz};
  return scaled(q, length(q));
}

void hx_quaternion_to_euler(float* x, float* y, float* z, _HXQuaternion q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!(n > 0.0f) || !std::isfinite(n)) {
    *x = *y = *z = 0.0f;
    return;
  }
  float s = -2.0f * (q.y * q.z / n - q.x * q.w / n);
  s = std::fmin(1.0f, std::fmax(-1.0f, s));

  float rx, ry, rz;
  if (std::fabs(s) < 1.0f - kGimbalEpsilon) {
    rx = static_cast<float>(std::asin(static_cast<double>(s)));
    ry = atan2f_double(2.0f * (q.y * q.w / n + q.x * q.z / n),
                       1.0f - 2.0f * (q.y * q.y / n + q.x * q.x / n));
    rz = atan2f_double(2.0f * (q.x * q.y / n + q.z * q.w / n),
                       1.0f - 2.0f * (q.x * q.x / n + q.z * q.z / n));
  } else {
    // Y and Z turn about the same axis here: report the whole turn in Y.
    const float turn = atan2f_double(2.0f * (q.x * q.y / n - q.z * q.w / n),
                                     1.0f - 2.0f * (q.y * q.y / n + q.z * q.z / n));
    rx = s > 0.0f ? kGimbalBound : -kGimbalBound;
    ry = s > 0.0f ? turn : -turn;
    rz = 0.0f;
  }
  *x = rx * kRadiansToDegrees;
  *y = ry * kRadiansToDegrees;
  *z = rz * kRadiansToDegrees;
}

_HXQuaternion hx_quaternion_from_axis_angle(_HXVector3 axis, float angle) {
  const float l = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  float s, c;
  sin_cos(angle * kHalfDegreesToRadians, &s, &c);
  if (!(l > 0.0f)) return _HXQuaternion{0.0f, 0.0f, 0.0f, 1.0f};
  const _HXQuaternion q{s * axis.x / l, s * axis.y / l, s * axis.z / l, c};
  return scaled(q, length(q));
}

void hx_quaternion_to_axis_angle(_HXVector3* axis, float* angle, _HXQuaternion q) {
  const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  const float full = length(q);
  if (!(l > 0.0f) || !std::isfinite(full)) {
    *axis = _HXVector3{1.0f, 0.0f, 0.0f};
    *angle = 0.0f;
    return;
  }
  *axis = _HXVector3{q.x / l, q.y / l, q.z / l};
  // The scalar part of a non-unit quaternion is read relative to its length, and rounding may
  // still carry it a step past 1.
  const double w = std::fmin(1.0, std::fmax(-1.0, static_cast<double>(q.w) / full));
  *angle = static_cast<float>(std::acos(w) * kTwiceRadiansToDegrees);
}

_HXVector3 hx_quaternion_rotate_vector(_HXQuaternion q, _HXVector3 v) {
  const float l = length(q);
  if (!(l > 0.0f) || !std::isfinite(l)) return v;
  const _HXQuaternion unit = scaled(q, l);
  const _HXQuaternion conjugate{-unit.x, -unit.y, -unit.z, unit.w};
  const _HXQuaternion turned =
      multiply(multiply(unit, _HXQuaternion{v.x, v.y, v.z, 0.0f}), conjugate);
  return _HXVector3{turned.x, turned.y, turned.z};
}
