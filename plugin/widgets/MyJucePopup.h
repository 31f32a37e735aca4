#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ControlHighlight.h"
#include "HouseMenuLookAndFeel.h"

// The kit's drop-down selector: a label showing the current item, and a popup menu of all items
// on a press. A choice is reported by a change message; the owner then reads getValue (as an
// index, or normalised to 0..1). Setting the value from code never sends a message.
//
// Item i has menu id i + 1; an empty text is a separator. Each item has an enabled flag (an item
// without one counts as disabled) and may have a picture, shown as its menu icon.
//
// Menus are asynchronous: buildMenu() makes the menu a press shows and menuItemChosen() is what
// the menu calls back, so both can be exercised without showing anything.
//
// Thread: message thread.
class MyJucePopup : public juce::Label, public juce::ChangeBroadcaster {
 public:
  MyJucePopup(const juce::String& name, const juce::String& text);

  // Items become a copy of `items` unless it is null or empty; every item is then enabled.
  void init(const juce::StringArray* items);
  void clearActive();
  // Current index 0, no items, no pictures; the enabled flags stay until the next item change.
  void clear();
  void addItemText(const juce::String& text);
  // Appends the item with its picture (an invalid image means none).
  void addItem(const juce::String& text, const juce::Image& picture);
  // Inserts a new item at `index` (appends when outside the list); flags and pictures unchanged.
  void setItemText(int index, const juce::String& text);
  void setActive(int index, bool enabled);
  // Flag i := enabled[i], false beyond the array's end; the number of flags stays.
  void setActive(const juce::Array<bool>& enabled);
  int size() const { return items.size(); }
  juce::String getCurrentText() const { return items[currentIndex]; }
  // The index, or index / (items - 1); 0 with fewer than two items.
  float getValue(bool asIndex) const;
  void setValue(float value, bool asIndex);
  // Selects the item with exactly this text; anything else changes nothing.
  void setValue(const juce::String& text);
  void setBackgroundColor(juce::Colour colour);
  void setTextColor(juce::Colour colour);
  void SetControlHighliteInfo(bool on, short colourIndex);
  void GetControlHighliteInfo(short& on, short& colourIndex) const;

  int getCurrentIndex() const { return currentIndex; }
  bool isItemEnabled(int index) const { return enabled[index]; }
  juce::PopupMenu buildMenu();
  // The menu's answer: 0 dismissed, else the chosen item's id.
  void menuItemChosen(int menuId);

  void mouseDown(const juce::MouseEvent&) override;
  void paint(juce::Graphics&) override;
  bool keyPressed(const juce::KeyPress&) override;

 private:
  void showCurrent();

  juce::StringArray items;
  juce::Array<bool> enabled;
  juce::Array<juce::Image> pictures;
  int currentIndex = 0;
  ControlHighlight highlight;
  juce::Colour menuBackground{0xFF000000};
  juce::Colour menuText{0xFFFFD79D};
  HouseMenuLookAndFeel menuLookAndFeel;
};
