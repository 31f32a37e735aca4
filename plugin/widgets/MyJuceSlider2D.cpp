/*
 * Moves a ball over a pad and keeps its place as two values from 0 to 1, telling the slider's own
 * listeners of changes. Presses lead from mouseDown() into mouseDrag(), which applies the axis
 * lock, derives the ball's pixel position from the stored values and moves each axis through
 * dragAxis() and takeValue(). Wheel steps go to takeValue() directly. Both helpers return false
 * once a listener has deleted the slider, and callers must then return without touching a member.
 * The timer replays the last pointer position during an elastic drag and closes rested wheel runs.
 */
#include "MyJuceSlider2D.h"

#include <cmath>

#include "InputState.h"
#include "WidgetClock.h"

MyJuceSlider2D::MyJuceSlider2D(const juce::String& name) : ListenedSlider(name) {
  setLookAndFeel(&lookAndFeel);
  setSliderStyle(juce::Slider::LinearBar);
  setRange(0, 1);
  setTextBoxStyle(juce::Slider::NoTextBox, true, 80, 20);
  setWantsKeyboardFocus(false);
  // Attached last, since the render thread may call paint() from then on and needs the
  // look-and-feel and style in place.
  openGLContext.attachTo(*this);
}

MyJuceSlider2D::~MyJuceSlider2D() {
  // Detached first, so that the render thread no longer paints when the look-and-feel is taken
  // away.
  openGLContext.detach();
  setLookAndFeel(nullptr);
}

// The value is stored as given; the limit to 0..1 is applied in takeValue(), for mouse input only,
// so callers pass a value within the range.
void MyJuceSlider2D::setXValue(double value, bool notify, bool synchronous) {
  if (value == xValue) return;
  xValue = value;
  repaint();
  if (notify) triggerChangeMessage(synchronous);
}

void MyJuceSlider2D::setYValue(double value, bool notify, bool synchronous) {
  if (value == yValue) return;
  yValue = value;
  repaint();
  if (notify) triggerChangeMessage(synchronous);
}

// Chosen by the number of arguments: a double passed alone also lands here and is narrowed to
// float.
void MyJuceSlider2D::setXValue(float value) { setXValue((double)value, false, false); }

void MyJuceSlider2D::setYValue(float value) { setYValue((double)value, false, false); }

void MyJuceSlider2D::SetImage(const juce::Image& ball) { lookAndFeel.setImage(ball); }

void MyJuceSlider2D::setBackground(const juce::Image& background) {
  lookAndFeel.setBackground(background);
  lookAndFeel.setBounds(getX(), getY(), getWidth(), getHeight());
}

void MyJuceSlider2D::resized() {
  juce::Slider::resized();
  lookAndFeel.setBounds(getX(), getY(), getWidth(), getHeight());
  repaint();
}

// The inverse of the mapping in dragAxis(). With a y offset of 8 and a y range of 84, a y value of
// 0.75 lies at 8 + 0.25 * 84 = 29.
juce::Point<float> MyJuceSlider2D::ballCentre() const {
  return {lookAndFeel.getXOffset() + (float)xValue * lookAndFeel.getXRange(),
          lookAndFeel.getYOffset() + (float)(1 - yValue) * lookAndFeel.getYRange()};
}

void MyJuceSlider2D::DrawElas(juce::Graphics& g, float dx, float dy) {
  if (!elastic) return;
  const auto origin = getPosition().toFloat() + juce::Point<float>(dx, dy);
  const auto ball = origin + ballCentre();
  const auto pointer = origin + juce::Point<float>(mouseX, mouseY);
  g.setColour(juce::Colours::black);
  g.drawLine(ball.x + 1, ball.y + 1, pointer.x + 1, pointer.y + 1, 1.0f);
  g.setColour(juce::Colours::white);
  g.drawLine(ball.x, ball.y, pointer.x, pointer.y, 1.0f);
}

void MyJuceSlider2D::paint(juce::Graphics& g) {
  g.fillAll(juce::Colours::black);
  juce::Slider::paint(g);
  // The negated position cancels the one DrawElas() adds, which leaves the line in the slider's
  // own coordinates.
  DrawElas(g, (float)-getX(), (float)-getY());
}

void MyJuceSlider2D::mouseDown(const juce::MouseEvent& e) {
  const juce::Component::SafePointer<MyJuceSlider2D> alive(this);
  if (e.mods.isCommandDown()) {
    // The step time and factor are kept from the previous elastic drag, so the first step
    // covers the whole distance and the ball starts at the pointer.
    elastic = true;
    startTimer(50);
  } else if (e.mods.isAltDown()) {
    // Command is tested first, so command with alt starts an elastic press and not a reset. The
    // reset is a complete gesture of its own and asks for coalesced notices instead of immediate
    // ones.
    sendDragStart();
    if (alive == nullptr) return;
    setXValue((double)resetX, true, false);
    setYValue((double)resetY, true, false);
    sendDragEnd();
    return;
  }
  mouseX = e.position.x;
  mouseY = e.position.y;
  axisLock = 0;
  sendDragStart();
  if (alive == nullptr) return;
  mouseDrag(e);
}

