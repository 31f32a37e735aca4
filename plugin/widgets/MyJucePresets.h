#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "ControlHighlight.h"
#include "HouseMenuLookAndFeel.h"

class MyEffect;

// A block of 16 numbered preset cells in two columns, a status line under them and a vertical
// progress bar between the columns. It only draws and reports: a release on a cell loads it,
// with command (ctrl on Linux) saves it, with alt resets it, with shift loads it with shift; a
// press on the status line reports action 4. Each is told by a change message, after which the
// owner reads getLastCell() and getLastAction() and performs the action.
//
//   action  0 load, 1 save, 2 reset, 3 load with shift, 4 status line
//   state   0 empty, 1 stored, 3 loaded with shift (2 is drawn like 0)
//
// With a processor set, a right press opens a menu that copies the cell's preset to the
// clipboard as text, or pastes a preset text from the clipboard into it. Menus are asynchronous:
// buildClipboardMenu() makes the menu a right press shows and clipboardMenuChosen() is what the
// menu calls back.
//
// Thread: message thread.
class MyJucePresets : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::ChangeBroadcaster {
 public:
  static constexpr int numCells = 16;
  static constexpr int statusLine = numCells;

  explicit MyJucePresets(const juce::String& name);
  ~MyJucePresets() override;

  // Kept; painting does not use them.
  void setImages(const juce::Image& a, const juce::Image& b, const juce::Image& c,
                 const juce::Image& d);
  // Cell, stored cell, highlighted cell, and a fourth colour painting does not use.
  void setColours(juce::Colour cell, juce::Colour storedCell, juce::Colour highlightedCell,
                  juce::Colour fourth);
  // The progress bar's value 0..1; repaints when it changed.
  void SetValue(float value);
  // With show set and v in 0..1 the status line reads "Load n", n = (int)(15v + 1).
  void setText(float v, bool show);
  void setStates(const int states[numCells]);
  void SetControlHighliteInfo(bool on, short colourIndex);
  void GetControlHighliteInfo(short& on, short& colourIndex) const;
  // The processor whose presets the clipboard menu copies and pastes; not owned.
  void setProcessor(MyEffect* effect) { processor = effect; }

  int getLastCell() const { return lastCell; }
  int getLastAction() const { return lastAction; }
  juce::String getStatusText() const { return statusText; }
  int getState(int cell) const { return states[(size_t)cell]; }
  bool isCellHighlighted(int cell) const { return highlighted[(size_t)cell]; }
  int getPressedCell() const { return pressedCell; }
  float getValue() const { return progress; }
  // Cells 0..15 and the status line (statusLine).
  juce::Rectangle<float> getArea(int index) const { return areas[(size_t)index]; }

  // The right-press menu for `cell` (0..15).
  juce::PopupMenu buildClipboardMenu(int cell);
  // The menu's answer: 0 dismissed, 1 copy, 2 paste.
  void clipboardMenuChosen(int cell, int itemId);

  void mouseMove(const juce::MouseEvent&) override;
  void mouseExit(const juce::MouseEvent&) override;
  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void paint(juce::Graphics&) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress&) override;

 private:
  // The cell under `position`, or -1.
  int cellAt(juce::Point<float> position) const;
  // Moves the pressed cell (and its highlight) to `cell`, -1 for none.
  void pressCell(int cell);
  void paintCell(juce::Graphics& g, int cell);
  void paintProgressBar(juce::Graphics& g);

  std::array<juce::Rectangle<float>, numCells + 1> areas;
  std::array<int, numCells> states{};
  std::array<bool, numCells> highlighted{};
  float progress = 0;
  float barX = 0, barLength = 0, barBottom = 0;
  juce::String statusText{"     "};
  int pressedCell = -1;
  int pendingAction = 0;
  int lastCell = 0;
  int lastAction = 0;
  bool menuShown = false;
  float rowHeight = 0, halfWidth = 0;
  std::array<juce::Image, 4> images;
  juce::Colour cellColour{juce::Colours::grey};
  juce::Colour storedCellColour{juce::Colours::darkgrey};
  juce::Colour highlightedCellColour{juce::Colours::lightgrey};
  juce::Colour fourthColour{juce::Colours::black};
  ControlHighlight highlight;
  MyEffect* processor = nullptr;
  HouseMenuLookAndFeel menuLookAndFeel;
};
