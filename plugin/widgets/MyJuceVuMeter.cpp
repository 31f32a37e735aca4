/*
 * Paints a level by drawing the lit picture and covering the part above the level in black, with
 * the peak line on top.
 */
#include "MyJuceVuMeter.h"

MyJuceVuMeter::MyJuceVuMeter(const juce::String& name) : juce::Component(name) {
  setWantsKeyboardFocus(false);
}

void MyJuceVuMeter::resized() {
  // A square meter counts as horizontal.
  vertical = getHeight() > getWidth();
  if (picture.isValid() && getWidth() > 0 && getHeight() > 0)
    scaledPicture =
        picture.rescaled(getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality);
  else
    scaledPicture = {};
}

void MyJuceVuMeter::setImage(const juce::Image& newPicture) {
  picture = newPicture;
  // The copy has its own pixels, while picture still shares those of the caller's image.
  scaledPicture = picture.createCopy();
}

void MyJuceVuMeter::setValues(float newLevel, float newPeak) {
  if (newLevel == level && newPeak == peak) return;
  level = newLevel;
  peak = newPeak;
  repaint();
}

void MyJuceVuMeter::paint(juce::Graphics& g) {
  const float w = (float)getWidth(), h = (float)getHeight();
  if (scaledPicture.isValid()) g.drawImageAt(scaledPicture, 0, 0);
  // The mask reaches every edge of the unlit part, so no column or row of it stays lit.
  g.setColour(juce::Colours::black);
  // With a height of 100 and a level of 0.7, the mask covers the top 30 pixels. A horizontal meter
  // 200 wide at 0.25 is masked from 50 to the right edge.
  if (vertical)
    g.fillRect(juce::Rectangle<float>(0, 0, w, (1 - level) * h));
  else
    g.fillRect(juce::Rectangle<float>(level * w, 0, (1 - level) * w, h));
  // The starting peak of -1 ends here, so no line shows until a peak is set.
  if (peak < 0) return;
  g.setColour(juce::Colour(0xFFFF0000));
  if (vertical)
    g.drawLine(0, (1 - peak) * h, w, (1 - peak) * h, 1.0f);
  else
    g.drawLine(peak * w, 0, peak * w, h, 1.0f);
}

bool MyJuceVuMeter::keyPressed(const juce::KeyPress&) { return false; }
