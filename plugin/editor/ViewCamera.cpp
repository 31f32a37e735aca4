/*
 * Turns mouse drags, wheel steps and menu presets into changes of a ViewCamera record.
 * cameraDragFor picks the rule from the keys, and dragCamera applies it after scaling pixels to
 * room units or degrees. The wheel uses the same dolly and zoom steps, so both inputs obey the
 * same limits.
 */
#include "ViewCamera.h"

#include <cmath>

namespace {

constexpr float kPixelsPerUnit = 400;
constexpr float kPixelsPerDegree = 10;
constexpr float kNearestEyeY = -0.5f, kFarthestEyeY = -10;
constexpr float kNarrowestView = 15, kWidestView = 120;
constexpr float kOrbitLimit = 90;
constexpr float kWheelDegreesPerUnit = 20;

float degreesToRadians(float degrees) { return degrees * juce::MathConstants<float>::pi / 180; }

float limitEyeY(float y) { return juce::jlimit(kFarthestEyeY, kNearestEyeY, y); }

}  // namespace

bool ViewCamera::operator==(const ViewCamera& o) const {
  return eyeX == o.eyeX && eyeY == o.eyeY && eyeZ == o.eyeZ && centreX == o.centreX &&
         centreY == o.centreY && centreZ == o.centreZ && rotationZ == o.rotationZ &&
         rotationX == o.rotationX && fieldOfView == o.fieldOfView;
}

bool applyCameraPreset(ViewCamera& camera, int preset) {
  switch (static_cast<CameraPreset>(preset)) {
    case CameraPreset::top:
      // Values go in field order: eye, centre, rotationZ, rotationX, field of view. The view from
      // above tilts the room by 90 degrees and leaves the eye in front, so the viewing direction
      // does not become parallel to the up vector.
      camera = {0, -1.6f, 0, 0, 0, 0, 0, 90, 49};
      return true;
    case CameraPreset::front:
      camera = {0, -1.33f, 0, 0, 0, 0, 0, 0, 63};
      return true;
    case CameraPreset::threeD:
      camera = {0.05f, -2.58f, -0.06f, -0.05f, 0, -0.06f, -27, 13, 30};
      return true;
  }
  return false;
}

CameraDrag cameraDragFor(const juce::ModifierKeys& keys) {
  if (keys.isAltDown()) return keys.isShiftDown() ? CameraDrag::dolly : CameraDrag::pan;
  if (keys.isCtrlDown()) return keys.isShiftDown() ? CameraDrag::zoom : CameraDrag::orbit;
  return CameraDrag::none;
}

void dollyCamera(ViewCamera& camera, float delta) { camera.eyeY = limitEyeY(camera.eyeY - delta); }

void zoomCamera(ViewCamera& camera, float degrees) {
  const float wider = camera.fieldOfView + degrees;
  // Written as a negated test so that a NaN is refused too.
  if (!(wider > kNarrowestView && wider < kWidestView)) return;
  // From 60 to 90 degrees the factor is tan 30 / tan 45 = 0.577, so an eye at -1.5 moves to
  // -0.866. The old field of view is needed here, hence its update comes last.
  camera.eyeY = limitEyeY(camera.eyeY * std::tan(degreesToRadians(camera.fieldOfView / 2)) /
                          std::tan(degreesToRadians(wider / 2)));
  camera.fieldOfView = wider;
}

void dragCamera(ViewCamera& camera, CameraDrag rule, float dx, float dy) {
  switch (rule) {
    case CameraDrag::dolly:
      dollyCamera(camera, dy / kPixelsPerUnit);
      break;
    case CameraDrag::pan:
      // Eye and centre shift together, so the viewing direction stays; 40 pixels to the right move
      // both by -0.1 and the picture follows the pointer.
      camera.eyeX -= dx / kPixelsPerUnit;
      camera.centreX -= dx / kPixelsPerUnit;
      camera.eyeZ += dy / kPixelsPerUnit;
      camera.centreZ += dy / kPixelsPerUnit;
      break;
    case CameraDrag::zoom:
      zoomCamera(camera, dy / kPixelsPerDegree);
      break;
    case CameraDrag::orbit:
      camera.rotationZ =
          juce::jlimit(-kOrbitLimit, kOrbitLimit, camera.rotationZ + dx / kPixelsPerDegree);
      camera.rotationX =
          juce::jlimit(-kOrbitLimit, kOrbitLimit, camera.rotationX + dy / kPixelsPerDegree);
      break;
    case CameraDrag::none:
      break;
  }
}

void wheelCamera(ViewCamera& camera, const juce::ModifierKeys& keys, float delta) {
  if (keys.isAltDown())
    dollyCamera(camera, delta);
  else if (keys.isCtrlDown())
    zoomCamera(camera, kWheelDegreesPerUnit * delta);
}
