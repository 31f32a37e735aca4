/*
 * Checks the shared font holder: the face it picks, its styles and widths, and how long it keeps
 * the typeface. Calls to initFont() and releaseFont() are counted on one holder that all the cases
 * share, so each case has to balance its own.
 */
#include <gtest/gtest.h>

#include "MyArialFont.h"

namespace {

// Each test leaves the count where it found it, so the shared holder starts empty.
class MyArialFontTest : public ::testing::Test {
 protected:
  MyArialFont& font = MyArialFont::sShared;
};

TEST_F(MyArialFontTest, HouseFaceIsLiberationSansOnThisPlatform) {
  EXPECT_EQ(MyArialFont::familyName(), "Liberation Sans");
  // Asked for without initFont(), so a font must come back even at a count of zero.
  const auto plain = font.getArialFont(11.0f, false);
  // Asks the resolved typeface, because a font can carry a family name that the system replaced
  // with another face.
  EXPECT_EQ(plain.getTypefacePtr()->getName(), "Liberation Sans");
}

TEST_F(MyArialFontTest, BoldIsARealBoldFaceAtTheAskedHeight) {
  font.initFont();
  const auto bold = font.getArialFont(11.0f, true);
  EXPECT_EQ(bold.getTypefacePtr()->getStyle(), "Bold");
  EXPECT_FLOAT_EQ(bold.getHeight(), 11.0f);
  const auto plain = font.getArialFont(11.0f, false);
  EXPECT_EQ(plain.getTypefacePtr()->getStyle(), "Regular");
  // The greater width shows that the glyphs differ, not just the style name.
  EXPECT_GT(bold.getStringWidthFloat("Vortane"), plain.getStringWidthFloat("Vortane"));
  font.releaseFont();
}

TEST_F(MyArialFontTest, SecondBoolHasNoEffect) {
  font.initFont();
  EXPECT_EQ(font.getArialFont(11.0f, true, false), font.getArialFont(11.0f, true, true));
  font.releaseFont();
}

TEST_F(MyArialFontTest, TypefaceLivesFromFirstUserToLastAndIsMadeAfreshAfterwards) {
  EXPECT_FALSE(font.hasSharedTypeface());
  font.initFont();
  // This reference keeps the typeface itself alive, so the checks below ask the holder whether it
  // still has one.
  const auto first = font.getArialFont(12.0f, false).getTypefacePtr();
  font.initFont();
  EXPECT_EQ(MyArialFont::initCount, 2);
  // Takes the count from 2 to 1, so the holder must keep the same typeface.
  font.releaseFont();
  EXPECT_TRUE(font.hasSharedTypeface());
  EXPECT_EQ(font.getArialFont(12.0f, false).getTypefacePtr(), first);
  font.releaseFont();
  EXPECT_FALSE(font.hasSharedTypeface());

  font.initFont();
  EXPECT_TRUE(font.hasSharedTypeface());
  const auto fresh = font.getArialFont(12.0f, false);
  EXPECT_EQ(fresh.getTypefacePtr()->getName(), "Liberation Sans");
  EXPECT_GT(fresh.getStringWidthFloat("abc"), 0.0f);
  font.releaseFont();
}

TEST_F(MyArialFontTest, WidthsMatchArialMetrics) {
  // Arial's advances for "Arial" add up to 4097 of its 2048-unit em, and JUCE's height is
  // ascender + descender, 1854 + 434 units: a metric-compatible face gives the same width.
  const float arialWidth = 4097.0f / (1854.0f + 434.0f) * 100.0f;
  // The expected width is about 179.07, matched to within half a pixel.
  EXPECT_NEAR(font.getArialFont(100.0f, false).getStringWidthFloat("Arial"), arialWidth, 0.5f);
}

TEST_F(MyArialFontTest, ExtraReleaseNeverDrivesTheCountNegative) {
  // Starts from a count of 0. If it dropped to -1, the initFont() below would only bring it back
  // to 0.
  font.releaseFont();
  EXPECT_EQ(MyArialFont::initCount, 0);
  font.initFont();
  EXPECT_TRUE(font.hasSharedTypeface());
  font.releaseFont();
  EXPECT_FALSE(font.hasSharedTypeface());
}

}  // namespace
