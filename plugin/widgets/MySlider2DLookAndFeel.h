#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws MyJuceSlider2D: its background picture scaled to the slider, and the ball centred on the
// point of the slider's x and y values. It keeps the mapping from values to pixels: the ball
// centre runs from half a ball inside one edge to half a ball inside the other.
//
// Thread: message thread; drawLinearSlider also on the slider's OpenGL render thread, under
// JUCE's message-manager lock.
class MySlider2DLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  MySlider2DLookAndFeel();

  // The ball; its width becomes the ball size (the ball is drawn size x size).
  void setImage(const juce::Image& ball);
  // The background as the owner gave it and its scaled copy, which the next setBounds rescales.
  void setBackground(const juce::Image& background);
  // Mapping and scaled background for a slider of this size (pixels).
  void setBounds(int x, int y, int width, int height);

  int getBallSize() const { return ballSize; }
  float getXOffset() const { return xOffset; }
  float getYOffset() const { return yOffset; }
  float getXRange() const { return xRange; }
  float getYRange() const { return yRange; }
  const juce::Image& getScaledBackground() const { return scaledBackground; }

  void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                        juce::Slider&) override;
  int getSliderThumbRadius(juce::Slider&) override;

 private:
  juce::Image ball;
  juce::Image background, scaledBackground;
  int ballSize = 0;
  float xOffset = 0, xRange = 1, yOffset = 0, yRange = 1;
};
