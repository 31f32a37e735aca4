#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The labels of the framework's panels, as generated JUCE component code makes them: the house
// font at height 12, plain, left and vertically centred. Fields add a faint background and a
// transparent outline and editor.
namespace PanelLabels {

constexpr juce::uint32 panelGrey = 0xFFA5A5A5;

// A caption: the text passes through JUCE's translate, never editable.
std::unique_ptr<juce::Label> caption(const juce::String& name, const juce::String& text);
// A field showing a value, editable on a single and a double click when asked (typed text is
// kept on loss of focus).
std::unique_ptr<juce::Label> field(const juce::String& name, const juce::String& text,
                                   bool editable);
// The field colours, for other label kinds that show values (the drop-down).
void colourAsField(juce::Label& label);

}  // namespace PanelLabels
