#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture level meter: the owner's picture of the fully lit meter, scaled to the meter's
// size, with the unlit part masked in black and a red line at the peak. It is vertical when it
// is taller than wide (lit from the bottom), horizontal otherwise (lit from the left).
//
// Thread: message thread.
class MyJuceVuMeter : public juce::Component {
 public:
  explicit MyJuceVuMeter(const juce::String& name);

  // The lit meter. It is shown at its own size until the meter is next resized, which scales
  // a private copy to the meter's size.
  void setImage(const juce::Image& picture);
  // Level and peak as proportions 0..1 of the meter's length; a negative peak draws no line.
  // Repaints only when either changed.
  void setValues(float level, float peak);

  bool isVertical() const { return vertical; }
  float getLevel() const { return level; }
  float getPeak() const { return peak; }

  void paint(juce::Graphics&) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress&) override;

 private:
  juce::Image picture;
  juce::Image scaledPicture;
  bool vertical = false;
  float level = 0;
  float peak = -1;
};
