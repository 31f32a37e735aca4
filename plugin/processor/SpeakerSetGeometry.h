#pragma once

#include <array>

#include "SpeakerSets.h"

// The layout editor's geometric edits of one layout. Each works about the centroid, the mean of
// the speakers' coordinates, and needs at least one speaker (the callers check).

std::array<float, 3> speakerSetCentroid(const SpeakerSets& set);

// Adds (dx, dy, dz) to every speaker, unless the centroid already lies outside 0..1 on an axis
// in the direction of that axis's move: a layout may end just outside the room but cannot be
// pushed further out. Returns whether it moved.
bool translateSpeakerSet(SpeakerSets& set, float dx, float dy, float dz);

// Scales about the centroid on the axes of the mode (0 all three, 1 x, 2 z, 3 y). Growing
// (factor > 1) is refused while a speaker lies outside -1..1 on any axis. Returns whether it
// scaled.
bool resizeSpeakerSet(SpeakerSets& set, float factor, int mode);

// Turns (y, z) by b, then (x, y) by a, in radians about the centroid.
void rotateSpeakerSet(SpeakerSets& set, float a, float b);
