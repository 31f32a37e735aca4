/*
 * Lays out and draws button text, and chooses between two texts by toggle state. draw() takes its
 * string as an argument, so a button can pass it the result of TwoTexts::textOf().
 */
#include "ButtonText.h"

#include <cmath>

namespace ButtonText {

void draw(juce::Graphics& g, const juce::Button& button, const juce::String& text,
          const Style& style) {
  const int width = button.getWidth(), height = button.getHeight();
  int yIndent = juce::jmin(4, juce::roundToInt((float)height * 0.3f));
  const int cornerSize = juce::jmin(width, height) / 2;
  const int fontHeight = juce::roundToInt(style.font.getHeight() * 0.6f);
  // A connected edge gets a smaller indent. For an 80 x 24 button with a 15-pixel font and indent
  // 2, the corner size is 12 and the cap is 9: a free edge gives min(9, 2 + 6) = 8, a connected
  // one min(9, 2 + 3) = 5.
  const int leftIndent =
      juce::jmin(fontHeight, style.indent + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
  const int rightIndent =
      juce::jmin(fontHeight, style.indent + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
  int areaHeight;
  if (style.textHeight > 0) {
    areaHeight = style.textHeight;
    // A fixed text height is measured from the top indent, so the text is centred in that area and
    // not in the whole button.
    yIndent = juce::jmin(4, (int)(0.2f * (float)style.textHeight));
  } else {
    areaHeight = height - yIndent * 2;
  }
  g.setFont(style.font);
  g.setColour(style.colour);
  g.drawFittedText(text, leftIndent, yIndent, width - leftIndent - rightIndent, areaHeight,
                   juce::Justification::centred, 2);
}

void TwoTexts::setParams(juce::Button& button, const juce::String& text,
                         const juce::String& toggled, bool toggles, bool triggeredOnMouseDown) {
  togglesOnClick = toggles;
  if (toggles) button.setClickingTogglesState(true);
  if (triggeredOnMouseDown) button.setTriggeredOnMouseDown(true);
  button.setToggleState(false, juce::dontSendNotification);
  toggledText = toggled;
  // The off text is kept in the JUCE button itself, so a later setButtonText() changes that text
  // alone.
  button.setButtonText(text);
}

juce::String TwoTexts::textOf(const juce::Button& button) const {
  return button.getToggleState() ? toggledText : button.juce::Button::getButtonText();
}

}  // namespace ButtonText
