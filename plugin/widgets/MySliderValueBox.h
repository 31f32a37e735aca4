#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain JUCE slider whose text box uses the house font (11, bold), with a light grey
// background and black text while the box is being edited. Owners set range, style and the
// text-box layout.
class MySliderValueBox : public juce::Slider {
 public:
  explicit MySliderValueBox(const juce::String& name);
  ~MySliderValueBox() override;

 private:
  class MySliderValueBoxLookAndFeel : public juce::LookAndFeel_V2 {
   public:
    juce::Label* createSliderTextBox(juce::Slider&) override;
  };

  MySliderValueBoxLookAndFeel lookAndFeel;
};
