/*
 * Paints a meter off screen and counts pixels by colour to pin down how a level and a peak are
 * shown. The picture is one flat green, so a green pixel means the picture shows through and a
 * black one means the mask covers it. The parameterised tests take each shape through the same
 * steps: picture first, then bounds, then values, because the picture is fitted to the meter when
 * the meter is resized. The plain tests cover repaint counts, the opposite order of picture and
 * bounds, and the keyboard.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyJuceVuMeter.h"
#include "RepaintCounter.h"

namespace {

const juce::Colour kLit{0xFF20E040};

juce::Image litPicture(int width, int height) {
  juce::Image picture(juce::Image::ARGB, width, height, true);
  picture.clear(picture.getBounds(), kLit);
  return picture;
}

// The green channel of kLit is 224 against 0 for black, so a tolerance of 12 cannot count one
// pixel as both lit and masked.
bool isLit(juce::Colour c) { return guitest::coloursNear(c, kLit, 12); }
bool isBlack(juce::Colour c) { return guitest::coloursNear(c, juce::Colours::black, 12); }
// The bounds are loose, so a red line blended with what lies under it still counts. The picture
// itself cannot pass: its red is 32, its green 224 and its blue 64, which fails all three tests.
bool isReddish(juce::Colour c) {
  return c.getRed() > 100 && c.getGreen() < 140 && c.getBlue() < 60;
}

struct MeterCase {
  int width, height;
  bool vertical;
  // The part the picture stays visible in at level 0.25.
  juce::Rectangle<int> litArea;
};

class MyJuceVuMeterTest : public ::testing::TestWithParam<MeterCase> {
 protected:
  MyJuceVuMeter meter{"meter"};
};

TEST_P(MyJuceVuMeterTest, LevelQuarterLeavesTheQuarterNearestTheOriginLitAndMasksEveryOtherPixel) {
  const auto c = GetParam();
  meter.setImage(litPicture(10, 10));
  meter.setBounds(0, 0, c.width, c.height);
  EXPECT_EQ(meter.isVertical(), c.vertical);
  // The negative peak keeps the red line away, so each pixel is either lit or black. For the 20 x
  // 100 meter that makes 20 * 25 = 500 lit and 1500 black.
  meter.setValues(0.25f, -1.0f);
  const auto image = guitest::paintToImage(meter);
  const auto whole = image.getBounds();
  EXPECT_EQ(guitest::countPixels(image, c.litArea, isLit),
            c.litArea.getWidth() * c.litArea.getHeight());
  // The mask reaches the last column and the last row: no lit pixel outside the lit part.
  const int masked =
      whole.getWidth() * whole.getHeight() - c.litArea.getWidth() * c.litArea.getHeight();
  EXPECT_EQ(guitest::countPixels(image, whole, isBlack), masked);
}

TEST_P(MyJuceVuMeterTest, LevelZeroMasksTheWholeMeterAndLevelOneNone) {
  const auto c = GetParam();
  meter.setImage(litPicture(10, 10));
  meter.setBounds(0, 0, c.width, c.height);
  // Both counts must equal the full area, so a mask that is one row or column off at either
  // extreme fails.
  const int all = c.width * c.height;
  meter.setValues(0.0f, -1.0f);
  EXPECT_EQ(guitest::countPixels(guitest::paintToImage(meter), meter.getLocalBounds(), isBlack),
            all);
  meter.setValues(1.0f, -1.0f);
  EXPECT_EQ(guitest::countPixels(guitest::paintToImage(meter), meter.getLocalBounds(), isLit), all);
}

TEST_P(MyJuceVuMeterTest, PeakZeroDrawsTheRedLineAtTheStartEdgeAndNegativePeakNone) {
  const auto c = GetParam();
  meter.setImage(litPicture(10, 10));
  meter.setBounds(0, 0, c.width, c.height);
  // The start edge: the bottom row of a vertical meter, the left column of a horizontal one.
  const auto edge = c.vertical ? juce::Rectangle<int>(0, c.height - 1, c.width, 1)
                               : juce::Rectangle<int>(0, 0, 1, c.height);
  const int edgePixels = edge.getWidth() * edge.getHeight();
  // Level 1 takes the mask away, which leaves the peak line as the only thing drawn over the
  // green.
  meter.setValues(1.0f, -1.0f);
  EXPECT_EQ(guitest::countPixels(guitest::paintToImage(meter), meter.getLocalBounds(), isReddish),
            0);
  meter.setValues(1.0f, 0.0f);
  EXPECT_EQ(guitest::countPixels(guitest::paintToImage(meter), edge, isReddish), edgePixels);
  meter.setValues(1.0f, 0.5f);
  // The band is two pixels thick because the middle of an even length falls between two pixels: a
  // height of 100 gives rows 49 and 50.
  const auto middle = c.vertical ? juce::Rectangle<int>(0, c.height / 2 - 1, c.width, 2)
                                 : juce::Rectangle<int>(c.width / 2 - 1, 0, 2, c.height);
  const auto image = guitest::paintToImage(meter);
  EXPECT_GE(guitest::countPixels(image, middle, isReddish), edgePixels);
  EXPECT_EQ(guitest::countPixels(image, edge, isReddish), 0);
}

// Each measured length divides by four, so the expected quarter is a whole number of pixels: a
// height of 12 gives 3 rows, starting at y = 9.
INSTANTIATE_TEST_SUITE_P(Shapes, MyJuceVuMeterTest,
                         ::testing::Values(MeterCase{20, 100, true, {0, 75, 20, 25}},
                                           MeterCase{100, 20, false, {0, 0, 25, 20}},
                                           MeterCase{8, 12, true, {0, 9, 8, 3}},
                                           // A square meter is horizontal.
                                           MeterCase{12, 12, false, {0, 0, 3, 12}}));

TEST(MyJuceVuMeter, UnchangedValuesDoNotRepaint) {
  MyJuceVuMeter meter("meter");
  meter.setBounds(0, 0, 20, 100);
  // Attached after setBounds, so a repaint caused by the resize is not counted.
  RepaintCounter counter(meter);
  meter.setValues(0.0f, -1.0f);
  EXPECT_EQ(counter.repaints(), 0) << "the values after construction";
  meter.setValues(0.5f, 0.7f);
  EXPECT_EQ(counter.repaints(), 1);
  meter.setValues(0.5f, 0.7f);
  EXPECT_EQ(counter.repaints(), 1);
  // A new peak with the same level is enough for a repaint.
  meter.setValues(0.5f, 0.8f);
  EXPECT_EQ(counter.repaints(), 2);
}

TEST(MyJuceVuMeter, PictureSetAfterTheBoundsShowsAtItsOwnSizeUntilTheNextResize) {
  MyJuceVuMeter meter("meter");
  meter.setBounds(0, 0, 40, 40);
  meter.setImage(litPicture(10, 10));
  meter.setValues(1.0f, -1.0f);
  auto image = guitest::paintToImage(meter);
  EXPECT_EQ(guitest::countPixels(image, meter.getLocalBounds(), isLit), 100);
  EXPECT_TRUE(isLit(guitest::pixelAt(image, 9, 9)));
  EXPECT_FALSE(isLit(guitest::pixelAt(image, 10, 10)));
  // The size has to differ, if only by one pixel, because JUCE does not call resized() when the
  // bounds stay the same.
  meter.setBounds(0, 0, 40, 41);
  image = guitest::paintToImage(meter);
  EXPECT_EQ(guitest::countPixels(image, meter.getLocalBounds(), isLit), 40 * 41);
}

TEST(MyJuceVuMeter, TakesNoKeyboardFocusAndPassesKeysOn) {
  MyJuceVuMeter meter("meter");
  EXPECT_FALSE(meter.getWantsKeyboardFocus());
  // Returning false tells JUCE that the key was not used, so it is offered to the parent
  // component.
  EXPECT_FALSE(meter.keyPressed(juce::KeyPress('a')));
}

}  // namespace
