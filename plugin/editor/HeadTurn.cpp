/*
 * Turns mouse travel into new head angles, and those into the pair of host parameters to set.
 */
#include "HeadTurn.h"

#include "ValueHelpers.h"
#include "ValueUnits.h"
#include "Vortane.h"

namespace {

constexpr float kPixelsPerDegree = 10;

}  // namespace

HeadAngles turnHead(HeadAngles angles, HeadTurnAxis axis, float dx, float dy) {
  angles.pitch -= dy / kPixelsPerDegree;
  (axis == HeadTurnAxis::yaw ? angles.yaw : angles.roll) -= dx / kPixelsPerDegree;
  // From a pitch of 175, dy = -100 gives 185, which unwrapped would become 185 / 360 + 0.5, a
  // parameter above 1.
  NormaliseEulerAngle(&angles.pitch, &angles.yaw, &angles.roll);
  return angles;
}

std::array<ParameterChange, 2> headTurnParameters(const HeadAngles& angles, HeadTurnAxis axis) {
  const ParameterChange pitch{Vortane::listenerPitch, EulerToFloat(angles.pitch)};
  if (axis == HeadTurnAxis::yaw) return {pitch, {Vortane::listenerYaw, EulerToFloat(angles.yaw)}};
  return {pitch, {Vortane::listenerRoll, EulerToFloat(angles.roll)}};
}
