#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ButtonText.h"
#include "ControlHighlight.h"

// The kit's rounded grey push button, with a second text for its toggled state and a house
// font that follows its height.
//
// Not toggling and triggered on mouse-down (as the product uses it), it reports a click on the
// press, while isDown() is true, and again on the release, also outside the button, while
// isDown() is false: every handler acts on exactly one of the two.
//
// Thread: message thread.
class MyJuceSimpleTextButton : public juce::Button {
 public:
  explicit MyJuceSimpleTextButton(const juce::String& name);

  // Texts off and on; `togglesOnClick` and `triggeredOnMouseDown` switch the JUCE settings on
  // (false switches neither off). The toggle state is set off without notification.
  void setParams(const juce::String& text, const juce::String& toggledText, bool togglesOnClick,
                 bool triggeredOnMouseDown);
  // The toggled text while the toggle state is on, the button text otherwise.
  juce::String getButtonText() const;
  // House font, plain, at min(15, 0.8 x h); h is textHeight - 1 when textHeight > 0, else the
  // button's height.
  virtual juce::Font getFont();
  void SetControlHighliteInfo(bool on, short colourIndex);
  void GetControlHighliteInfo(short& on, short& colourIndex) const;

  // Text colours while the toggle state is on, and while it is off.
  juce::Colour textColours[2] = {juce::Colours::black, juce::Colours::black};
  float cornerRadius = 2.0f;
  int textHeight = 0;
  juce::Colour normalFill{0xFF808080}, downFill{0xFF555555};
  int indent = 2;

  void mouseUp(const juce::MouseEvent&) override;
  bool keyPressed(const juce::KeyPress&) override;

 protected:
  void paintButton(juce::Graphics&, bool highlighted, bool down) override;

 private:
  ButtonText::TwoTexts texts;
  ControlHighlight highlight;
};
