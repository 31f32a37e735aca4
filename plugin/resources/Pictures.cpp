#include "Pictures.h"

#include <cmath>

namespace {

const juce::Colour kHouseGold{0xFFFFD79D};
const juce::Colour kNight{0xFF0B1A30};
const juce::Colour kCyan{0xFF5FC8E8};

juce::Font houseFont(float height, bool bold) {
  static const bool installed = juce::Font::findAllTypefaceNames().contains("Liberation Sans");
  const auto family =
      installed ? juce::String("Liberation Sans") : juce::Font::getDefaultSansSerifFontName();
  return juce::Font(family, height, bold ? juce::Font::bold : juce::Font::plain);
}

// Text with extra space between letters, left-aligned at x on the given baseline.
void spacedText(juce::Graphics& g, const juce::String& text, juce::Font font, float x,
                float baseline, float spacing) {
  juce::GlyphArrangement glyphs;
  glyphs.addLineOfText(font.withExtraKerningFactor(spacing), text, x, baseline);
  glyphs.draw(g);
}

float spacedWidth(const juce::String& text, juce::Font font, float spacing) {
  return font.withExtraKerningFactor(spacing).getStringWidthFloat(text);
}

// A listener seen from above: head, nose towards the top, two ears.
void drawListener(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour c) {
  g.setColour(c);
  juce::Path nose;
  nose.addTriangle(centre.x - radius * 0.35f, centre.y - radius * 0.8f, centre.x + radius * 0.35f,
                   centre.y - radius * 0.8f, centre.x, centre.y - radius * 1.35f);
  g.fillPath(nose);
  g.fillEllipse(centre.x - radius * 1.22f, centre.y - radius * 0.32f, radius * 0.44f,
                radius * 0.64f);
  g.fillEllipse(centre.x + radius * 0.78f, centre.y - radius * 0.32f, radius * 0.44f,
                radius * 0.64f);
  g.fillEllipse(centre.x - radius, centre.y - radius, radius * 2, radius * 2);
}

// A soft glowing dot: a few widening, fading discs under a solid core.
void glowDot(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour c) {
  for (int ring = 3; ring >= 1; --ring) {
    const float r = radius * (1.0f + 0.7f * (float)ring);
    g.setColour(c.withAlpha(0.10f));
    g.fillEllipse(centre.x - r, centre.y - r, r * 2, r * 2);
  }
  g.setColour(c);
  g.fillEllipse(centre.x - radius, centre.y - radius, radius * 2, radius * 2);
}

// The About window's upper part, 530 x 300. The window puts its version line at (161, 52) and
// its credits at the bottom left and right, so the artwork keeps those places dark and calm.
void drawAboutBackground(juce::Graphics& g, int width, int height) {
  const float w = (float)width, h = (float)height;
  g.setGradientFill(juce::ColourGradient(kNight, 0, 0, juce::Colours::black, 0, h, false));
  g.fillAll();

  const juce::Point<float> centre(84, 104);
  juce::ColourGradient glow(kCyan.withAlpha(0.30f), centre.x, centre.y, kCyan.withAlpha(0.0f),
                            centre.x + 120, centre.y, true);
  g.setGradientFill(glow);
  g.fillEllipse(centre.x - 120, centre.y - 120, 240, 240);

  // Wave fronts reaching the listener, fading outwards.
  for (int ring = 1; ring <= 5; ++ring) {
    const float r = 14.0f + 12.0f * (float)ring;
    g.setColour(kCyan.withAlpha(0.55f - 0.09f * (float)ring));
    g.drawEllipse(centre.x - r, centre.y - r, r * 2, r * 2, 1.2f);
  }
  // Eight loudspeakers on the circle of the layout, the front one at the top.
  for (int speaker = 0; speaker < 8; ++speaker) {
    const float angle = juce::MathConstants<float>::twoPi * (float)speaker / 8.0f;
    const float r = 56.0f;
    glowDot(g, {centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)}, 3.2f, kHouseGold);
  }
  drawListener(g, centre, 11.0f, juce::Colour(0xFFE8F4F8));

