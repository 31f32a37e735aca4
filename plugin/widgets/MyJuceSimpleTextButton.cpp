/*
 * Draws a flat, rounded text button on top of juce::Button, with its own click handling on release
 * for buttons that do not toggle. setParams() chooses the texts and the mode, which mouseUp() and
 * paintButton() then consult.
 */
#include "MyJuceSimpleTextButton.h"

#include "ButtonText.h"
#include "MyArialFont.h"

MyJuceSimpleTextButton::MyJuceSimpleTextButton(const juce::String& name) : juce::Button(name) {
  setWantsKeyboardFocus(false);
}

void MyJuceSimpleTextButton::setParams(const juce::String& text, const juce::String& toggled,
                                       bool togglesOnClick, bool triggeredOnMouseDown) {
  texts.setParams(*this, text, toggled, togglesOnClick, triggeredOnMouseDown);
}

juce::String MyJuceSimpleTextButton::getButtonText() const { return texts.textOf(*this); }

juce::Font MyJuceSimpleTextButton::getFont() {
  // Without a textHeight the button's height counts: 20 gives 16, capped to 15. A textHeight of 11
  // gives 0.8 * 10 = 8.
  const float h = (float)(textHeight > 0 ? textHeight - 1 : getHeight());
  return MyArialFont::sShared.getArialFont(juce::jmin(15.0f, 0.8f * h), false);
}

void MyJuceSimpleTextButton::SetControlHighliteInfo(bool on, short colourIndex) {
  highlight.set(on, colourIndex);
  repaint();
}

void MyJuceSimpleTextButton::GetControlHighliteInfo(short& on, short& colourIndex) const {
  highlight.get(on, colourIndex);
}

void MyJuceSimpleTextButton::mouseUp(const juce::MouseEvent& e) {
  if (!texts.toggles()) {
    const juce::Component::SafePointer<MyJuceSimpleTextButton> alive(this);
    // Going back to normal first means juce::Button::mouseUp() below no longer finds the button
    // down, so it does not fire a second click.
    setState(buttonNormal);
    internalClickCallback(e.mods);
    // A click handler may delete this button, after which no member may be touched.
    if (alive == nullptr) return;
  }
  juce::Button::mouseUp(e);
}

bool MyJuceSimpleTextButton::keyPressed(const juce::KeyPress&) { return false; }

void MyJuceSimpleTextButton::paintButton(juce::Graphics& g, bool, bool down) {
  juce::Colour fill = normalFill;
  if (!isEnabled())
    fill = juce::Colours::grey;
  else if (texts.toggles() ? getToggleState() : down)
    fill = downFill;
  g.setColour(fill);
  g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerRadius);

  ButtonText::Style style;
  style.font = getFont();
  // Index 0 is the text colour for the toggled state, index 1 the one for the normal state.
  style.colour =
      !isEnabled() ? juce::Colours::lightgrey.darker(0.25f) : textColours[getToggleState() ? 0 : 1];
  style.indent = indent;
  style.textHeight = textHeight;
  ButtonText::draw(g, *this, getButtonText(), style);
  highlight.paintFrame(g, getLocalBounds());
}
