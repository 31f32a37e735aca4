/*
 * Draws an image button whose text, text colour and image follow the toggle state. The text choice
 * is left to the shared two-text helper, and painting layers the image, the text and then the
 * highlight frame.
 */
#include "MyJuceTextButton.h"

#include "ButtonText.h"
#include "MyArialFont.h"

MyJuceTextButton::MyJuceTextButton(const juce::String& name) : juce::ImageButton(name) {
  setWantsKeyboardFocus(false);
}

void MyJuceTextButton::setParams(const juce::String& text, const juce::String& toggled,
                                 bool togglesOnClick, bool triggeredOnMouseDown) {
  texts.setParams(*this, text, toggled, togglesOnClick, triggeredOnMouseDown);
}

// Hides JUCE's method, which is not virtual, so a call through a juce::Button reference returns
// JUCE's own text.
juce::String MyJuceTextButton::getButtonText() const { return texts.textOf(*this); }

// A height of 10 gives 8, and from 18.75 upwards the size stays at 15.
juce::Font MyJuceTextButton::getFont() {
  return MyArialFont::sShared.getArialFont(juce::jmin(15.0f, 0.8f * (float)getHeight()), false);
}

juce::Image MyJuceTextButton::getCurrentImage() {
  if (!texts.toggles()) return {};
  return getToggleState() ? getDownImage() : getNormalImage();
}

void MyJuceTextButton::SetControlHighliteInfo(bool on, short colourIndex) {
  highlight.set(on, colourIndex);
  repaint();
}

void MyJuceTextButton::GetControlHighliteInfo(short& on, short& colourIndex) const {
  highlight.get(on, colourIndex);
}

void MyJuceTextButton::mouseUp(const juce::MouseEvent& e) { juce::Button::mouseUp(e); }

// Replaces JUCE's handling, in which the return key clicks the button.
bool MyJuceTextButton::keyPressed(const juce::KeyPress&) { return false; }

void MyJuceTextButton::paintButton(juce::Graphics& g, bool, bool) {
  // The toggle state stands in for JUCE's down flag.
  juce::ImageButton::paintButton(g, false, getToggleState());
  ButtonText::Style style;
  style.font = getFont();
  // Index 0 is the colour for on, the reverse of the usual bool order.
  style.colour = textColours[getToggleState() ? 0 : 1];
  ButtonText::draw(g, *this, getButtonText(), style);
  highlight.paintFrame(g, getLocalBounds());
}
