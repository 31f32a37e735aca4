/*
 * Finds the used slider positions on either side of x, blends their preset numbers by where x lies
 * between their values, and prints the result.
 */
#include "SuperSliderText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int last = 7;

// The first used position from `start` in direction `step`, else the nearest one the other way;
// -1 when no position is used.
int usedPosition(const std::array<std::int64_t, 8>& state, int start, int step) {
  for (int i = start; i >= 0 && i <= last; i += step)
    if (state[static_cast<size_t>(i)] != -1) return i;
  for (int i = start - step; i >= 0 && i <= last; i -= step)
    if (state[static_cast<size_t>(i)] != -1) return i;
  return -1;
}

}  // namespace

int superSliderText(float x, const std::array<std::int64_t, 8>& state,
                    const std::array<float, 8>& values, char* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  // Written as a negation so that a NaN also becomes 0; converting it to an index would be
  // undefined.
  if (!(x >= 0.0f)) x = 0.0f;
  if (x > 1.0f) x = 1.0f;
  const int upper = usedPosition(state, std::min(last, static_cast<int>(1.0f + 7.0f * x)), 1);
  const int lower = usedPosition(state, static_cast<int>(7.0f * x), -1);
  double shown = 0.0;
  // Each search covers all eight positions in its two directions, so either both succeed or both
  // give -1.
  if (upper >= 0 && lower >= 0) {
    const float upperValue = values[static_cast<size_t>(upper)];
    const float span = upperValue - values[static_cast<size_t>(lower)];
    // With values i / 7, presets 0 to 7 and x = 0.5, the neighbours are 3 and 4, d is 0.5 and 4.5
    // is shown. A span of 0, as when both searches meet at one position, would divide by zero.
    const double d = x == 1.0f || span == 0.0f ? 0.0 : (upperValue - x) / span;
    shown = double(state[static_cast<size_t>(lower)] + 1) * d +
            (1.0 - d) * double(state[static_cast<size_t>(upper)] + 1);
  }
  const int written = std::snprintf(buffer, capacity, "%5.2f", shown);
  // snprintf returns the length the full text needs: " 4.50" in a buffer of 4 returns 5, but 3
  // characters were stored.
  return written < 0 ? 0 : std::min(written, static_cast<int>(capacity) - 1);
}
