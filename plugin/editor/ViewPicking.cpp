/*
 * Compares projected positions with the pointer inside an axis-aligned square, after scaling the
 * pointer to physical pixels.
 */
#include "ViewPicking.h"

#include <cmath>

namespace {

bool within(WindowPosition target, juce::Point<float> pointer, float scale, double reach) {
  return std::abs(target.x - pointer.x * scale) < reach &&
         std::abs(target.y - pointer.y * scale) < reach;
}

}  // namespace

bool isPointerNearHead(WindowPosition head, juce::Point<float> pointer, float scale) {
  // The cast drops the fraction: at scale 1.33 the reach is 26 pixels, not 26.6.
  return within(head, pointer, scale, static_cast<int>(20 * scale));
}

int speakerUnderPointer(const WindowPosition* positions, int count, juce::Point<float> pointer,
                        float scale) {
  for (int i = 0; i < count; ++i)
    if (within(positions[i], pointer, scale, 4)) return i;
  return -1;
}
