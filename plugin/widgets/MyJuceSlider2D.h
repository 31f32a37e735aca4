#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include "ListenedSlider.h"
#include "MySlider2DLookAndFeel.h"

// The kit's two-dimensional pad: a ball moved over an optional background sets an x value and a
// y value, each 0..1, y = 1 at the top. It follows MyJuceSlider's conventions: its own listener
// list (last added told first; a listener may delete the slider), one drag gesture per press or
// run of wheel steps, command-press (ctrl on Linux) for an elastic drag in which the ball follows
// the pointer with a lag, alt-press to put the ball back to the reset point (0.5, 0.5), wheel
// steps closed after 500 ms of rest. While shift is held, a drag moves along the axis of its
// first clear movement only. The JUCE slider's own value is not used.
//
// The slider renders through its own OpenGL context, whose render thread calls paint() while
// it holds JUCE's message-manager lock.
//
// Time comes from WidgetClock and the live button state from InputState, so tests can step the
// 50 ms timer by calling timerCallback().
//
// Thread: message thread (painting as above).
class MyJuceSlider2D : public ListenedSlider, public juce::Timer {
 public:
  explicit MyJuceSlider2D(const juce::String& name);
  ~MyJuceSlider2D() override;

  // Nothing happens when the value is the current one. Otherwise it is stored, the slider
  // repaints and, when asked, the listeners are told at once or by one coalesced update.
  void setXValue(double value, bool notify, bool synchronous);
  void setYValue(double value, bool notify, bool synchronous);
  // Store and repaint when different; nobody is told.
  void setXValue(float value);
  void setYValue(float value);
  double getXValue() const { return xValue; }
  double getYValue() const { return yValue; }

  // The ball picture; its width is the ball size.
  void SetImage(const juce::Image& ball);
  // The background, scaled to the slider.
  void setBackground(const juce::Image& background);

  // The elastic line from the ball centre to the pointer, drawn in the coordinates of the
  // graphics context with the slider's position moved by (dx, dy): a black line shifted by
  // (1, 1) under a white one. Nothing unless an elastic drag runs.
  void DrawElas(juce::Graphics& g, float dx, float dy);

  MySlider2DLookAndFeel& getPadLookAndFeel() { return lookAndFeel; }
  juce::OpenGLContext& getOpenGLContext() { return openGLContext; }
  bool isElastic() const { return elastic; }
  int getAxisLock() const { return axisLock; }

  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
  void paint(juce::Graphics&) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress&) override;
  void timerCallback() override;

 private:
  enum Axis { x, y };
  // Stores a value the mouse made, limited to 0..1, and tells the listeners at once when it
  // changed; false when a listener deleted the slider.
  bool takeValue(Axis axis, double value);
  // One axis of a drag step: moves the ball's working position toward the pointer.
  bool dragAxis(Axis axis, float pointer);
  void updateElasticFactor(juce::Point<float> pointer);
  juce::Point<float> ballCentre() const;

  bool elastic = false;
  juce::uint32 lastStepTime = 0;
  float elasticFactor = 0;
  float ballX = 0, ballY = 0;
  int axisLock = 0;  // 0 none, 1 horizontal movement only, 2 vertical movement only
  float resetX = 0.5f, resetY = 0.5f;
  double yValue = 0, xValue = 0;
  MySlider2DLookAndFeel lookAndFeel;
  float mouseX = 0, mouseY = 0;
  juce::OpenGLContext openGLContext;
};
