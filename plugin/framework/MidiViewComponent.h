#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "HouseMenuLookAndFeel.h"

class MyEffect;

// The table of MidiView: one row per host parameter (counted when the table is made) with the
// parameter's name and its binding's channel, kind and number, each editable through a pop-up
// menu on a click. Choices change the processor's binding record in place.
//
// Menus are asynchronous: menuFor() builds the menu a click shows and menuItemChosen() applies
// its answer, so both can be exercised without showing anything.
//
// Thread: message thread.
class MidiViewComponent : public juce::Component, public juce::TableListBoxModel {
 public:
  enum Column { parameterColumn = 1, channelColumn, controlerColumn, numberColumn };

  explicit MidiViewComponent(MyEffect* processor);
  ~MidiViewComponent() override;

  void resized() override;
  int getNumRows() override { return rows; }
  void paintRowBackground(juce::Graphics& g, int row, int width, int height,
                          bool selected) override;
  void paintCell(juce::Graphics& g, int row, int column, int width, int height,
                 bool selected) override;
  void cellClicked(int row, int column, const juce::MouseEvent& event) override;

  // The text a cell shows; empty when the row has no binding record.
  juce::String cellText(int row, int column);
  // The menu of a cell and the item kept visible (0 for none); no items when the cell has none.
  juce::PopupMenu menuFor(int row, int column, int& visibleItem);
  // A menu's answer: 0 dismissed, else the chosen item's id.
  void menuItemChosen(int row, int column, int menuId);

  juce::TableListBox& getTable() { return *table; }

 private:
  MyEffect* processor;
  std::unique_ptr<juce::TableListBox> table;
  int rows;
  // The house look of the cell menus, kept while a menu shows.
  HouseMenuLookAndFeel menuLookAndFeel;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiViewComponent)
};
