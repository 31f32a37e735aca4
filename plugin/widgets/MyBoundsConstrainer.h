#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A bounds constrainer that, while shift is held (or keepRatio is set) during a resize from the
// bottom-right corner, keeps the proportions of an inner component of the resized one, the
// margins around it staying fixed. Otherwise resizing is free within the limits.
//
// Shift is read from InputState (a resize has no event of its own). Hosts resize plug-in
// editors through JUCE's non-virtual AudioProcessorEditor::getConstrainer, so an editor hands
// this object to setConstrainer (see MyEditor::enableHostResizing).
//
// Thread: message thread.
class MyBoundsConstrainer : public juce::ComponentBoundsConstrainer {
 public:
  // Both must be given; the offsets are taken from their current sizes.
  void setRatioComponent(juce::Component* ratioComponent, juce::Component* mainComponent);
  void setMainComponent(juce::Component* mainComponent);

  void resizeStart() override;
  void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                   const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                   bool isStretchingBottom, bool isStretchingRight) override;

  // Inner width / height, taken at the start of each resize.
  double ratio = 2.0;
  double widthOffset = 0, heightOffset = 0;
  juce::Component* ratioComponent = nullptr;
  juce::Component* mainComponent = nullptr;
  // Added to the height offset while resizing.
  int extraHeight = 0;
  // Keep proportions without shift.
  bool keepRatio = false;

 private:
  void updateOffsets();
};
