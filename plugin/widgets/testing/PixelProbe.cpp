/*
 * Paints a component into an off-screen image and examines the pixels, one at a time or by
 * counting those in an area that pass a test.
 */
#include <cstdlib>

#include "GuiTestHarness.h"

namespace guitest {

juce::Image paintToImage(juce::Component& component) {
  // A component without a size still gets a 1 x 1 image. The image starts out transparent, so
  // unpainted pixels have alpha 0.
  juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()),
                    juce::jmax(1, component.getHeight()), true);
  juce::Graphics g(image);
  // The flag makes JUCE ignore the component's own alpha level.
  component.paintEntireComponent(g, true);
  return image;
}

juce::Colour pixelAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y); }

bool coloursNear(juce::Colour a, juce::Colour b, int tolerance) {
  const auto near = [tolerance](juce::uint8 p, juce::uint8 q) {
    return std::abs((int)p - (int)q) <= tolerance;
  };
  // Alpha counts as well, so a transparent black pixel is not near opaque black.
  return near(a.getAlpha(), b.getAlpha()) && near(a.getRed(), b.getRed()) &&
         near(a.getGreen(), b.getGreen()) && near(a.getBlue(), b.getBlue());
}

int countPixels(const juce::Image& image, juce::Rectangle<int> area,
                const std::function<bool(juce::Colour)>& test) {
  // An area may overhang the image; only the part inside is tested.
  const auto clipped = area.getIntersection(image.getBounds());
  int count = 0;
  for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
    for (int x = clipped.getX(); x < clipped.getRight(); ++x)
      if (test(image.getPixelAt(x, y))) ++count;
  return count;
}

int countPixelsNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                    int tolerance) {
  return countPixels(image, area,
                     [&](juce::Colour c) { return coloursNear(c, colour, tolerance); });
}

}  // namespace guitest
