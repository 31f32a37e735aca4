#pragma once

// Moving a point of the room (the listener in the main view, a speaker in the layout editor's
// view) with the mouse. Coordinates are normalised room units, 0 to 1 on each axis, x to the
// right, y to the front, z up.

struct RoomPoint {
  float x, y, z;
};

// The magnetic grid: a value within a hundredth below a tenth jumps to that tenth, one within a
// hundredth above it falls back to it, any other value stays. With n = (int)(v x 100): n mod 10
// of 9 gives (n + 1) / 100, of 0 gives n / 100.
float snapToTenth(float value);

// One drag step of dx, dy logical pixels (y grows downwards): x follows dx, and y (or z, when
// `vertical`) follows -dy, 400 pixels to the room's width, each held within 0 .. 1 and then
// snapped when `snap`.
RoomPoint dragRoomPoint(RoomPoint point, float dx, float dy, bool vertical, bool snap);
