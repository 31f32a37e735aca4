/*
 * Converts a speaker's stored position to the texts of the three coordinate fields and back, and
 * applies typed or dragged changes. Plain fields go through toField and toCoordinate, polar ones
 * through an azimuth and a radius in the x-y plane. Typing reads the texts, while dragging works
 * from the stored point.
 */
#include "SpeakerCoordinateFields.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegrees = 180.0 / juce::MathConstants<double>::pi;

float toField(float coordinate) { return 2 * coordinate - 1; }
float toCoordinate(float field) { return std::clamp((field + 1) * 0.5f, 0.0f, 1.0f); }

struct Polar {
  double azimuthDegrees, radius;
};

Polar polarOf(RoomPoint p) {
  const double x = toField(p.x), y = toField(p.y);
  // The azimuth is not wrapped: straight ahead gives 450 - 90 = 360. That is harmless, as
  // withPolar takes the sine and cosine of it.
  return {450 - std::atan2(y, x) * kDegrees, std::sqrt(x * x + y * y)};
}

RoomPoint withPolar(RoomPoint p, double azimuthDegrees, double radius) {
  const double angle = (450 - azimuthDegrees) / kDegrees;
  // Each axis is clamped by itself, so a radius beyond the walls can also change the direction:
  // azimuth 60 with radius 2 ends in the corner (1, 1), at azimuth 45.
  p.x = std::clamp(static_cast<float>(std::cos(angle) * radius * 0.5 + 0.5), 0.0f, 1.0f);
  p.y = std::clamp(static_cast<float>(std::sin(angle) * radius * 0.5 + 0.5), 0.0f, 1.0f);
  return p;
}

}  // namespace

CoordinateTexts coordinateTexts(RoomPoint p, bool polar) {
  CoordinateTexts texts;
  if (polar) {
    const float x = toField(p.x), y = toField(p.y);
    // atan2 lies within -180..180 degrees, so the difference is positive and the remainder falls
    // in 0..359.
    const int azimuth = (450 - static_cast<int>(std::atan2(y, x) * kDegrees)) % 360;
    texts.x = juce::String(azimuth);
    texts.y = juce::String(std::sqrt(x * x + y * y), 2);
  } else {
    texts.x = juce::String(toField(p.x), 2);
    texts.y = juce::String(toField(p.y), 2);
  }
  texts.z = juce::String(toField(p.z), 2);
  return texts;
}

RoomPoint pointFromTexts(const CoordinateTexts& texts, bool polar) {
  RoomPoint p{};
  if (polar) {
    // This is the angle from +x, and 450 - azimuth below turns it back into what withPolar
    // expects. A typed 90 gives 0, then 450, and the point lies to the right.
    const int azimuth = (450 - static_cast<int>(texts.x.getFloatValue())) % 360;
    p = withPolar(p, 450 - azimuth, texts.y.getFloatValue());
  } else {
    p.x = toCoordinate(texts.x.getFloatValue());
    p.y = toCoordinate(texts.y.getFloatValue());
  }
  p.z = toCoordinate(texts.z.getFloatValue());
  return p;
}

RoomPoint typedCoordinate(RoomPoint p, CoordinateField field, const CoordinateTexts& texts,
                          bool polar) {
  const RoomPoint read = pointFromTexts(texts, polar);
  if (field == CoordinateField::z) {
    p.z = read.z;
  } else if (polar) {
    p.x = read.x;
    p.y = read.y;
  } else if (field == CoordinateField::x) {
    p.x = read.x;
  } else {
    p.y = read.y;
  }
  return p;
}

RoomPoint stepCoordinate(RoomPoint p, CoordinateField field, float step, bool polar) {
  auto stepped = [step](float coordinate) {
    return toCoordinate(std::clamp(toField(coordinate) + step, -1.0f, 1.0f));
  };
  if (field == CoordinateField::z) {
    p.z = stepped(p.z);
  } else if (polar) {
    // In the exact centre atan2(0, 0) is 0, so the direction counts as right and a growing
    // distance moves the point towards +x.
    const Polar now = polarOf(p);
    p = field == CoordinateField::x
            ? withPolar(p, now.azimuthDegrees + step, now.radius)
            : withPolar(p, now.azimuthDegrees, std::max(0.0, now.radius + step));
  } else if (field == CoordinateField::x) {
    p.x = stepped(p.x);
  } else {
    p.y = stepped(p.y);
  }
  return p;
}
