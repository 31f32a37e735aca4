#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// A row of 8 cells, each showing a chosen preset number 1..16 or "off", for the positions of the
// framework's super slider. Dragging a cell up or down by more than 4 pixels steps its choice;
// the first and last cells never go below preset 1. Every drag on a cell sends a change
// message; the owner then reads the states.
//
//   state  -1 off, 0..15 presets 1..16
//
// Thread: message thread.
class MyJuceSuperPreset : public juce::Component,
                          public juce::SettableTooltipClient,
                          public juce::ChangeBroadcaster {
 public:
  static constexpr int numCells = 8;

  explicit MyJuceSuperPreset(const juce::String& name);
  ~MyJuceSuperPreset() override;

  // Kept; painting does not use it.
  void setImage(const juce::Image& picture);
  // Cells outside 0..7 are ignored.
  void SetState(long cell, long state);
  // -1 (off) for a cell outside 0..7.
  long GetState(long cell) const;

  int getPressedCell() const { return pressedCell; }
  juce::Rectangle<float> getArea(int cell) const { return areas[(size_t)cell]; }

  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void paint(juce::Graphics&) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress&) override;

 private:
  static bool isCell(long cell) { return cell >= 0 && cell < numCells; }

  std::array<juce::Rectangle<float>, numCells> areas;
  std::array<juce::int16, numCells> states{0, 1, 2, 3, 4, 5, 6, 7};
  juce::int16 pressedCell = -1;
  int lastX = 0, lastY = 0;
  juce::Image picture;
  juce::Colour cellColour{juce::Colours::grey};
  juce::Colour pressedColour{juce::Colours::darkgrey};
};
