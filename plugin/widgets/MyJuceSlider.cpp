/*
 * Turns presses, drags and wheel steps on a linear slider into a value from 0 to 1 and tells the
 * slider's own listeners. A press enters mouseDown(), which hands the same event on to
 * mouseDrag(), where the pixel position becomes the value; mouseUp() ends the gesture. During an
 * elastic drag the 50 ms timer replays the last pointer position as a drag, so the thumb keeps
 * closing in while the mouse rests. The same timer closes a run of wheel steps. A listener may
 * delete the slider, so after a notification the handlers check that it still exists before they
 * touch a member.
 */
#include "MyJuceSlider.h"

#include <cmath>

#include "InputState.h"
#include "WidgetClock.h"

MyJuceSlider::MyJuceSlider(const juce::String& name) : ListenedSlider(name) {
  setWantsKeyboardFocus(false);
  setLookAndFeel(&lookAndFeel);
}

// The lookAndFeel member is destroyed before the base class destructors run, so the base has to
// let go of it here.
MyJuceSlider::~MyJuceSlider() { setLookAndFeel(nullptr); }

bool MyJuceSlider::isResetGesture(const juce::ModifierKeys& modifiers) {
  return modifiers.isAltDown() || modifiers.isShiftDown();
}

// The notification is the last step because a listener told synchronously may delete the slider.
void MyJuceSlider::setValue(double value, bool notify, bool synchronous) {
  if (value == getValue()) return;
  juce::Slider::setValue(value, juce::dontSendNotification);
  if (notify) triggerChangeMessage(synchronous);
}

// A reset press returns before any drag state is set; the drag start sent here is closed by
// mouseUp() as for other presses.
void MyJuceSlider::mouseDown(const juce::MouseEvent& e) {
  const juce::Component::SafePointer<MyJuceSlider> alive(this);
  sendDragStart();
  if (alive == nullptr) return;
  if (isResetGesture(e.mods)) {
    if (getValue() != resetValue) {
      juce::Slider::setValue(resetValue, juce::dontSendNotification);
      triggerAsyncUpdate();
    }
    return;
  }
  if (e.mods.isCommandDown()) {
    elastic = true;
    // With the clock started here and the factor at 0, the mouseDrag() call below leaves the thumb
    // in place if it runs within the same millisecond; later steps then pull it along.
    lastStepTime = WidgetClock::millisecondCounter();
    elasticFactor = 0;
    startTimer(50);
  }
  mouseX = e.position.x;
  mouseY = e.position.y;
  thumbX = thumbY = getPositionOfValue(getValue());
  mouseDrag(e);
}

// Works out which share of the remaining distance this step covers, from the time since the last
// step, so the pull does not depend on how often events arrive. With crossSize 20, a distance of
// 10 and 50 ms, k0 is 20 / 1500 = 0.0133 and the factor is 1 - 0.9867^50, about 0.49. Within
// crossSize / 150 of the pointer k0 is 1, and the thumb arrives in one step.
void MyJuceSlider::updateElasticFactor(float dx, float dy, float crossSize) {
  const auto now = WidgetClock::millisecondCounter();
  if (!elastic || now <= lastStepTime) return;
  const double d = std::sqrt((double)dx * dx + (double)dy * dy);
  const double k0 = crossSize / juce::jmax(150.0 * d, (double)crossSize);
  const double dt = (double)(now - lastStepTime);
  elasticFactor = (float)juce::jmin(1.0, 1.0 - std::pow(1.0 - k0, dt));
  lastStepTime = now;
}

void MyJuceSlider::mouseDrag(const juce::MouseEvent& e) {
  // Without the modifier test, drag events that follow a reset press would pull the thumb away
  // from the reset value.
  if (isResetGesture(e.mods) || !isEnabled()) return;
  const auto pointer = e.position;
  const float w = (float)getWidth(), h = (float)getHeight();
  // The working position is read back from the value on each step, so a value set from elsewhere
  // during the drag is picked up.
  thumbX = thumbY = getPositionOfValue(getValue());
  const float start = lookAndFeel.getTrackStart(), length = lookAndFeel.getTrackLength();
  const juce::Component::SafePointer<MyJuceSlider> alive(this);

  if (isHorizontal()) {
    updateElasticFactor(pointer.x - thumbX, pointer.y - lookAndFeel.getThumbCentre(), h);
    if (pointer.x != thumbX) {
      const float target = pointer.x < 0 ? 0 : (pointer.x >= w ? w : pointer.x);
      float position = target;
      if (elastic) {
        // With the thumb at 40, the target at 100 and a factor of 0.49, the thumb moves to about
        // 69; the next step starts from there.
        position = thumbX + (target - thumbX) * elasticFactor;
        position = position < 0 ? 0 : (position >= w ? w - 1 : position);
      }
      thumbX = position;
      // The track begins at start, not at pixel 0: with start 10 and length 100, position 35 gives
      // 0.25, and positions before the track are limited to 0.
      const double value = juce::jlimit(0.0, 1.0, (double)((position - start) / length));
      if (value != getValue()) {
        juce::Slider::setValue(value, juce::dontSendNotification);
        if (!notifyValueChanged()) return;
      }
    }
  } else {
    updateElasticFactor(pointer.x - lookAndFeel.getThumbCentre(), pointer.y - thumbY, w);
    if (pointer.y != thumbY) {
      const float target = pointer.y <= 0 ? 0 : (pointer.y > h ? h : pointer.y);
      float position = target;
      if (elastic) {
        position = thumbY + (target - thumbY) * elasticFactor;
        position = position <= 0 ? 1 : (position > h ? h : position);
      }
      thumbY = position;
      // Pixels grow downwards while the value grows upwards, hence the inversion: with start 10
      // and length 80, position 30 gives 1 - 20 / 80 = 0.75.
      const double value = juce::jlimit(0.0, 1.0, 1.0 - (double)((position - start) / length));
      if (value != getValue()) {
        juce::Slider::setValue(value, juce::dontSendNotification);
        if (!notifyValueChanged()) return;
      }
    }
  }

  if (alive == nullptr) return;
  // Kept for the timer's replay and for the pointer end of the elastic line.
  mouseX = pointer.x;
  mouseY = pointer.y;
  if (elastic)
    if (auto* parent = getParentComponent()) parent->repaint();
}