  g.setColour(juce::Colours::white);
  g.setFont(houseFont(36.0f, true));
  g.drawText("Vortane", 158, 8, 300, 42, juce::Justification::bottomLeft, false);
  g.setColour(kCyan.withAlpha(0.9f));
  spacedText(g, "BINAURAL MONITORING", houseFont(11.0f, true), 162, 96, 0.18f);
  g.setColour(juce::Colour(0xFF9DB4C4));
  g.setFont(houseFont(11.0f, false));
  g.drawText("Up to 64 loudspeakers, one pair of headphones.", 162, 102, 340, 16,
             juce::Justification::centredLeft, false);

  // A thin rule between the artwork and the credits.
  juce::ColourGradient rule(kCyan.withAlpha(0.0f), 150, 0, kCyan.withAlpha(0.0f), w - 10, 0, false);
  rule.addColour(0.3, kCyan.withAlpha(0.6f));
  g.setGradientFill(rule);
  g.fillRect(150.0f, 136.0f, w - 160.0f, 1.0f);
  juce::ignoreUnused(h);
}

// The maker's tent: a gold outline with an open door, on black, inside a thin ring.
void drawMakerLogo(juce::Graphics& g, int width, int height) {
  const float w = (float)width, h = (float)height;
  g.fillAll(juce::Colours::black);
  g.setColour(kHouseGold.withAlpha(0.55f));
  g.drawEllipse(3, 3, w - 6, h - 6, 2.0f);
  juce::Path tent;
  tent.addTriangle(w * 0.18f, h * 0.74f, w * 0.5f, h * 0.20f, w * 0.82f, h * 0.74f);
  g.setColour(kHouseGold);
  g.strokePath(tent, juce::PathStrokeType(w * 0.075f, juce::PathStrokeType::mitered));
  juce::Path door;
  door.addTriangle(w * 0.5f, h * 0.42f, w * 0.38f, h * 0.74f, w * 0.62f, h * 0.74f);
  g.fillPath(door);
  g.setColour(kHouseGold.withAlpha(0.8f));
  g.fillRect(w * 0.12f, h * 0.74f, w * 0.76f, w * 0.04f);
}

// Word marks on transparent ground, for the main panel's dark bottom strip.
void drawProductLogo(juce::Graphics& g, int width, int height) {
  const float h = (float)height;
  const juce::Point<float> mark(h * 0.5f, h * 0.5f);
  g.setColour(kCyan);
  g.drawEllipse(mark.x - h * 0.40f, mark.y - h * 0.40f, h * 0.80f, h * 0.80f, 1.5f);
  g.drawEllipse(mark.x - h * 0.24f, mark.y - h * 0.24f, h * 0.48f, h * 0.48f, 1.5f);
  g.setColour(juce::Colours::white);
  g.fillEllipse(mark.x - h * 0.09f, mark.y - h * 0.09f, h * 0.18f, h * 0.18f);
  const auto font = houseFont(h * 0.72f, true);
  const float spacing = 0.14f;
  const float x = h + 4;
  const float available = (float)width - x;
  const float scale = juce::jmin(1.0f, available / spacedWidth("VORTANE", font, spacing));
  spacedText(g, "VORTANE", font.withHorizontalScale(scale), x, h * 0.5f + font.getAscent() * 0.36f,
             spacing);
}

// A bold word and a light one after it, vertically centred in a mark of height h starting at
// x, both narrowed together when they would run past `right`.
struct WordMark {
  juce::String boldWord, lightWord;
  float sizeOfHeight, spacing;
  juce::Colour boldColour, lightColour;
};

