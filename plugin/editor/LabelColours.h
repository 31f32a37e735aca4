#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The colours of a label and of its text editor, as the editor's panels give them; an absent
// colour is left as it was.
struct LabelColours {
  std::optional<juce::Colour> background, text, editorText, editorBackground, editorHighlight;

  void applyTo(juce::Label& label) const;
};

// Value labels (names, numbers): black, with light orange text and a white editor text.
extern const LabelColours valueLabelColours;
// Drop-downs of the main panel: black, with house text and an aqua editor highlight.
extern const LabelColours dropDownColours;
// Plain captions: house text, black editor text on transparent.
extern const LabelColours captionColours;
