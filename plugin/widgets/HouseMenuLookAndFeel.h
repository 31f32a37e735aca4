#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "HouseColours.h"

// The look of the kit's popup menus: black background, 0xFFFFD79D text, a dark red highlighted
// entry. A menu shown asynchronously keeps using its look-and-feel after the call returns, so
// owners keep one of these as a member rather than a temporary.
class HouseMenuLookAndFeel : public juce::LookAndFeel_V2 {
 public:
  HouseMenuLookAndFeel() { setMenuColours(menuBackgroundColour, normalColour); }

  void setMenuColours(juce::Colour background, juce::Colour text) {
    setColour(juce::PopupMenu::backgroundColourId, background);
    setColour(juce::PopupMenu::textColourId, text);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, menuHighlightColour);
  }
};
