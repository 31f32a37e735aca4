/*
 * Paints a slider's track and thumb from state set beforehand: the picture, the thumb size, the
 * highlight and the secondary axes. setImage has to come before updateButtonSize, which does
 * nothing without a picture, and until both have run the thumb size stays 0. The thumb radius
 * reported to JUCE shrinks the area passed to drawLinearSlider, which also records the track's
 * start and length for the getters. The setters do not repaint the slider.
 */
#include "MySliderLookAndFeel.h"

// The disabled colours derive from lightTrack and darkTrack, which must stay declared before them.
MySliderLookAndFeel::MySliderLookAndFeel()
    : lightTrackDisabled(lightTrack.brighter(0.8f)), darkTrackDisabled(darkTrack.brighter(0.8f)) {}

int MySliderLookAndFeel::getSliderThumbRadius(juce::Slider&) { return thumbDiameter / 2; }

void MySliderLookAndFeel::setImage(const juce::Image& picture) {
  if (!picture.isValid()) return;
  // A new picture also replaces a highlight picture that is on show.
  currentPicture = normalPicture = picture;
  noPicture = false;
}

void MySliderLookAndFeel::setImages(const juce::Image& p0, const juce::Image& p1,
                                    const juce::Image& p2, const juce::Image& p3,
                                    const juce::Image& p4) {
  highlightPictures[0] = p0;
  highlightPictures[1] = p1;
  highlightPictures[2] = p2;
  highlightPictures[3] = p3;
  highlightPictures[4] = p4;
}

void MySliderLookAndFeel::updateButtonSize(juce::Slider& slider) {
  if (noPicture) return;
  thumbDiameter = 12;
  thumbWidth = slider.isHorizontal() ? 12 : 10;
  thumbHeight = slider.isHorizontal() ? 10 : 12;
  thumbCentre = 5;
}

void MySliderLookAndFeel::setControlHighliteInfo(bool on, short colourIndex) {
  if (!on) {
    currentPicture = normalPicture;
    highlight.set(false, colourIndex);
    return;
  }
  // An index without a colour leaves the current picture and highlight as they were.
  if (!ControlHighlight::colourForIndex(colourIndex)) return;
  // The fourth stored picture is shown by no index; index 3 takes the fifth.
  static const int pictureOfIndex[] = {0, 1, 2, 4};
  currentPicture = highlightPictures[pictureOfIndex[colourIndex]];
  highlight.set(true, colourIndex);
}

void MySliderLookAndFeel::getControlHighliteInfo(short& on, short& colourIndex) const {
  highlight.get(on, colourIndex);
}

void MySliderLookAndFeel::setSecondaryAxes(float start, float end) {
  secondaryShown = start != -1.0f;
  secondaryStart = start;
  secondaryEnd = end;
}

void MySliderLookAndFeel::drawHighlightMark(juce::Graphics& g, float p, float limit, float m,
                                            bool horizontal) const {
  // Keeps the 4-pixel mark inside the track: with limit 100, p = 99 becomes 98 and the mark covers
  // 96 to 100. The lower bound is applied last and wins on a track shorter than 4.
  if (p + 2 > limit) p = limit - 2;
  if (p < 2) p = 2;
  g.setColour(highlight.getColour());
  if (horizontal)
    g.drawLine(p - 2, m, p + 2, m, 2.0f);
  else
    g.drawLine(m, p - 2, m, p + 2, 2.0f);
}

void MySliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float, float, juce::Slider::SliderStyle,
                                           juce::Slider& slider) {
  const bool horizontal = slider.isHorizontal();
  trackStart = (float)(horizontal ? x : y);
  trackLength = (float)(horizontal ? width : height);
  const bool enabled = slider.isEnabled();
  const auto dark = enabled ? darkTrack : darkTrackDisabled;
  const auto light = enabled ? lightTrack : lightTrackDisabled;
  const bool markShown = noPicture && highlight.isShown();
  int left, top;

  if (horizontal) {
    // At sliderPos 50 a 12-pixel thumb starts at 44; without a picture it has no width and left is
    // 50.
    left = (int)(sliderPos - (float)(thumbWidth / 2));
    const float m = (float)height * 0.5f;
    g.setColour(dark);
    g.drawLine(0.0f, m, (float)left, m, 2.0f);
    g.setColour(light);
    // JUCE takes the thumb radius off both ends, so adding the diameter reaches the far edge: a
    // slider 112 wide without a text box gives width 100, and 100 + 12 = 112.
    g.drawLine((float)left, m, (float)(width + thumbDiameter), m, 2.0f);
    top = (height - thumbHeight) / 2;
    if (markShown) drawHighlightMark(g, (float)left, (float)width, m, true);
    if (secondaryShown) {
      g.setColour(secondaryColour);
      g.drawLine(secondaryStart * (float)width, (float)(top + 4), secondaryEnd * (float)width,
                 (float)(top + 4), 4.0f);
      top += 4;
    }
  } else {
    top = (int)(sliderPos - (float)(thumbHeight / 2));
    const float m = (float)width * 0.5f;
    g.setColour(dark);
    // Values grow upwards, so the dark part runs from the bottom edge to the thumb.
    g.drawLine(m, (float)(height + thumbDiameter), m, (float)top, 2.0f);
    g.setColour(light);
    g.drawLine(m, (float)top, m, 0.0f, 2.0f);
    left = (width - thumbWidth) / 2;
    if (markShown) drawHighlightMark(g, (float)top, (float)height, m, false);
    if (secondaryShown) {
      g.setColour(secondaryColour);
      g.drawLine(m, (float)top, m, 0.0f, 2.0f);
    }
  }

  if (currentPicture.isValid()) {
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    g.setOpacity(enabled ? 1.0f : 0.5f);
    g.drawImage(currentPicture, left, top, thumbWidth, thumbHeight, 0, 0, currentPicture.getWidth(),
                currentPicture.getHeight());
    // Restores full opacity, as the 0.5 of a disabled slider would otherwise carry over to later
    // drawing.
    g.setOpacity(1.0f);
  }
}
