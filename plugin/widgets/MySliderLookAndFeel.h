#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ControlHighlight.h"

// Draws a MyJuceSlider as two thin track lines, dark on the value side and light beyond the
// thumb, with an optional thumb picture, highlight pictures or a highlight mark, and optional
// secondary axes. Without a picture the thumb has no size and the tracks span the component.
class MySliderLookAndFeel : public juce::LookAndFeel_V2 {
 public:
  MySliderLookAndFeel();

  void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                        juce::Slider&) override;
  int getSliderThumbRadius(juce::Slider&) override;

  // Current and normal thumb picture; an invalid picture is ignored. Thumb sizes stay until
  // updateButtonSize.
  void setImage(const juce::Image& picture);
  // The five highlight pictures; index 0, 1, 2 show p0, p1, p2 and index 3 shows p4.
  void setImages(const juce::Image& p0, const juce::Image& p1, const juce::Image& p2,
                 const juce::Image& p3, const juce::Image& p4);
  // With a picture set: a 12-pixel thumb, 12 x 10 for a horizontal slider, 10 x 12 vertical.
  void updateButtonSize(juce::Slider& slider);
  void setControlHighliteInfo(bool on, short colourIndex);
  void getControlHighliteInfo(short& on, short& colourIndex) const;
  // Shown unless start is -1; proportions of the width.
  void setSecondaryAxes(float start, float end);

  // Geometry at the last paint, along the slider's axis, for the slider's mouse handling.
  float getTrackStart() const { return trackStart; }
  float getTrackLength() const { return trackLength; }
  // Cross-axis centre of the thumb (0, or 5 with a picture).
  float getThumbCentre() const { return thumbCentre; }
  bool hasPicture() const { return !noPicture; }
  const juce::Image& getCurrentPicture() const { return currentPicture; }
  juce::Colour getHighlightColour() const { return highlight.getColour(); }

 private:
  void drawHighlightMark(juce::Graphics&, float p, float limit, float m, bool horizontal) const;

  juce::Colour lightTrack{0xFFC8C8C8}, darkTrack{0xFF555555};
  juce::Colour lightTrackDisabled, darkTrackDisabled;
  juce::Colour secondaryColour{0xFFD3D3D3};
  juce::Image currentPicture, normalPicture;
  juce::Image highlightPictures[5];
  int thumbDiameter = 0, thumbWidth = 0, thumbHeight = 0;
  float thumbCentre = 0;
  float trackStart = 0, trackLength = 100;
  bool noPicture = true;
  ControlHighlight highlight;
  bool secondaryShown = false;
  float secondaryStart = 0, secondaryEnd = 0;
};
