#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours shared by the kit's widgets and the product's panels.

// Value-label text; also the drop-down's default menu text.
inline const juce::Colour normalColour{0xFFFFD79D};
// Value-label text while the label is in sync mode.
inline const juce::Colour synchroColour{0xFF9DD1FF};
// Popup menus: black background, normalColour text, dark red highlighted entry.
inline const juce::Colour menuBackgroundColour{0xFF000000};
inline const juce::Colour menuHighlightColour{0xFF8B0000};
