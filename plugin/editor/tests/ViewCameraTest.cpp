/*
 * Checks how presets, mouse drags and the wheel change a ViewCamera, without any window. Modifier
 * keys first choose a drag rule, and the rule then turns pixels into eye, centre, angle or
 * rotation changes within fixed limits. Most cases start from the top view, preset 0, so their
 * expected numbers follow from its eye at -1.6 and its angle of 49 degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ViewCamera.h"

namespace {

using juce::ModifierKeys;

constexpr float kPi = 3.14159265358979f;

// Dividing by 360 rather than 180 halves the angle while turning it into radians.
float tanHalf(float degrees) { return std::tan(degrees * kPi / 360); }

ViewCamera topView() {
  ViewCamera camera;
  applyCameraPreset(camera, 0);
  return camera;
}

}  // namespace

TEST(ViewCamera, PresetsSetTheirNineValuesAndOtherNumbersChangeNothing) {
  struct Case {
    int preset;
    ViewCamera expected;
  };
  // The values are eye x, y, z, centre x, y, z, rotationZ, rotationX and the field of view.
  for (const auto& c :
       {Case{0, {0, -1.6f, 0, 0, 0, 0, 0, 90, 49}}, Case{1, {0, -1.33f, 0, 0, 0, 0, 0, 0, 63}},
        Case{2, {0.05f, -2.58f, -0.06f, -0.05f, 0, -0.06f, -27, 13, 30}}}) {
    ViewCamera camera;
    EXPECT_TRUE(applyCameraPreset(camera, c.preset));
    EXPECT_EQ(camera, c.expected) << "preset " << c.preset;
  }
  for (int other : {-1, 3, 10}) {
    ViewCamera camera = topView();
    EXPECT_FALSE(applyCameraPreset(camera, other));
    EXPECT_EQ(camera, topView()) << other;
  }
}

TEST(ViewCamera, KeysChooseTheDragRuleAltBeforeCtrl) {
  struct Case {
    int keys;
    CameraDrag rule;
  };
  const int alt = ModifierKeys::altModifier, shift = ModifierKeys::shiftModifier,
            ctrl = ModifierKeys::ctrlModifier;
  for (const auto& c :
       {Case{0, CameraDrag::none}, Case{shift, CameraDrag::none},
        Case{alt | shift, CameraDrag::dolly}, Case{alt, CameraDrag::pan},
        Case{ctrl | shift, CameraDrag::zoom}, Case{ctrl, CameraDrag::orbit},
        Case{alt | ctrl, CameraDrag::pan}, Case{alt | ctrl | shift, CameraDrag::dolly}})
    EXPECT_EQ(cameraDragFor(ModifierKeys(c.keys)), c.rule) << "keys " << c.keys;
}

TEST(ViewCamera, DollyMovesTheEyeFourHundredPixelsPerUnitBetweenTenAndAHalf) {
  struct Case {
    float eyeY, dy, expected;
  };
  // The eye moves by -dy / 400: -1.6 - 0.25 = -1.85. The last two would reach 0.4 and -10.9 and
  // are held at -0.5 and -10.
  for (const auto& c : {Case{-1.6f, 100, -1.85f}, Case{-10, 100, -10}, Case{-0.6f, -400, -0.5f},
                        Case{-9.9f, 400, -10}}) {
    ViewCamera camera = topView();
    camera.eyeY = c.eyeY;
    dragCamera(camera, CameraDrag::dolly, 0, c.dy);
    EXPECT_FLOAT_EQ(camera.eyeY, c.expected) << c.eyeY << " by " << c.dy;
  }
}

TEST(ViewCamera, PanMovesEyeAndCentreTogether) {
  ViewCamera camera = topView();
  // 40 / 400 = 0.1 sideways and 20 / 400 = 0.05 in height. Equal shifts of eye and centre keep the
  // viewing direction.
  dragCamera(camera, CameraDrag::pan, 40, -20);
  EXPECT_FLOAT_EQ(camera.eyeX, -0.1f);
  EXPECT_FLOAT_EQ(camera.centreX, -0.1f);
  EXPECT_FLOAT_EQ(camera.eyeZ, -0.05f);
  EXPECT_FLOAT_EQ(camera.centreZ, -0.05f);
  EXPECT_FLOAT_EQ(camera.eyeY, -1.6f);
}

TEST(ViewCamera, ZoomByAngleKeepsTheScaleAtTheCentre) {
  ViewCamera camera = topView();
  // Ten pixels are one degree, so 49 becomes 50, and the eye moves closer to make up for the wider
  // angle.
  dragCamera(camera, CameraDrag::zoom, 0, 10);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 50);
  EXPECT_NEAR(camera.eyeY, -1.6f * tanHalf(49) / tanHalf(50), 1e-5);
  // The picture's half height at the centre, distance x tan(half angle), is unchanged.
  EXPECT_NEAR(-camera.eyeY * tanHalf(camera.fieldOfView), 1.6f * tanHalf(49), 1e-5);
}

TEST(ViewCamera, ZoomReachingFifteenOrOneHundredTwentyDegreesChangesNothing) {
  struct Case {
    float fieldOfView, step;
  };
  // A step that lands on a limit is refused as a whole, not shortened: 110 + 10 = 120 leaves both
  // angle and eye alone.
  for (const auto& c : {Case{110, 10}, Case{110, 15}, Case{25, -10}, Case{20, -6}, Case{119, 1}}) {
    ViewCamera camera = topView();
    camera.fieldOfView = c.fieldOfView;
    const ViewCamera before = camera;
    zoomCamera(camera, c.step);
    EXPECT_EQ(camera, before) << c.fieldOfView << " + " << c.step;
  }
}

TEST(ViewCamera, ZoomHoldsTheEyeWithinTenAndAHalf) {
  ViewCamera camera = topView();
  camera.eyeY = -9;
  camera.fieldOfView = 100;
  // Keeping the scale would need an eye distance of 9 x tan(50) / tan(10), about 61. The eye stops
  // at 10, but the new angle still counts.
  zoomCamera(camera, -80);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 20);
  EXPECT_FLOAT_EQ(camera.eyeY, -10);
}

TEST(ViewCamera, OrbitTurnsTenPixelsPerDegreeWithinNinetyDegrees) {
  ViewCamera camera = topView();
  dragCamera(camera, CameraDrag::orbit, 250, 50);
  EXPECT_FLOAT_EQ(camera.rotationZ, 25);
  EXPECT_FLOAT_EQ(camera.rotationX, 90);
  // The turn would be 25 - 200 = -175 and is held at -90. The tilt continues from the held 90, not
  // from the 95 that the first drag asked for.
  dragCamera(camera, CameraDrag::orbit, -2000, -10);
  EXPECT_FLOAT_EQ(camera.rotationZ, -90);
  EXPECT_FLOAT_EQ(camera.rotationX, 89);
}

TEST(ViewCamera, WheelDolliesWithAltZoomsWithCtrlAndOtherwiseDoesNothing) {
  ViewCamera camera = topView();
  // On the wheel alt alone dollies, although in a drag it pans. One wheel unit is one unit of eye
  // distance or ten degrees of angle.
  wheelCamera(camera, ModifierKeys(ModifierKeys::altModifier), 0.5f);
  EXPECT_FLOAT_EQ(camera.eyeY, -2.1f);
  wheelCamera(camera, ModifierKeys(ModifierKeys::ctrlModifier), 0.1f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 51);
  const ViewCamera before = camera;
  wheelCamera(camera, ModifierKeys(ModifierKeys::shiftModifier), 1.0f);
  wheelCamera(camera, {}, 1.0f);
  EXPECT_EQ(camera, before);
}
