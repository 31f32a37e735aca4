/*
 * Turns a pad's x and y values into a ball position, using offsets and ranges that setBounds
 * derives from ballSize. Because setImage leaves that mapping alone, a new ball needs a setBounds
 * call after it, as in the constructor; a new background is likewise drawn unscaled until then.
 */
#include "MySlider2DLookAndFeel.h"

#include "MyJuceSlider2D.h"
#include "VortaneResources.h"

MySlider2DLookAndFeel::MySlider2DLookAndFeel() {
  setImage(juce::ImageCache::getFromMemory(VortaneResources::boulenormalnew_png,
                                           VortaneResources::boulenormalnew_pngSize));
  setBounds(0, 0, 0, 0);
}

void MySlider2DLookAndFeel::setImage(const juce::Image& newBall) {
  ball = newBall;
  ballSize = ball.getWidth();
}

void MySlider2DLookAndFeel::setBackground(const juce::Image& newBackground) {
  background = newBackground;
  scaledBackground = newBackground;
}

void MySlider2DLookAndFeel::setBounds(int, int, int width, int height) {
  xOffset = yOffset = (float)ballSize / 2;
  // The range stays at least 1, even when the ball is larger than the slider.
  xRange = (float)juce::jmax(1, width - ballSize);
  yRange = (float)juce::jmax(1, height - ballSize);
  // Scaling starts from the original each time, so repeated resizing does not degrade the picture.
  if (background.isValid() && width > 0 && height > 0)
    scaledBackground = background.rescaled(width, height, juce::Graphics::lowResamplingQuality);
}

void MySlider2DLookAndFeel::drawLinearSlider(juce::Graphics& g, int, int, int, int, float, float,
                                             float, juce::Slider::SliderStyle,
                                             juce::Slider& slider) {
  if (scaledBackground.isValid()) g.drawImageAt(scaledBackground, 0, 0);
  auto* pad = dynamic_cast<MyJuceSlider2D*>(&slider);
  if (pad == nullptr || !ball.isValid()) return;
  const float half = (float)ballSize / 2;
  // With a 20-pixel ball and width 120 the offset is 10 and the range 100, so x = 0.25 gives 10 +
  // 25 - 10 = 25. y is flipped because pixels grow downwards: y = 1 puts the ball at the top.
  const int left = (int)(xOffset + (float)pad->getXValue() * xRange - half);
  const int top = (int)(yOffset + (float)(1 - pad->getYValue()) * yRange - half);
  g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
  g.drawImage(ball, left, top, ballSize, ballSize, 0, 0, ball.getWidth(), ball.getHeight());
}

int MySlider2DLookAndFeel::getSliderThumbRadius(juce::Slider&) { return ballSize / 2; }
