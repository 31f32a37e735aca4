#pragma once

#include <juce_graphics/juce_graphics.h>

// Finding what the pointer is over in a 3D view, from the window positions the last frame
// projected: physical pixels from the view's top left. The pointer comes in logical pixels and
// is multiplied by the rendering scale.

struct WindowPosition {
  double x = 0, y = 0;
};

// The main view's head: within a square of (int)(20 x scale) physical pixels on each side of its
// projected position (strictly).
bool isPointerNearHead(WindowPosition head, juce::Point<float> pointer, float scale);

// The layout view's speakers: the lowest index whose position lies strictly within 4 physical
// pixels of the pointer on both axes; -1 when none does.
int speakerUnderPointer(const WindowPosition* positions, int count, juce::Point<float> pointer,
                        float scale);
