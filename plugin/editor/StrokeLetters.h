#pragma once

#include <vector>

// Line-stroke capitals for the room grid's orientation letters, drawn with GL lines so that no
// font library is needed on the render thread. Glyph units: the baseline is y = 0, capitals are
// 100 units high and start at x = 0, the size of a classic stroke font's capitals, so a scale of
// 0.0005 makes a letter 0.05 room units high.

struct Segment2 {
  float x0, y0, x1, y1;
};

// The strokes of 'F', 'B' or 'L'; no strokes for any other character.
std::vector<Segment2> strokeLetter(char letter);
