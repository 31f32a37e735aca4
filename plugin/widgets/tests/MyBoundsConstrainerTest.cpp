/*
 * Checks how proposed window sizes are limited and when proportions are kept. Each case sends a
 * rectangle through the constrainer and looks at what comes back; the components are never shown,
 * so no display is needed. Shift comes from the fake input state, and keepRatio has the same
 * effect without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GuiTestHarness.h"
#include "MyBoundsConstrainer.h"

namespace {

// A window with a fixed 100 x 50 margin around the view whose proportions are kept. The outer
// ratio is worked out at the proposed height, and JUCE may then change that height, so the view
// keeps its proportions to within a few percent.
class MyBoundsConstrainerTest : public ::testing::Test {
 protected:
  MyBoundsConstrainerTest() {
    window.setSize(600, 500);
    view.setSize(500, 450);
    constrainer.setSizeLimits(300, 250, 2000, 2000);
    constrainer.setRatioComponent(&view, &window);
  }
  // The rectangle is a copy that checkBounds() adjusts in place. The window itself is not resized,
  // so each proposal starts from 600 x 500.
  juce::Rectangle<int> propose(juce::Rectangle<int> proposed, bool bottom = true,
                               bool right = true) {
    constrainer.resizeStart();
    // The two false flags are the top and left edges; by default the drag is at the bottom right
    // corner.
    constrainer.checkBounds(proposed, window.getBounds(), {0, 0, 4000, 4000}, false, false, bottom,
                            right);
    return proposed;
  }

  guitest::FakeInputState input;
  juce::Component window, view;
  MyBoundsConstrainer constrainer;
};

TEST_F(MyBoundsConstrainerTest, ShiftResizeKeepsTheInnerViewsProportions) {
  input.setModifiers(juce::ModifierKeys::shiftModifier);
  struct Case {
    juce::Rectangle<int> proposed;
  };
  for (const auto& c : {Case{{0, 0, 900, 500}}, Case{{0, 0, 600, 800}}, Case{{0, 0, 1200, 1100}},
                        Case{{0, 0, 650, 520}}}) {
    const auto result = propose(c.proposed);
    // The margin comes off first: 600 x 500 outside is 500 x 450 inside, a ratio of about 1.11
    // instead of 1.2.
    const double innerRatio = (result.getWidth() - 100.0) / (result.getHeight() - 50.0);
    EXPECT_NEAR(innerRatio, 500.0 / 450.0, 0.04) << c.proposed.toString();
  }
}

TEST_F(MyBoundsConstrainerTest, SameComponentAsRatioAndMainKeepsItsOwnProportions) {
  input.setModifiers(juce::ModifierKeys::shiftModifier);
  // With one component in both roles there is no margin, so the ratio is the window's own 600 /
  // 500 and the tolerance can be tighter.
  constrainer.setRatioComponent(&window, &window);
  const auto result = propose({0, 0, 900, 520});
  EXPECT_NEAR((double)result.getWidth() / result.getHeight(), 6.0 / 5.0, 0.01);
}

TEST_F(MyBoundsConstrainerTest, ResizingIsFreeWithoutShiftOrAlongOneEdge) {
  EXPECT_EQ(propose({0, 0, 900, 520}), juce::Rectangle<int>(0, 0, 900, 520));
  input.setModifiers(juce::ModifierKeys::shiftModifier);
  // Only the right edge moves here, so the size stays as proposed although shift is held.
  EXPECT_EQ(propose({0, 0, 900, 500}, false, true), juce::Rectangle<int>(0, 0, 900, 500));
  input.setModifiers({});
  // Keeps the proportions with no key held.
  constrainer.keepRatio = true;
  const auto kept = propose({0, 0, 900, 520});
  EXPECT_NEAR((kept.getWidth() - 100.0) / (kept.getHeight() - 50.0), 500.0 / 450.0, 0.04);
}

TEST_F(MyBoundsConstrainerTest, LimitsHoldAndATooNarrowShiftResizeTakesTheMinimumWidth) {
  // Without shift each side is simply raised to its minimum.
  EXPECT_EQ(propose({0, 0, 100, 100}), juce::Rectangle<int>(0, 0, 300, 250));
  input.setModifiers(juce::ModifierKeys::shiftModifier);
  const auto narrow = propose({0, 0, 200, 700});
  // The previous height comes back with the minimum width before the ratio is applied.
  EXPECT_GE(narrow.getWidth(), 300);
  EXPECT_GE(narrow.getHeight(), 250);
  EXPECT_NEAR((narrow.getWidth() - 100.0) / (narrow.getHeight() - 50.0), 500.0 / 450.0, 0.04);
}

TEST_F(MyBoundsConstrainerTest, ZeroSizesAreIgnored) {
  input.setModifiers(juce::ModifierKeys::shiftModifier);
  // With the usual minimum of 250 a height of 0 would be raised before it could test the ratio
  // code.
  constrainer.setSizeLimits(0, 0, 2000, 2000);
  EXPECT_EQ(propose({0, 0, 400, 0}).getHeight(), 0);
  view.setSize(0, 0);
  const auto free = propose({0, 0, 640, 480});
  EXPECT_EQ(free.getWidth(), 640) << "an empty view gives no ratio to keep";
  // Dividing by the empty view's height would leave an infinity or NaN here.
  EXPECT_TRUE(std::isfinite(constrainer.ratio));
}

}  // namespace
