#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ListenedSlider.h"
#include "MySliderLookAndFeel.h"

// The kit's linear slider for a value from 0 to 1 (owners give it that range).
//
// It replaces JUCE's mouse handling: a click jumps the thumb to the pointer, a command-click
// (ctrl on Linux) starts an elastic drag in which the thumb follows the pointer with a lag, an
// alt-click resets the value to 0 (also shift-click: window managers on Linux take alt-clicks),
// and the wheel steps the value. Value changes and the start and end of every press or wheel
// gesture go to the slider's own listener list, last added first; JUCE's listener list is not
// used. A listener may delete the slider; no further listener is then called.
//
// Time comes from WidgetClock and the live button state from InputState, so tests can step the
// 50 ms timer by calling timerCallback().
//
// Thread: message thread.
class MyJuceSlider : public ListenedSlider, public juce::Timer {
 public:
  explicit MyJuceSlider(const juce::String& name);
  ~MyJuceSlider() override;

  // Nothing happens when the value is the current one. Otherwise the value is set without JUCE
  // notification and, when asked, the listeners are told at once or by one coalesced update.
  void setValue(double value, bool notify, bool synchronous);

  void SetImage(const juce::Image& picture);
  void SetImages(const juce::Image& p0, const juce::Image& p1, const juce::Image& p2,
                 const juce::Image& p3, const juce::Image& p4);
  void setSliderStyle(juce::Slider::SliderStyle style);
  void SetControlHighliteInfo(bool on, short colourIndex);
  void GetControlHighliteInfo(short& on, short& colourIndex) const;

  // The elastic line from the thumb centre to the pointer, for the parent's paint, in the
  // parent's coordinates: a black line shifted by (1, 1) under a white one.
  void DrawElas(juce::Graphics& g);
  // The same two points in screen coordinates; true only during an elastic drag.
  bool getElas(float& thumbX, float& thumbY, float& pointerX, float& pointerY);

  MySliderLookAndFeel& getSliderLookAndFeel() { return lookAndFeel; }
  bool isElastic() const { return elastic; }
  float getElasticFactor() const { return elasticFactor; }

  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
  bool keyPressed(const juce::KeyPress&) override;
  void timerCallback() override;

 private:
  // Alt is the reset modifier; shift does the same where a window manager takes alt-clicks.
  static bool isResetGesture(const juce::ModifierKeys& modifiers);
  void updateElasticFactor(float dx, float dy, float crossSize);
  juce::Point<float> thumbCentreInParent() const;

  bool elastic = false;
  juce::uint32 lastStepTime = 0;
  float elasticFactor = 0;
  float thumbX = 0, thumbY = 0;
  float resetValue = 0;
  MySliderLookAndFeel lookAndFeel;
  float mouseX = 0, mouseY = 0;
};
