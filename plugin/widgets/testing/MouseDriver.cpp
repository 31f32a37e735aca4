/*
 * Builds JUCE mouse and wheel events and passes them straight to a component's own handlers, so no
 * window or pointer is needed. The driver keeps held keys and held buttons apart, joins them for
 * each event and, when it was given a fake input state, copies the union there too. A press
 * records the position that later drags and the release report as their start, so it has to come
 * first.
 */
#include "GuiTestHarness.h"

namespace guitest {

// Without a down position the event counts as pressed where it is now, which makes its drag
// distance zero.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                            juce::ModifierKeys modifiers, int clicks,
                            std::optional<juce::Point<float>> downPosition, bool dragged) {
  const auto now = juce::Time::getCurrentTime();
  return juce::MouseEvent(
      juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
      juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
      juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
      juce::MouseInputSource::defaultTiltY, &component, &component, now,
      downPosition.value_or(position), now, clicks, dragged);
}

juce::MouseWheelDetails wheel(float deltaY, bool reversed, float deltaX) {
  juce::MouseWheelDetails details;
  details.deltaX = deltaX;
  details.deltaY = deltaY;
  details.isReversed = reversed;
  details.isSmooth = false;
  details.isInertial = false;
  return details;
}

MouseDriver::MouseDriver(juce::Component& c, FakeInputState* fake) : component(c), input(fake) {}

juce::ModifierKeys MouseDriver::modifiers() const {
  return juce::ModifierKeys(keys.getRawFlags() | buttons.getRawFlags());
}

void MouseDriver::mirror() {
  if (input != nullptr) input->setModifiers(modifiers());
}

void MouseDriver::setKeys(juce::ModifierKeys newKeys) {
  keys = newKeys.withoutMouseButtons();
  mirror();
}

void MouseDriver::press(juce::Point<float> position, juce::ModifierKeys button) {
  // The mask drops key flags passed along with the button; keys come from setKeys() alone.
  buttons = juce::ModifierKeys(button.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers);
  downPosition = position;
  moved = false;
  // Mirrored before the handler runs, so a mouseDown() that polls the input state finds the button
  // held.
  mirror();
  component.mouseDown(mouseEvent(component, position, modifiers(), 1, downPosition, false));
}

void MouseDriver::drag(juce::Point<float> position) {
  // Once set, the flag stays: a drag out and back to the press point still counts as dragged.
  moved = moved || position != downPosition;
  component.mouseDrag(mouseEvent(component, position, modifiers(), 1, downPosition, moved));
}

void MouseDriver::release(juce::Point<float> position) {
  // JUCE's mouse-up event still names the button being released.
  const auto event = mouseEvent(component, position, modifiers(), 1, downPosition, moved);
  buttons = {};
  mirror();
  component.mouseUp(event);
}

void MouseDriver::click(juce::Point<float> position, juce::ModifierKeys button) {
  press(position, button);
  release(position);
}

// Sends one down and up with a click count of 1, then the double-click event with a count of 2.
void MouseDriver::doubleClick(juce::Point<float> position) {
  click(position);
  component.mouseDoubleClick(mouseEvent(component, position, modifiers(), 2));
}

void MouseDriver::wheelMove(juce::Point<float> position, const juce::MouseWheelDetails& details) {
  component.mouseWheelMove(mouseEvent(component, position, modifiers(), 0, {}, false), details);
}

}  // namespace guitest
