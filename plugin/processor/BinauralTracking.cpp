// The bridge's head orientation: from the tracker while one is connected, else from the angles
// the processor sets.
#include <cmath>

#include "Binaural.h"

void Binaural::scan() {
  if (headTracker != nullptr) headTracker->scan();
}

void Binaural::connectTracker() {
  if (headTracker != nullptr) headTracker->connectTracker();
}

bool Binaural::isHeadsetConnected() const noexcept {
  return headTracker != nullptr && headTracker->isConnected();
}

juce::String Binaural::getHeadsetName() const {
  return headTracker != nullptr ? headTracker->getName() : juce::String();
}

juce::String Binaural::getBatteryString() const {
  const int percent = headTracker != nullptr ? headTracker->getBatteryPercent() : 0;
  return "Battery " + juce::String(percent) + "%";
}

void Binaural::getEulerAngle(float& pitch, float& yaw, float& roll) const noexcept {
  if (isHeadsetConnected()) {
    hx_quaternion_to_euler(&pitch, &yaw, &roll, orientation.load());
    return;
  }
  const EulerAngles stored = angles.load();
  pitch = stored.pitch;
  yaw = stored.yaw;
  roll = stored.roll;
}

void Binaural::setEulerAngle(float pitch, float yaw, float roll) noexcept {
  if (!std::isfinite(pitch) || !std::isfinite(yaw) || !std::isfinite(roll)) return;
  angles.store({pitch, yaw, roll});
  if (!isHeadsetConnected()) orientation.store(hx_quaternion_from_euler(pitch, yaw, roll));
}

void Binaural::reset() {
  // A connected tracker recentres itself; its next orientations carry the new centre.
  if (headTracker == nullptr || !headTracker->center()) {
    angles.store({0.0f, 0.0f, 0.0f});
    orientation.store({0.0f, 0.0f, 0.0f, 1.0f});
  }
  sendChangeMessage();
}
