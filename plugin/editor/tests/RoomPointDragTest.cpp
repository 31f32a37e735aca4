/*
 * Checks the pure arithmetic of dragging a point in the room with tables of inputs and results:
 * first the snapping of one value to tenths, then whole drags that combine scaling, snapping and
 * the room's limits.
 */
#include <gtest/gtest.h>

#include "RoomPointDrag.h"

TEST(MagneticGrid, ValuesWithinAHundredthOfATenthSnapToIt) {
  struct Case {
    float value, expected;
  };
  for (const auto& c :
       {Case{0.395f, 0.4f}, Case{0.405f, 0.4f}, Case{0.415f, 0.415f}, Case{0.456f, 0.456f},
        Case{0.491f, 0.5f}, Case{0.496f, 0.5f}, Case{0.503f, 0.5f}, Case{0.0f, 0.0f},
        Case{0.995f, 1.0f}, Case{1.0f, 1.0f}, Case{0.18f, 0.18f}})
    EXPECT_FLOAT_EQ(snapToTenth(c.value), c.expected) << c.value;
}

TEST(RoomPointDrag, FourHundredPixelsCrossTheRoomAndTheRoomHoldsThePoint) {
  struct Case {
    const char* name;
    RoomPoint from;
    float dx, dy;
    bool vertical, snap;
    RoomPoint expected;
  };
  // Four hundred pixels are one room unit, and upward drags have negative dy. In the last case x
  // is 0.3 + 38/400 = 0.395, which snaps to 0.4, while y is 0.3 - 36/400 = 0.21, too far from 0.2
  // to snap.
  const Case cases[] = {
      {"right by 400 is clipped", {0.5f, 0.5f, 0.1f}, 400, 0, false, false, {1.0f, 0.5f, 0.1f}},
      {"up moves to the front", {0.5f, 0.5f, 0.1f}, 0, -40, false, false, {0.5f, 0.6f, 0.1f}},
      {"shift up raises", {0.5f, 0.5f, 0.1f}, 0, -40, true, false, {0.5f, 0.5f, 0.2f}},
      {"down below the floor", {0.5f, 0.5f, 0.1f}, 0, 100, true, false, {0.5f, 0.5f, 0.0f}},
      {"snapped on both axes", {0.3f, 0.3f, 0.5f}, 38, 36, false, true, {0.4f, 0.21f, 0.5f}},
  };
  for (const Case& c : cases) {
    const RoomPoint p = dragRoomPoint(c.from, c.dx, c.dy, c.vertical, c.snap);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.name;
    EXPECT_FLOAT_EQ(p.z, c.expected.z) << c.name;
  }
}
