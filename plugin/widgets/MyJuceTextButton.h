#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ButtonText.h"
#include "ControlHighlight.h"

// The two-text scheme of MyJuceSimpleTextButton on a JUCE image button: the down image shows
// while the toggle state is on.
//
// Thread: message thread.
class MyJuceTextButton : public juce::ImageButton {
 public:
  explicit MyJuceTextButton(const juce::String& name);

  void setParams(const juce::String& text, const juce::String& toggledText, bool togglesOnClick,
                 bool triggeredOnMouseDown);
  juce::String getButtonText() const;
  // House font, plain, at min(15, 0.8 x the button's height).
  virtual juce::Font getFont();
  // When toggling: the down image while on, the normal image otherwise; else an empty image.
  virtual juce::Image getCurrentImage();
  void SetControlHighliteInfo(bool on, short colourIndex);
  void GetControlHighliteInfo(short& on, short& colourIndex) const;

  juce::Colour textColours[2] = {juce::Colours::black, juce::Colours::black};

  void mouseUp(const juce::MouseEvent&) override;
  bool keyPressed(const juce::KeyPress&) override;

 protected:
  void paintButton(juce::Graphics&, bool highlighted, bool down) override;

 private:
  ButtonText::TwoTexts texts;
  ControlHighlight highlight;
};
