/*
 * Applies optional colour sets to JUCE labels and defines the three sets that the panels share.
 * applyTo pairs each colour id with its field and sets the fields that hold a colour.
 */
#include "LabelColours.h"

void LabelColours::applyTo(juce::Label& label) const {
  // The pairs hold references to this object's own fields, so the table copies no colour and is
  // valid just for this call.
  const std::pair<int, const std::optional<juce::Colour>&> colours[] = {
      {juce::Label::backgroundColourId, background},
      {juce::Label::textColourId, text},
      {juce::TextEditor::textColourId, editorText},
      {juce::TextEditor::backgroundColourId, editorBackground},
      {juce::TextEditor::highlightColourId, editorHighlight}};
  for (const auto& [id, colour] : colours)
    if (colour) label.setColour(id, *colour);
}

const LabelColours valueLabelColours{juce::Colours::black, juce::Colour(0xFFFFD69C),
                                     juce::Colours::white, juce::Colour(0x00999999),
                                     juce::Colour(0xFFC8C8C8)};
const LabelColours dropDownColours{juce::Colours::black, juce::Colour(0xFFFFD79D),
                                   juce::Colours::black, juce::Colour(0x00999999),
                                   juce::Colours::aqua};
// With no background or highlight here, a label keeps whatever it had for those two ids.
const LabelColours captionColours{std::nullopt, juce::Colour(0xFFFFD79D), juce::Colours::black,
                                  juce::Colours::transparentBlack, std::nullopt};