// The pull grows with elapsed time and shrinks with distance. At a distance of 16 after 50 ms, k0
// is 16 / 2400 = 0.0067 and the factor is 1 - 0.9933^50, about 0.28. Both axes share the factor,
// so the ball heads straight for the pointer.
void MyJuceSlider2D::updateElasticFactor(juce::Point<float> pointer) {
  const auto now = WidgetClock::millisecondCounter();
  if (!elastic || now <= lastStepTime) return;
  const double d = std::hypot((double)(pointer.x - ballX), (double)(pointer.y - ballY));
  const double k0 = 16.0 / juce::jmax(150.0 * d, 16.0);
  const double dt = (double)(now - lastStepTime);
  lastStepTime = now;
  elasticFactor = (float)juce::jmin(1.0, 1.0 - std::pow(1.0 - k0, dt));
}

bool MyJuceSlider2D::takeValue(Axis axis, double value) {
  value = juce::jlimit(0.0, 1.0, value);
  double& stored = axis == x ? xValue : yValue;
  if (value == stored) return true;
  stored = value;
  // Comes before the notification, after which the slider may be gone.
  repaint();
  return notifyValueChanged();
}

bool MyJuceSlider2D::dragAxis(Axis axis, float pointer) {
  float& ball = axis == x ? ballX : ballY;
  if (ball == pointer) return true;
  const float size = (float)(axis == x ? getWidth() : getHeight());
  const float target = pointer < 0 ? 0 : (pointer >= size ? size : pointer);
  float position = target;
  if (elastic) {
    position = ball + (target - ball) * elasticFactor;
    // The elastic position stops at size - 1, while a plain drag may reach size itself.
    position = position < 0 ? 0 : (position >= size ? size - 1 : position);
  }
  ball = position;
  if (axis == x)
    return takeValue(x, (position - lookAndFeel.getXOffset()) / lookAndFeel.getXRange());
  // y is inverted because pixels grow downwards: position 29 with offset 8 and range 84 gives 1 -
  // 21 / 84 = 0.75.
  return takeValue(y, 1.0 - (position - lookAndFeel.getYOffset()) / lookAndFeel.getYRange());
}

void MyJuceSlider2D::mouseDrag(const juce::MouseEvent& e) {
  if (e.mods.isAltDown()) return;
  auto pointer = e.position;
  if (!e.mods.isShiftDown()) {
    // Releasing shift drops the lock, so pressing it again during the same drag picks an axis
    // anew.
    axisLock = 0;
  } else if (axisLock == 2) {
    pointer.x = mouseX;
  } else if (axisLock == 1) {
    pointer.y = mouseY;
  } else {
    // Movement is measured from the last stored pointer position, and one axis must lead by more
    // than 2 pixels: 4 across and 1 down locks to horizontal, 3 across and 1 down leaves the
    // choice open.
    const float dx = std::abs(mouseX - pointer.x), dy = std::abs(mouseY - pointer.y);
    if (dx > dy + 2) {
      axisLock = 1;
      pointer.y = mouseY;
    } else if (dy > dx + 2) {
      axisLock = 2;
      pointer.x = mouseX;
    }
  }
  if (!isEnabled()) return;

  // Starting from the stored values lets a step follow changes made outside the drag.
  const auto centre = ballCentre();
  ballX = centre.x;
  ballY = centre.y;
  updateElasticFactor(pointer);
  if (!dragAxis(x, pointer.x) || !dragAxis(y, pointer.y)) return;

  // The locked coordinate is written back unchanged, which holds it for the following steps.
  mouseX = pointer.x;
  mouseY = pointer.y;
  if (elastic)
    if (auto* parent = getParentComponent()) parent->repaint();
}

void MyJuceSlider2D::mouseUp(const juce::MouseEvent&) {
  const juce::Component::SafePointer<MyJuceSlider2D> alive(this);
  sendDragEnd();
  if (alive == nullptr || !elastic) return;
  // The repaint happens later, with elastic already false, and so removes the line a parent may
  // have drawn.
  if (auto* parent = getParentComponent()) parent->repaint();
  stopTimer();
  elastic = false;
}

void MyJuceSlider2D::mouseWheelMove(const juce::MouseEvent& e,
                                    const juce::MouseWheelDetails& wheel) {
  if (!beginWheelStep()) return;
  const double factor = e.mods.isCommandDown() ? 0.05 : 0.5;
  // Each axis notifies separately, so a diagonal step can tell the listeners twice, and the second
  // axis is skipped if the first notification deleted the slider.
  if (wheel.deltaX != 0 && !takeValue(x, xValue + wheel.deltaX * factor)) return;
  if (wheel.deltaY != 0) {
    const double step = wheel.deltaY * factor;
    if (!takeValue(y, yValue + (wheel.isReversed ? -step : step))) return;
  }
  endWheelStep();
  startTimer(50);
}

void MyJuceSlider2D::timerCallback() {
  const auto modifiers = InputState::currentModifiers();
  // Unlike in MyJuceSlider, the wheel run is checked during an elastic drag too, before the
  // replay.
  if (!closeRestedWheelRun(modifiers)) return;
  if (elastic) replayDrag({mouseX, mouseY}, modifiers);
}

bool MyJuceSlider2D::keyPressed(const juce::KeyPress&) { return false; }
