/* Quaternions, Euler angles and axis-angle rotations: the system's orientation conventions.
 *
 * _HXQuaternion is (x, y, z, w) with w the scalar part; identity (0, 0, 0, 1); Hamilton
 * products; a unit quaternion q turns v into the vector part of q (v, 0) q*, by the right-hand
 * rule (a positive angle about Z turns X towards Y). Euler angles are degrees about the X, Y and
 * Z axes, always in that order; from_euler composes qY qX qZ, so a vector turns first about Z,
 * then X, then Y, all about fixed axes. Pure functions, callable from any thread. */
#ifndef HX_QUATERNION_H
#define HX_QUATERNION_H

#include "hx_export.h"

HX_EXTERN_C_BEGIN

typedef struct _HXQuaternion {
  float x;
  float y;
  float z;
  float w;
} _HXQuaternion;

typedef struct _HXVector3 {
  float x;
  float y;
  float z;
} _HXVector3;

/* Unit quaternion of the angles (degrees). */
HX_EXPORT _HXQuaternion hx_quaternion_from_euler(float x, float y, float z);
/* Angles in degrees, X in [-90, 90] and Y, Z in [-180, 180]; q need not be of unit length.
 * At X = +-90 the whole turn about the shared axis is reported in Y and Z is 0, so that
 * from_euler(+-90, Y, 0) gives back the same rotation. A zero quaternion reads as (0, 0, 0). */
HX_EXPORT void hx_quaternion_to_euler(float* x, float* y, float* z, _HXQuaternion q);
/* The rotation by angle degrees about axis (any non-zero length); a zero axis gives the
 * identity. */
HX_EXPORT _HXQuaternion hx_quaternion_from_axis_angle(_HXVector3 axis, float angle);
/* Unit axis and angle in degrees, [0, 360]. A quaternion without rotation (identity or zero)
 * gives angle 0 about the X axis. */
HX_EXPORT void hx_quaternion_to_axis_angle(_HXVector3* axis, float* angle, _HXQuaternion q);
/* Rotates v by q normalised; a zero quaternion leaves v unchanged. */
HX_EXPORT _HXVector3 hx_quaternion_rotate_vector(_HXQuaternion q, _HXVector3 v);

HX_EXTERN_C_END

#endif
