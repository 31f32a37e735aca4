#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The camera of the 3D views and the mouse and wheel rules that move it, shared by the main view
// and the layout editor's view. Pure arithmetic on a plain record: the views call these on the
// message thread and hand a copy to their render thread.
//
// World coordinates: the room, turned about its centre by the two rotations, is the cube from
// -0.5 to +0.5 on each axis, y to its front and z up. The camera looks from `eye` at `centre` with
// (0, 0, 1) up; angles are in degrees.
struct ViewCamera {
  float eyeX = 0, eyeY = -1.5f, eyeZ = 0;
  float centreX = 0, centreY = 0, centreZ = 0;
  float rotationZ = 0;  // turn of the room about the vertical axis
  float rotationX = 0;  // tilt of the room about the x axis
  float fieldOfView = 70;

  bool operator==(const ViewCamera& other) const;
};

// The menu's three cameras: 0 "Top view", 1 "Front view", 2 "3D view".
enum class CameraPreset { top = 0, front = 1, threeD = 2 };

// The preset's camera; false, nothing changed, for a number other than 0, 1 or 2.
bool applyCameraPreset(ViewCamera& camera, int preset);

// What a camera drag does for the keys held: alt and shift dolly, alt pans, ctrl and shift zoom
// by the field of view, ctrl orbits; none of alt and ctrl leaves the camera alone.
enum class CameraDrag { none, dolly, pan, zoom, orbit };
CameraDrag cameraDragFor(const juce::ModifierKeys& keys);

// One drag step of dx, dy logical pixels (y grows downwards) by the given rule.
void dragCamera(ViewCamera& camera, CameraDrag rule, float dx, float dy);

// The eye moves along y by -delta, held within -10 .. -0.5.
void dollyCamera(ViewCamera& camera, float delta);
// The field of view grows by `degrees`; refused (nothing changed) unless the result lies strictly
// between 15 and 120. The eye's y is scaled by tan(old / 2) / tan(new / 2), held within
// -10 .. -0.5, so that the picture keeps its scale at the centre while the perspective changes.
void zoomCamera(ViewCamera& camera, float degrees);

// The wheel with the event's keys: alt dollies by the wheel's delta, ctrl zooms by 20 degrees per
// unit of delta; anything else leaves the camera alone.
void wheelCamera(ViewCamera& camera, const juce::ModifierKeys& keys, float delta);