void MyJuceSlider::mouseUp(const juce::MouseEvent&) {
  const juce::Component::SafePointer<MyJuceSlider> alive(this);
  sendDragEnd();
  if (alive == nullptr || !elastic) return;
  // repaint() only marks the area. The painting comes later, when elastic is already false, and so
  // wipes the line.
  if (auto* parent = getParentComponent()) parent->repaint();
  stopTimer();
  elastic = false;
}

void MyJuceSlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) {
  if (wheel.deltaY == 0) return;
  if (!beginWheelStep()) return;
  // A deltaY of 0.2 moves the value by 0.1, or by 0.01 with command held for fine steps.
  double step = wheel.deltaY * (e.mods.isCommandDown() ? 0.05 : 0.5);
  if (wheel.isReversed) step = -step;
  const double value = juce::jlimit(0.0, 1.0, getValue() + step);
  if (value != getValue()) {
    juce::Slider::setValue(value, juce::dontSendNotification);
    if (!notifyValueChanged()) return;
  }
  endWheelStep();
  // Each step restarts the timer, whose callback closes the wheel run once it has rested.
  startTimer(50);
}

void MyJuceSlider::timerCallback() {
  const auto modifiers = InputState::currentModifiers();
  if (!elastic && !closeRestedWheelRun(modifiers)) return;
  if (elastic) replayDrag({mouseX, mouseY}, modifiers);
}

bool MyJuceSlider::keyPressed(const juce::KeyPress&) { return false; }

void MyJuceSlider::SetImage(const juce::Image& picture) {
  if (!picture.isValid()) return;
  lookAndFeel.setImage(picture);
  // Done before resized(), because JUCE's slider takes its layout from the look-and-feel.
  lookAndFeel.updateButtonSize(*this);
  resized();
  repaint();
}

void MyJuceSlider::SetImages(const juce::Image& p0, const juce::Image& p1, const juce::Image& p2,
                             const juce::Image& p3, const juce::Image& p4) {
  lookAndFeel.setImages(p0, p1, p2, p3, p4);
  lookAndFeel.updateButtonSize(*this);
  resized();
}

// Hides JUCE's method, which is not virtual: a call through a juce::Slider reference would skip
// the button size update.
void MyJuceSlider::setSliderStyle(juce::Slider::SliderStyle style) {
  juce::Slider::setSliderStyle(style);
  lookAndFeel.updateButtonSize(*this);
  resized();
}

void MyJuceSlider::SetControlHighliteInfo(bool on, short colourIndex) {
  lookAndFeel.setControlHighliteInfo(on, colourIndex);
  repaint();
}

void MyJuceSlider::GetControlHighliteInfo(short& on, short& colourIndex) const {
  lookAndFeel.getControlHighliteInfo(on, colourIndex);
}

// For a horizontal slider at (100, 50) with height 20 and the value at pixel 40, the result is
// (140, 60).
juce::Point<float> MyJuceSlider::thumbCentreInParent() const {
  const float valuePixel = getPositionOfValue(getValue());
  const auto origin = getPosition().toFloat();
  if (isHorizontal()) return origin + juce::Point<float>(valuePixel, (float)getHeight() / 2);
  return origin + juce::Point<float>((float)getWidth() / 2, valuePixel);
}

void MyJuceSlider::DrawElas(juce::Graphics& g) {
  if (!elastic) return;
  const auto thumb = thumbCentreInParent();
  const auto pointer = getPosition().toFloat() + juce::Point<float>(mouseX, mouseY);
  g.setColour(juce::Colours::black);
  g.drawLine(thumb.x + 1, thumb.y + 1, pointer.x + 1, pointer.y + 1, 1.0f);
  g.setColour(juce::Colours::white);
  g.drawLine(thumb.x, thumb.y, pointer.x, pointer.y, 1.0f);
}

bool MyJuceSlider::getElas(float& thumbXOut, float& thumbYOut, float& pointerX, float& pointerY) {
  // The difference between the screen position and the position in the parent moves a point from
  // parent to screen coordinates. The outputs are written even when the result is false.
  const auto offset = getScreenPosition().toFloat() - getPosition().toFloat();
  const auto thumb = thumbCentreInParent() + offset;
  const auto pointer = getScreenPosition().toFloat() + juce::Point<float>(mouseX, mouseY);
  thumbXOut = thumb.x;
  thumbYOut = thumb.y;
  pointerX = pointer.x;
  pointerY = pointer.y;
  return elastic;
}
