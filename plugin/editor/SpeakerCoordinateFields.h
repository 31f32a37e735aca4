#pragma once

#include <juce_core/juce_core.h>

#include "RoomPointDrag.h"

// The layout editor's three coordinate fields of the selected speaker. A stored coordinate c
// (0..1) shows as 2c - 1 (-1..1) with two decimals. In the polar display the x field shows the
// azimuth, whole degrees with 0 straight ahead (+y) and 90 to the right (+x), and the y field
// the distance from the vertical axis; the z field always shows 2z - 1.
enum class CoordinateField { x, y, z };

struct CoordinateTexts {
  juce::String x, y, z;
};

CoordinateTexts coordinateTexts(RoomPoint point, bool polar);

// The point the three texts stand for: a text without a leading number reads as 0 (the middle
// of the room), and each coordinate is held within 0..1.
RoomPoint pointFromTexts(const CoordinateTexts& texts, bool polar);

// The point after one field was typed: only that coordinate is read from its text (held within
// 0..1), the others keep their stored values. In the polar display the x and y fields together
// give x and y.
RoomPoint typedCoordinate(RoomPoint point, CoordinateField field, const CoordinateTexts& texts,
                          bool polar);

// One drag step of `step` field units on one field, from the stored coordinates (not from
// their rounded texts), so that the other coordinates stay exactly as they were. A plain field
// is held within -1..1. In the polar display the azimuth and the distance move x and y
// together and leave z alone.
RoomPoint stepCoordinate(RoomPoint point, CoordinateField field, float step, bool polar);
