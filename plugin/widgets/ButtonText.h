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

// The two-text scheme: the button text while the toggle state is off, a second text while on.
class TwoTexts {
 public:
  // `togglesOnClick` and `triggeredOnMouseDown` switch the JUCE settings on (false switches
  // neither off); the toggle state is set off without notification.
  void setParams(juce::Button& button, const juce::String& text, const juce::String& toggledText,
                 bool togglesOnClick, bool triggeredOnMouseDown);
  juce::String textOf(const juce::Button& button) const;
  bool toggles() const { return togglesOnClick; }

 private:
  juce::String toggledText;
  bool togglesOnClick = false;
};

}  // namespace ButtonText
