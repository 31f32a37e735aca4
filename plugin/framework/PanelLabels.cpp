/*
 * Builds the text labels that panels show. Both builders create a label, run it through one shared
 * styling step and hand ownership to the caller. A field then gets its colours and, last, its
 * click behaviour.
 */
#include "PanelLabels.h"

#include "MyArialFont.h"

namespace PanelLabels {

namespace {

void styleText(juce::Label& label) {
  label.setFont(MyArialFont::sShared.getArialFont(12.0f, false));
  label.setJustificationType(juce::Justification::centredLeft);
  label.setEditable(false, false, false);
}

}  // namespace

std::unique_ptr<juce::Label> caption(const juce::String& name, const juce::String& text) {
  // Only the shown text is translated; the component name stays as passed.
  auto label = std::make_unique<juce::Label>(name, TRANS(text));
  styleText(*label);
  return label;
}

void colourAsField(juce::Label& label) {
  label.setColour(juce::Label::backgroundColourId, juce::Colour(0x1C000000));
  label.setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
  label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
  label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
}

std::unique_ptr<juce::Label> field(const juce::String& name, const juce::String& text,
                                   bool editable) {
  auto label = std::make_unique<juce::Label>(name, text);
  styleText(*label);
  colourAsField(*label);
  // Has to come after styleText, which turns editing off; called earlier, the field would end up
  // read-only.
  label->setEditable(editable, editable, false);
  return label;
}

}  // namespace PanelLabels
