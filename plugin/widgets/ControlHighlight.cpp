/*
 * Stores the highlight as a bare colour, with no separate on flag or index; get() recovers both by
 * comparing the colour with the table that set() draws from.
 */
#include "ControlHighlight.h"

namespace {
const juce::uint32 kHighlightColours[] = {0xFFFF0000, 0xFF6495ED, 0xFF90EE90, 0xFFFFFF00};
constexpr short kOffIndex = 4;
}  // namespace

std::optional<juce::Colour> ControlHighlight::colourForIndex(int index) {
  if (index < 0 || index > 3) return std::nullopt;
  return juce::Colour(kHighlightColours[index]);
}

void ControlHighlight::set(bool on, short colourIndex) {
  // Switching on with index 7 after an off leaves the highlight off, since the stored colour is
  // still transparent black.
  if (!on)
    colour = juce::Colour(0x00000000);
  else if (auto chosen = colourForIndex(colourIndex))
    colour = *chosen;
}

void ControlHighlight::get(short& on, short& colourIndex) const {
  if (colour.getARGB() == 0) {
    on = 0;
    colourIndex = kOffIndex;
    return;
  }
  // A colour given through setColour() may match no entry; the loop then ends without writing, so
  // callers should initialise both arguments.
  for (short index = 0; index < 4; ++index)
    if (colour.getARGB() == kHighlightColours[index]) {
      on = 1;
      colourIndex = index;
      return;
    }
}

void ControlHighlight::paintFrame(juce::Graphics& g, juce::Rectangle<int> bounds) const {
  if (!isShown()) return;
  g.setColour(colour);
  g.drawRect(bounds, 1);
}
