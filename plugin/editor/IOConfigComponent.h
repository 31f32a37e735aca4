#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "IOConfig.h"
#include "MyJuceLabel.h"
#include "MyJuceSimpleTextButton.h"

// The "I/O Configuration" dialog: the processor's two routing tables as square grids of check
// cells, one row per channel and one column per speaker index. A click in a cell routes that
// row to that column, exchanging it with the row that had the column, so each table stays a
// permutation of 0..63. A "Surround" chooser under each grid names the rows after a standard
// surround channel order and sets the side's table to the matching standard routing; Reset sets
// both tables to the identity.
//
// The dialog edits the bound IOConfig in place, click by click, holding the processor's
// configuration lock for each change when one is given. OK keeps the changes; Cancel and
// Escape put both tables back, all 64 entries, as they were when setIOConfig bound them.
//
// No modal loop: showModalDialog opens a modal window that the dialog owns and returns at once;
// the window's end is reported through the callback. The owner keeps the dialog on the heap
// until then and may delete it inside the callback. A dialog deleted while open reports nothing
// and leaves the tables as they are.
//
// Thread: message thread.
class IOConfigComponent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::Button::Listener {
 public:
  using Side = IOConfig::Side;
  static constexpr int cellSize = 16;

  IOConfigComponent();
  ~IOConfigComponent() override;

  // Binds the dialog to the processor's routing and its configuration lock (either may be
  // given alone), backs up both tables, and sizes the grids and the dialog for the routing's
  // channel counts.
  void setIOConfig(IOConfig* config, const juce::CriticalSection* configurationLock = nullptr);
  // Opens the dialog in its window over `parent` (which may be null). `onClosed` runs once, true
  // after OK, false after Cancel or Escape (the tables already restored). Calling it again
  // replaces the window and the callback; the first callback never runs.
  void showModalDialog(juce::Component* parent, std::function<void(bool ok)> onClosed);

  // A side's channel count (0..64): its grid, its offered configurations, a new layout.
  void setNumInputChannels(int n);
  void setNumOutputChannels(int n);
  // The standard routing of a configuration, over all 64 entries.
  void initStandardMatrix(int configuration);
  // The row names of both sides from their chosen configurations.
  void buildChannelsStrings();

  // The chooser's menu for a side, and what the menu calls back (0 dismissed, else the item).
  juce::PopupMenu buildSurroundMenu(Side side);
  void surroundChosen(Side side, int itemId);

  int getChannelCount(Side side) const { return sideOf(side).count; }
  int getOfferedConfigurations(Side side) const { return sideOf(side).offered; }
  int getConfiguration(Side side) const { return sideOf(side).configuration; }
  juce::String getRowName(Side side, int row) const { return sideOf(side).rowNames[row]; }
  juce::Component& getGrid(Side side) { return *sideOf(side).grid; }
  MyJuceLabel& getChooser(Side side) { return *sideOf(side).chooser; }
  juce::Button& getCancelButton() { return *cancelButton; }
  juce::Button& getOkButton() { return *okButton; }
  juce::Button& getResetButton() { return *resetButton; }
  juce::DialogWindow* getDialogWindow() { return dialogWindow.get(); }

  void mouseMove(const juce::MouseEvent&) override;
  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void paint(juce::Graphics&) override;
  void resized() override;
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;
  void buttonClicked(juce::Button* button) override;

 private:
  struct SideState {
    std::unique_ptr<juce::Label> caption;
    std::unique_ptr<juce::Component> grid;
    std::unique_ptr<MyJuceLabel> chooser;
    int count = 0;
    int offered = 1;
    bool hovered = false;
    int configuration = 0;
    juce::StringArray rowNames;
    IOConfig::Table backup = IOConfig::identity();
  };

  struct MenuLookAndFeel : juce::LookAndFeel_V3 {
    MenuLookAndFeel();
  };

  SideState& sideOf(Side side) { return side == Side::input ? input : output; }
  const SideState& sideOf(Side side) const { return side == Side::input ? input : output; }
  void setChannelCount(Side side, int n);
  void sizeToGrids();
  // Runs `job` on the bound routing, if any, while holding the configuration lock.
  void withRouting(const std::function<void(IOConfig&)>& job);
  // Puts back both tables as setIOConfig found them.
  void restoreBackup();
  void updateHover(const juce::MouseEvent& e);
  void paintGrid(juce::Graphics& g, Side side);
  // The window's modal state ended with `result` (1 OK, 0 Cancel or Escape).
  void dialogFinished(int result);

  std::unique_ptr<juce::DialogWindow> dialogWindow;
  std::unique_ptr<juce::Viewport> viewport;
  std::function<void(bool)> onClosed;
  IOConfig* ioConfig = nullptr;
  const juce::CriticalSection* configurationLock = nullptr;
  SideState input, output;
  int hoveredColumn = -1, hoveredRow = -1;
  IOConfig::Table standardMatrix = IOConfig::identity();
  std::unique_ptr<MyJuceSimpleTextButton> cancelButton, okButton, resetButton;
  MenuLookAndFeel menuLookAndFeel;
};
