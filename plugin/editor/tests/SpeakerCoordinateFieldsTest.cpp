/*
 * Checks the conversion between stored room points, which run from 0 to 1, and the texts shown for
 * them, in Cartesian and in polar form. Stepping and typing start from the stored point rather
 * than from the rounded texts, so the coordinates that are not edited keep their full precision.
 */
#include <gtest/gtest.h>

#include "SpeakerCoordinateFields.h"

TEST(CoordinateFields, ShowEachCoordinateAsTwiceItMinusOneWithTwoDecimals) {
  // 2 x 0.7436 - 1 = 0.4872, shown as 0.49.
  const CoordinateTexts texts = coordinateTexts({0.7436f, 0.0f, 1.0f}, false);
  EXPECT_EQ(texts.x, "0.49");
  EXPECT_EQ(texts.y, "-1.00");
  EXPECT_EQ(texts.z, "1.00");
}

TEST(CoordinateFields, PolarDisplayShowsAzimuthFromTheFrontClockwiseAndTheDistance) {
  struct Case {
    RoomPoint point;
    const char* azimuth;
    const char* radius;
  };
  // The last point is 0.25 off the middle on both axes, so 0.5 on each in shown units: the
  // distance is 0.7071, shown as 0.71.
  for (const auto& c :
       {Case{{0.5f, 1.0f, 0.5f}, "0", "1.00"}, Case{{1.0f, 0.5f, 0.5f}, "90", "1.00"},
        Case{{0.5f, 0.0f, 0.5f}, "180", "1.00"}, Case{{0.0f, 0.5f, 0.5f}, "270", "1.00"},
        Case{{0.75f, 0.75f, 0.5f}, "45", "0.71"}}) {
    const CoordinateTexts texts = coordinateTexts(c.point, true);
    EXPECT_EQ(texts.x, c.azimuth) << c.azimuth;
    EXPECT_EQ(texts.y, c.radius) << c.azimuth;
    // The texts are rounded, so the way back is only near: 0.71 at 45 degrees gives about 0.751
    // for 0.75.
    const RoomPoint back = pointFromTexts(texts, true);
    EXPECT_NEAR(back.x, c.point.x, 0.005) << c.azimuth;
    EXPECT_NEAR(back.y, c.point.y, 0.005) << c.azimuth;
  }
}

TEST(CoordinateFields, TextsReadBackHeldInTheRoomAndNonNumbersAreTheMiddle) {
  // 0.5 becomes (0.5 + 1) / 2 = 0.75, and 7 would become 4 and is held at 1.
  const RoomPoint p = pointFromTexts({"0.5", "abc", "7"}, false);
  EXPECT_FLOAT_EQ(p.x, 0.75f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);
  EXPECT_FLOAT_EQ(p.z, 1.0f);
}

TEST(CoordinateFields, ADragStepMovesOnlyTheEditedCoordinateFromItsStoredValue) {
  struct Case {
    CoordinateField field;
    float step;
    RoomPoint expected;
  };
  const RoomPoint stored{0.7436f, 0.1234f, 0.9876f};
  // Steps are in shown units, twice the stored ones, so 0.1 adds 0.05. For z that would be 1.0376,
  // held at 1.
  for (const auto& c : {Case{CoordinateField::x, 0.1f, {0.7936f, 0.1234f, 0.9876f}},
                        Case{CoordinateField::y, -0.01f, {0.7436f, 0.1184f, 0.9876f}},
                        Case{CoordinateField::z, 0.1f, {0.7436f, 0.1234f, 1.0f}}}) {
    const RoomPoint p = stepCoordinate(stored, c.field, c.step, false);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6);
    EXPECT_NEAR(p.y, c.expected.y, 1e-6);
    EXPECT_NEAR(p.z, c.expected.z, 1e-6);
  }
}

TEST(CoordinateFields, APolarStepTurnsOrPushesTheSpeakerAndKeepsItsHeight) {
  const RoomPoint front{0.5f, 1.0f, 0.3f};
  const RoomPoint turned = stepCoordinate(front, CoordinateField::x, 90, true);
  EXPECT_NEAR(turned.x, 1.0f, 1e-5);
  EXPECT_NEAR(turned.y, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(turned.z, 0.3f);
  const RoomPoint nearer = stepCoordinate(front, CoordinateField::y, -0.5f, true);
  EXPECT_NEAR(nearer.x, 0.5f, 1e-5);
  EXPECT_NEAR(nearer.y, 0.75f, 1e-5);
}

TEST(CoordinateFields, TypingOneFieldKeepsTheOtherStoredCoordinates) {
  const RoomPoint stored{0.7436f, 0.1234f, 0.9876f};
  // Reading x back from its text would give 0.745 instead of 0.7436, which is how this test
  // notices a lost stored value.
  const CoordinateTexts typed{"0.49", "-0.25", "0.98"};
  const RoomPoint p = typedCoordinate(stored, CoordinateField::y, typed, false);
  EXPECT_FLOAT_EQ(p.x, 0.7436f);
  EXPECT_FLOAT_EQ(p.y, 0.375f);
  EXPECT_FLOAT_EQ(p.z, 0.9876f);
}
