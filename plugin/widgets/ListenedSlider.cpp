/*
 * Sends slider changes and gestures to the listener list. Dragging and wheel steps share
 * gestureOpen, so whichever comes first starts the gesture; wheelRunOpen and lastWheelStep only
 * decide when a wheel run ends it. A listener may delete the slider, so code that goes on after a
 * callback checks first.
 */
#include "ListenedSlider.h"

#include "WidgetClock.h"

template <typename Call>
bool ListenedSlider::callListeners(Call call) {
  // The safe pointer becomes null when a listener deletes the slider; it must be tested before any
  // member is read again.
  const juce::Component::SafePointer<ListenedSlider> alive(this);
  for (int i = listeners.size(); --i >= 0;) {
    call(*listeners.getUnchecked(i));
    if (alive == nullptr) return false;
    // Listeners removed during the loop: carry on from the new end of the list.
    i = juce::jmin(i, listeners.size());
  }
  return true;
}

bool ListenedSlider::notifyValueChanged() {
  return callListeners([this](juce::Slider::Listener& l) { l.sliderValueChanged(this); });
}

void ListenedSlider::triggerChangeMessage(bool synchronous) {
  if (synchronous)
    notifyValueChanged();
  else
    triggerAsyncUpdate();
}

void ListenedSlider::handleAsyncUpdate() {
  // A direct call also drops a pending update, so the same change is not told again later.
  cancelPendingUpdate();
  notifyValueChanged();
}

void ListenedSlider::addListener(juce::Slider::Listener* listener) {
  if (listener != nullptr) listeners.addIfNotAlreadyThere(listener);
}

void ListenedSlider::removeListener(juce::Slider::Listener* listener) {
  listeners.removeFirstMatchingValue(listener);
}

void ListenedSlider::sendDragStart() {
  if (gestureOpen) return;
  startedDragging();
  // Set before the listeners are told: a nested call then does nothing, and no member is written
  // after a listener may have deleted the slider.
  gestureOpen = true;
  callListeners([this](juce::Slider::Listener& l) { l.sliderDragStarted(this); });
}

void ListenedSlider::sendDragEnd() {
  if (!gestureOpen) return;
  stoppedDragging();
  gestureOpen = false;
  callListeners([this](juce::Slider::Listener& l) { l.sliderDragEnded(this); });
}

bool ListenedSlider::beginWheelStep() {
  if (wheelRunOpen) return true;
  const juce::Component::SafePointer<ListenedSlider> alive(this);
  sendDragStart();
  return alive != nullptr;
}

void ListenedSlider::endWheelStep() {
  // Set only after the step, so the first beginWheelStep() of a run still sees it false and opens
  // the gesture.
  wheelRunOpen = true;
  lastWheelStep = WidgetClock::millisecondCounter();
}

bool ListenedSlider::closeRestedWheelRun(const juce::ModifierKeys& modifiers) {
  // With the last step at 1000 ms the run is still open at 1500 and closes from 1501.
  if (!wheelRunOpen || WidgetClock::millisecondCounter() - lastWheelStep <= 500) return true;
  if (!modifiers.isAnyMouseButtonDown()) {
    const juce::Component::SafePointer<ListenedSlider> alive(this);
    sendDragEnd();
    if (alive == nullptr) return false;
  }
  wheelRunOpen = false;
  return true;
}

void ListenedSlider::replayDrag(juce::Point<float> pointer, const juce::ModifierKeys& modifiers) {
  const auto now = juce::Time::getCurrentTime();
  // The pointer is also passed as the press position, so the event reports no distance from the
  // drag's start.
  mouseDrag(juce::MouseEvent(
      juce::Desktop::getInstance().getMainMouseSource(), pointer, modifiers,
      juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
      juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
      juce::MouseInputSource::defaultTiltY, this, this, now, pointer, now, 1, true));
}
