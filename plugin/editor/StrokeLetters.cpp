#include "StrokeLetters.h"

#include <cmath>

namespace {

constexpr float kCapHeight = 100.0f;
constexpr float kHalfTurn = 3.14159265f;

// A half circle on the right of a vertical diameter, from its top to its bottom, as chords.
void appendRightHalfCircle(std::vector<Segment2>& strokes, float centreX, float centreY,
                           float radius) {
  constexpr int kChords = 8;
  for (int i = 0; i < kChords; ++i) {
    const float a0 = kHalfTurn / 2 - kHalfTurn * i / kChords;
    const float a1 = kHalfTurn / 2 - kHalfTurn * (i + 1) / kChords;
    strokes.push_back({centreX + radius * std::cos(a0), centreY + radius * std::sin(a0),
                       centreX + radius * std::cos(a1), centreY + radius * std::sin(a1)});
  }
}

}  // namespace

std::vector<Segment2> strokeLetter(char letter) {
  std::vector<Segment2> strokes;
  switch (letter) {
    case 'F':
      strokes = {{0, 0, 0, kCapHeight}, {0, kCapHeight, 62, kCapHeight}, {0, 52, 44, 52}};
      break;
    case 'L':
      strokes = {{0, kCapHeight, 0, 0}, {0, 0, 56, 0}};
      break;
    case 'B':
      // Stem and middle bar are split where the bowls meet them, so the outline is closed.
      strokes = {{0, 0, 0, 52},   {0, 52, 0, kCapHeight}, {0, kCapHeight, 40, kCapHeight},
                 {0, 52, 40, 52}, {40, 52, 44, 52},       {0, 0, 44, 0}};
      appendRightHalfCircle(strokes, 40, 76, 24);
      appendRightHalfCircle(strokes, 44, 26, 26);
      break;
    default:
      break;
  }
  return strokes;
}