void drawWordMark(juce::Graphics& g, const WordMark& mark, float x, float right, float h) {
  const float gap = 5;
  auto bold = houseFont(h * mark.sizeOfHeight, true);
  auto light = houseFont(h * mark.sizeOfHeight, false);
  const float natural = spacedWidth(mark.boldWord, bold, mark.spacing) + gap +
                        spacedWidth(mark.lightWord, light, mark.spacing);
  const float scale = juce::jmin(1.0f, (right - x) / natural);
  bold = bold.withHorizontalScale(scale);
  light = light.withHorizontalScale(scale);
  const float baseline = h * 0.5f + bold.getAscent() * 0.36f;
  g.setColour(mark.boldColour);
  spacedText(g, mark.boldWord, bold, x, baseline, mark.spacing);
  g.setColour(mark.lightColour);
  spacedText(g, mark.lightWord, light,
             x + spacedWidth(mark.boldWord, bold, mark.spacing) + gap * scale, baseline,
             mark.spacing);
}

void drawFamilyLogo(juce::Graphics& g, int width, int height) {
  const float h = (float)height;
  juce::Path tent;
  tent.addTriangle(2, h - 4, h * 0.5f + 2, 4, h + 2, h - 4);
  g.setColour(kHouseGold);
  g.strokePath(tent, juce::PathStrokeType(2.2f, juce::PathStrokeType::mitered));
  drawWordMark(g, {"ZELT", "TOOLS", 0.56f, 0.12f, juce::Colours::white, juce::Colour(0xFFB8C4CC)},
               h + 8, (float)width - 1, h);
}

void drawEngineLogo(juce::Graphics& g, int width, int height) {
  const float h = (float)height;
  juce::Path hexagon;
  hexagon.addPolygon({h * 0.5f, h * 0.5f}, 6, h * 0.42f, juce::MathConstants<float>::pi / 6);
  g.setColour(juce::Colours::white);
  g.strokePath(hexagon, juce::PathStrokeType(1.6f));
  g.fillEllipse(h * 0.5f - 2.5f, h * 0.5f - 2.5f, 5, 5);
  drawWordMark(
      g,
      {"KELVOR", "PRO", 0.62f, 0.10f, juce::Colours::white, juce::Colours::white.withAlpha(0.75f)},
      h + 6, (float)width - 1, h);
}

// The two-dimensional slider's ball: a lit sphere, highlight at the upper left.
void drawBall(juce::Graphics& g, int width, int height) {
  const float w = (float)width, h = (float)height;
  juce::ColourGradient shade(juce::Colour(0xFFF4FBFF), w * 0.36f, h * 0.32f,
                             juce::Colour(0xFF163A5A), w * 0.95f, h * 0.95f, true);
  shade.addColour(0.45, juce::Colour(0xFF5FA8D0));
  g.setGradientFill(shade);
  g.fillEllipse(0.5f, 0.5f, w - 1, h - 1);
  g.setColour(juce::Colour(0xFF0B1A30).withAlpha(0.45f));
  g.drawEllipse(0.5f, 0.5f, w - 1, h - 1, 0.6f);
}

}  // namespace

const std::vector<Picture>& allPictures() {
  static const std::vector<Picture> pictures = {
      {"about.jpg", 530, 300, true, drawAboutBackground},
      {"logoVadoZelt.jpg", 80, 80, true, drawMakerLogo},
      {"Vortane.png", 135, 24, false, drawProductLogo},
      {"zelttoolsNew.png", 128, 27, false, drawFamilyLogo},
      {"kelvorprologowhite.png", 159, 24, false, drawEngineLogo},
      {"boulenormalnew.png", 16, 16, false, drawBall},
  };
  return pictures;
}

juce::Image render(const Picture& picture) {
  juce::Image image(picture.jpeg ? juce::Image::RGB : juce::Image::ARGB, picture.width,
                    picture.height, true);
  juce::Graphics g(image);
  picture.draw(g, picture.width, picture.height);
  return image;
}
