#pragma once

#include <juce_graphics/juce_graphics.h>

// The highlight every kit widget can show for its parameter: off (transparent black) or one of
// four colours chosen by index 0 red, 1 cornflower blue, 2 light green, 3 yellow.
class ControlHighlight {
 public:
  // The colour of a highlight index, or none for an index outside 0..3.
  static std::optional<juce::Colour> colourForIndex(int index);

  // Off stores transparent black; on with index 0..3 stores that colour; on with another index
  // keeps the stored colour.
  void set(bool on, short colourIndex);
  // A highlight colour gives on = 1 and its index, transparent black on = 0 and index 4; any
  // other stored colour leaves both untouched.
  void get(short& on, short& colourIndex) const;

  bool isShown() const { return colour.getARGB() != 0; }
  juce::Colour getColour() const { return colour; }
  void setColour(juce::Colour c) { colour = c; }

  // A 1-pixel rectangle in the stored colour around `bounds`, unless the highlight is off.
  void paintFrame(juce::Graphics& g, juce::Rectangle<int> bounds) const;

 private:
  juce::Colour colour{0x00000000};
};
