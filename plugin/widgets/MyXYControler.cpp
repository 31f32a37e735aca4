/*
 * Turns successive mouse positions into steps and broadcasts them, with lastPosition carrying the
 * previous point from one event to the next. The axis lock is armed by the press, decided by the
 * first non-zero step and kept until the next press.
 */
#include "MyXYControler.h"

MyXYControler::MyXYControler(const juce::String& name) : juce::Component(name) {}

void MyXYControler::mouseDown(const juce::MouseEvent& e) {
  if (!isEnabled()) return;
  sendActionMessage(getName() + " StartDragXYControler");
  lastPosition = e.getPosition();
  axisLockPending = e.mods.isShiftDown();
  xOnly = yOnly = false;
}

void MyXYControler::mouseDrag(const juce::MouseEvent& e) {
  if (!isEnabled()) return;
  auto step = e.getPosition() - lastPosition;
  if (axisLockPending && !step.isOrigin()) {
    // A first step of (3, -5) sets yOnly and is sent as (0, -5); a tie also goes to y.
    xOnly = std::abs(step.x) > std::abs(step.y);
    yOnly = !xOnly;
    axisLockPending = false;
  }
  if (yOnly) step.x = 0;
  if (xOnly) step.y = 0;
  if (!step.isOrigin())
    sendActionMessage(getName() + " XYControler " + juce::String(step.x) + " " +
                      juce::String(step.y) + " " + (e.mods.isRightButtonDown() ? "1" : "0"));
  // Updated even when nothing was sent, so movement across the locked axis does not pile up.
  lastPosition = e.getPosition();
}

void MyXYControler::mouseUp(const juce::MouseEvent&) {
  if (!isEnabled()) return;
  sendActionMessage(getName() + " EndDragXYControler");
}

void MyXYControler::paint(juce::Graphics& g) {
  g.fillAll(juce::Colours::black);
  if (text.isNotEmpty()) {
    g.setColour(isEnabled() ? juce::Colours::white : juce::Colour(0xFF808080));
    g.drawText(text, getLocalBounds(), juce::Justification::centred, true);
  }
  if (frameThickness > 0) {
    g.setColour(isEnabled() ? frameColour : frameColour.darker(0.5f));
    g.drawRoundedRectangle(getLocalBounds().toFloat(), 4.0f, frameThickness);
  }
}

float invertY(float y) { return 1.0f - y; }
