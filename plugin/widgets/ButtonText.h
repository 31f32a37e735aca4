#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The text layout shared by the kit's text buttons: fitted, centred, on at most two lines,
// indented from edges that are not connected to a neighbour.
namespace ButtonText {

struct Style {
  juce::Font font;
  juce::Colour colour;
  int indent = 2;
  // Height of the text area; 0 means the button height less the vertical indents.
  int textHeight = 0;
};

void draw(juce::Graphics& g, const juce::Button& button, const juce::String& text,
          const Style& style);

}  // namespace ButtonText
