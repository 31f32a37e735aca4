/*
 * Restyles the text box that JUCE's V2 look builds for a slider, through a look and feel owned by
 * the slider itself.
 */
#include "MySliderValueBox.h"

#include "MyArialFont.h"

juce::Label* MySliderValueBox::MySliderValueBoxLookAndFeel::createSliderTextBox(
    juce::Slider& slider) {
  auto* box = juce::LookAndFeel_V2::createSliderTextBox(slider);
  box->setFont(MyArialFont::sShared.getArialFont(11.0f, true));
  box->setColour(juce::Label::backgroundWhenEditingColourId, juce::Colour(0xFFD3D3D3));
  box->setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
  return box;
}

MySliderValueBox::MySliderValueBox(const juce::String& name) : juce::Slider(name) {
  setLookAndFeel(&lookAndFeel);
}

// lookAndFeel is destroyed before the juce::Slider base, so it is detached first.
MySliderValueBox::~MySliderValueBox() { setLookAndFeel(nullptr); }
