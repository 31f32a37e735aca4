#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A black pad that turns mouse drags into relative x/y steps in pixels, reported as action
// messages built from the pad's component name:
//
//   "<name> StartDragXYControler"               on a press
//   "<name> XYControler <dx> <dy> <right>"      on a drag with a non-zero step (right = 1 while
//                                               the right button is held, else 0)
//   "<name> EndDragXYControler"                 on the release
//
// With shift held at the press, the first movement locks the pad to its larger axis (vertical
// when both are equal). A disabled pad sends nothing.
//
// Thread: message thread.
class MyXYControler : public juce::Component, public juce::ActionBroadcaster {
 public:
  explicit MyXYControler(const juce::String& name);

  // Optional caption, drawn centred; optional rounded frame when thickness > 0.
  juce::String text;
  float frameThickness = 0;
  juce::Colour frameColour{0xFFFFFFFF};

  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void paint(juce::Graphics&) override;

 private:
  juce::Point<int> lastPosition;
  bool axisLockPending = false;
  bool xOnly = false, yOnly = false;
};

// 1 - y: flips a normalised vertical coordinate.
float invertY(float y);
