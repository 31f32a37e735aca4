#pragma once

#include <array>

// Turning the listener's head by dragging near it in the main 3D view. Angles are in degrees,
// pitch about x, yaw about z, roll about y, as the renderer reports them.

struct HeadAngles {
  float pitch, yaw, roll;
};

// Alt turns pitch and yaw, ctrl pitch and roll.
enum class HeadTurnAxis { yaw, roll };

// One drag step of dx, dy logical pixels: pitch -= dy / 10, and yaw (or roll) -= dx / 10, then
// all three brought into -180 .. 180.
HeadAngles turnHead(HeadAngles angles, HeadTurnAxis axis, float dx, float dy);

struct ParameterChange {
  int index;
  float value;
};

// The two host parameters a turn sets, as normalised values (degrees / 360 + 0.5): pitch (9)
// and yaw (10), or pitch (9) and roll (11).
std::array<ParameterChange, 2> headTurnParameters(const HeadAngles& angles, HeadTurnAxis axis);
