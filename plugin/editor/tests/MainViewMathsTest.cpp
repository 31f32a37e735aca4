/*
 * Checks the arithmetic behind the main view without a window or GL context: the size of a level's
 * sphere, the head's turn under a drag, and what lies under the pointer. Tables of cases go
 * through free functions that get their input as arguments. In the head test the angles from
 * `turnHead` go on into `headTurnParameters` with the same axis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HeadTurn.h"
#include "LevelSphere.h"
#include "ViewPicking.h"

TEST(LevelSphere, RadiusGrowsFromAHundredthAtFiftyDecibelsDownToSixHundredthsAtFullLevel) {
  struct Case {
    float level, radius;
  };
  // The radius loses 0.02 for each factor of ten in level: 0.1 gives 0.04 and 0.01 gives 0.02. It
  // is held between 0.01 and 0.06, and zero, negative and NaN levels get the smallest.
  for (const auto& c : {Case{1.0f, 0.06f}, Case{0.1f, 0.04f}, Case{0.01f, 0.02f}, Case{0.0f, 0.01f},
                        Case{0.000001f, 0.01f}, Case{0.000002f, 0.01f}, Case{4.0f, 0.06f},
                        Case{-1.0f, 0.01f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.01f}})
    EXPECT_NEAR(levelSphereRadius(c.level), c.radius, 1e-6) << c.level;
}

TEST(HeadTurn, AltTurnsPitchAndYawCtrlPitchAndRollTenPixelsPerDegree) {
  struct Case {
    const char* name;
    HeadAngles from;
    HeadTurnAxis axis;
    float dx, dy;
    HeadAngles expected;
    int secondParameter;
  };
  // Both directions are reversed: 100 pixels right turn yaw by -10, and 50 up raise pitch by 5.
  // The angle not dragged is kept. Past the back it wraps: -175 - 10 = -185 becomes 175.
  const Case cases[] = {
      {"yaw", {0, 0, 0}, HeadTurnAxis::yaw, 100, -50, {5, -10, 0}, 10},
      {"roll", {0, 30, 0}, HeadTurnAxis::roll, -100, 50, {-5, 30, 10}, 11},
      {"through the back", {0, -175, 0}, HeadTurnAxis::yaw, 100, 0, {0, 175, 0}, 10},
  };
  for (const Case& c : cases) {
    const HeadAngles turned = turnHead(c.from, c.axis, c.dx, c.dy);
    EXPECT_FLOAT_EQ(turned.pitch, c.expected.pitch) << c.name;
    EXPECT_FLOAT_EQ(turned.yaw, c.expected.yaw) << c.name;
    EXPECT_FLOAT_EQ(turned.roll, c.expected.roll) << c.name;
    const auto parameters = headTurnParameters(turned, c.axis);
    EXPECT_EQ(parameters[0].index, 9) << c.name;
    // Angles are passed on as 0 to 1 with 0.5 at rest: 5 degrees give 5 / 360 + 0.5, about 0.514.
    EXPECT_FLOAT_EQ(parameters[0].value, c.expected.pitch / 360 + 0.5f) << c.name;
    EXPECT_EQ(parameters[1].index, c.secondParameter) << c.name;
    const float second = c.axis == HeadTurnAxis::yaw ? c.expected.yaw : c.expected.roll;
    EXPECT_FLOAT_EQ(parameters[1].value, second / 360 + 0.5f) << c.name;
  }
}

TEST(ViewPicking, TheHeadIsHoveredWithinTwentyLogicalPixelsOnEachSide) {
  struct Case {
    WindowPosition head;
    juce::Point<float> pointer;
    float scale;
    bool hovered;
  };
  // The area is a square: (119, 81) is 19 off on both axes and counts, 20 does not. At scale 2,
  // pointer 119 becomes 238, which is 38 from 200 and under the doubled limit of 40.
  for (const auto& c :
       {Case{{100, 100}, {119, 81}, 1, true}, Case{{100, 100}, {120, 100}, 1, false},
        Case{{100, 100}, {100, 79.5f}, 1, false},
        // On a doubled display the head sits at twice the pointer's numbers.
        Case{{200, 200}, {119, 100}, 2, true}, Case{{200, 200}, {100, 120}, 2, false}})
    EXPECT_EQ(isPointerNearHead(c.head, c.pointer, c.scale), c.hovered)
        << c.pointer.x << ", " << c.pointer.y << " at scale " << c.scale;
}

TEST(ViewPicking, TheFirstSpeakerStrictlyWithinFourPixelsIsPicked) {
  const WindowPosition speakers[] = {{50, 50}, {10, 10}, {10, 10}, {30.5, 10}};
  struct Case {
    juce::Point<float> pointer;
    float scale;
    int picked;
  };
  // Speakers 1 and 2 coincide and the lower index wins. The limit holds per axis, so 3.9 off on
  // both still picks, while exactly 4 does not.
  for (const auto& c : {Case{{10, 10}, 1, 1}, Case{{13.9f, 6.1f}, 1, 1}, Case{{14, 10}, 1, -1},
                        Case{{27, 10}, 1, 3}, Case{{25, 25}, 2, 0}, Case{{100, 100}, 1, -1}})
    EXPECT_EQ(speakerUnderPointer(speakers, 4, c.pointer, c.scale), c.picked)
        << c.pointer.x << ", " << c.pointer.y;
  EXPECT_EQ(speakerUnderPointer(speakers, 1, {10, 10}, 1), -1) << "only the first `count` count";
}
