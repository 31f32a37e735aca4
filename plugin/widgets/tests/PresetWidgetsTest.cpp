/*
 * Checks two preset widgets: a block of 16 cells with a status line and a progress bar, and a row
 * of 8 cells whose choice is stepped by dragging. Mouse positions are taken from getArea, so the
 * layout tests support the others. The block acts when the button is released and keeps the last
 * cell and action for its listeners to read, while the row acts during the drag. Both announce
 * changes through asynchronous messages that are merged while pending, so counts are read after
 * pumping.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyJucePresets.h"
#include "MyJuceSuperPreset.h"

namespace {

bool isRed(juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }

// A 200 x 180 block: rows 20 pixels high, cells 96 x 18, the right column at x = 103, the
// status line at y = 161 and the progress bar at x = 100 from y = 159 up over 157 pixels.
class MyJucePresetsTest : public ::testing::Test {
 protected:
  MyJucePresetsTest() { presets.setBounds(0, 0, 200, 180); }
  juce::Point<float> centreOf(int cell) const { return presets.getArea(cell).getCentre(); }
  // Returns the number of change messages since the previous call and sets the counter back to
  // zero.
  int delivered() {
    guitest::pumpPending();
    return std::exchange(changes.count, 0);
  }
  guitest::FakeInputState input;
  MyJucePresets presets{"presets"};
  guitest::ChangeCounter changes{presets};
};

TEST_F(MyJucePresetsTest, CellsFillTwoColumnsOfEightAboveTheStatusLine) {
  // Cells are numbered down the left column and then down the right one: cell 7 is at y = 7 * 20 +
  // 1 = 141 and cell 8 is back at the top.
  EXPECT_EQ(presets.getArea(0), juce::Rectangle<float>(1, 1, 96, 18));
  EXPECT_EQ(presets.getArea(7), juce::Rectangle<float>(1, 141, 96, 18));
  EXPECT_EQ(presets.getArea(8), juce::Rectangle<float>(103, 1, 96, 18));
  EXPECT_EQ(presets.getArea(15), juce::Rectangle<float>(103, 141, 96, 18));
  EXPECT_EQ(presets.getArea(MyJucePresets::statusLine), juce::Rectangle<float>(0, 161, 200, 20));
  EXPECT_EQ(presets.getTooltip(), "16 presets for storage and interpolation");
  EXPECT_FALSE(presets.getWantsKeyboardFocus());
  EXPECT_FALSE(presets.keyPressed(juce::KeyPress('a')));
}

TEST_F(MyJucePresetsTest, ReleaseOnACellReportsTheActionTheModifiersChose) {
  struct Case {
    juce::ModifierKeys keys;
    int cell;
    const char* status;
    int state, action;
  };
  // No modifier gives action 0, ctrl 1, alt 2 and shift 3, and ctrl wins when alt is held as well.
  // The status text counts presets from 1, so cell 2 reads "Load 3"; shift reads "Load" too and
  // differs only in its action and state. The state is what the cell holds after the release.
  const Case cases[] = {
      {{}, 2, "Load 3", 0, 0},
      {juce::ModifierKeys::ctrlModifier, 4, "Save 5", 1, 1},
      {juce::ModifierKeys::altModifier, 9, "Reset 10", 0, 2},
      {juce::ModifierKeys::shiftModifier, 15, "Load 16", 3, 3},
      {juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0, "Save 1", 1, 1},
  };
  int states[MyJucePresets::numCells];
  // 2 is not among the expected end states, so each case proves that the release itself wrote the
  // state.
  std::fill(std::begin(states), std::end(states), 2);
  for (const auto& c : cases) {
    presets.setStates(states);
    guitest::MouseDriver mouse(presets, &input);
    mouse.setKeys(c.keys);
    mouse.press(centreOf(c.cell));
    EXPECT_EQ(presets.getPressedCell(), c.cell);
    EXPECT_TRUE(presets.isCellHighlighted(c.cell));
    EXPECT_EQ(delivered(), 0) << "nothing is told on the press";
    mouse.release(centreOf(c.cell));
    EXPECT_EQ(delivered(), 1);
    EXPECT_EQ(presets.getStatusText(), c.status);
    EXPECT_EQ(presets.getState(c.cell), c.state);
    EXPECT_EQ(presets.getLastCell(), c.cell);
    EXPECT_EQ(presets.getLastAction(), c.action);
    EXPECT_EQ(presets.getPressedCell(), -1);
    EXPECT_FALSE(presets.isCellHighlighted(c.cell));
  }
}

TEST_F(MyJucePresetsTest, PressOnTheStatusLineReportsActionFourAndKeepsTheLastCell) {
  guitest::MouseDriver mouse(presets, &input);
  mouse.click(centreOf(6));
  // Reading the count here also resets it, so the next check covers the status line click alone.
  ASSERT_EQ(delivered(), 1);
  mouse.click(presets.getArea(MyJucePresets::statusLine).getCentre());
  EXPECT_EQ(delivered(), 1);
  EXPECT_EQ(presets.getLastAction(), 4);
  // The status line is no preset, so the cell and the text of the earlier click on cell 6 have to
  // stay.
  EXPECT_EQ(presets.getLastCell(), 6);
  EXPECT_EQ(presets.getStatusText(), "Load 7");
}

TEST_F(MyJucePresetsTest, DragCarriesThePressToAnotherCellOrCancelsItOutside) {
  guitest::MouseDriver mouse(presets, &input);
  mouse.press(centreOf(0));
  mouse.drag(centreOf(9));
  EXPECT_FALSE(presets.isCellHighlighted(0));
  EXPECT_TRUE(presets.isCellHighlighted(9));
  // The cell under the pointer at the release is reported, not the one that was pressed.
  mouse.release(centreOf(9));
  EXPECT_EQ(delivered(), 1);
  EXPECT_EQ(presets.getLastCell(), 9);

  mouse.press(centreOf(3));
  // x = 250 is outside the 200-pixel width. Leaving the cells drops the press, so the release has
  // nothing to report and cell 9 remains the last one.
  mouse.drag({250, 20});
  EXPECT_EQ(presets.getPressedCell(), -1);
  EXPECT_FALSE(presets.isCellHighlighted(3));
  mouse.release({250, 20});
  EXPECT_EQ(delivered(), 0);
  EXPECT_EQ(presets.getLastCell(), 9);
}

TEST_F(MyJucePresetsTest, HoverHighlightsTheCellUnderThePointerUntilItLeaves) {
  presets.mouseMove(guitest::mouseEvent(presets, centreOf(5)));
  EXPECT_TRUE(presets.isCellHighlighted(5));
  presets.mouseMove(guitest::mouseEvent(presets, centreOf(12)));
  EXPECT_FALSE(presets.isCellHighlighted(5));
  EXPECT_TRUE(presets.isCellHighlighted(12));
  presets.mouseExit(guitest::mouseEvent(presets, {250, 20}));
  EXPECT_FALSE(presets.isCellHighlighted(12));
  // Hovering sets only the highlight and must not count as a press.
  EXPECT_EQ(presets.getPressedCell(), -1);
}

TEST_F(MyJucePresetsTest, StatusTextShowsTheLoadPositionOnlyWithinTheRange) {
  struct Case {
    float v;
    bool show;
    const char* text;
  };
  // The order matters, as the cases share one widget and a rejected call keeps the old text. 1.2
  // is out of range and 0.5 comes with show off, so both leave "Load 16"; -0.1 likewise leaves
  // "Load 1".
  const Case cases[] = {{1.0f, true, "Load 16"}, {1.2f, true, "Load 16"}, {0.5f, false, "Load 16"},
                        {0.0f, true, "Load 1"},  {-0.1f, true, "Load 1"}, {0.5f, true, "Load 8"}};
  EXPECT_EQ(presets.getStatusText(), "     ");
  for (const auto& c : cases) {
    presets.setText(c.v, c.show);
    EXPECT_EQ(presets.getStatusText(), c.text) << c.v;
  }
}

TEST_F(MyJucePresetsTest, ProgressBarIsRedFromTheBottomUpToTheValueButNotAtExactlyOne) {
  struct Case {
    float value;
    int redRows;
  };
  // The bar runs from y = 159 up to y = 2; a value v lights about 157 v rows.
  for (const auto& c : {Case{0.0f, 0}, Case{0.5f, 78}, Case{0.999f, 156}, Case{1.0f, 0}}) {
    presets.SetValue(c.value);
    const auto image = guitest::paintToImage(presets);
    // The bar covers the two pixel columns 99 and 100, so halving the count gives rows. The height
    // of 161 stops at the status line.
    const auto column = juce::Rectangle<int>(99, 0, 2, 161);
    const int rows = guitest::countPixels(image, column, isRed) / 2;
    // Two rows of slack allow for partly covered pixels at the ends of the bar. The last case
    // matters most: 0.999 fills almost all of it, while 1 must draw none.
    EXPECT_NEAR(rows, c.redRows, 2) << c.value;
  }
}

TEST_F(MyJucePresetsTest, CellsAreFilledByTheirStateAndHighlight) {
  // The entries not listed are zero, so cell 5 has the same state as cell 1 and its lighter fill
  // comes from the hover alone.
  int states[MyJucePresets::numCells] = {1, 0, 2, 3, 7};
  presets.setStates(states);
  presets.mouseMove(guitest::mouseEvent(presets, centreOf(5)));
  const auto image = guitest::paintToImage(presets);
  // A pixel left of the centred number.
  const auto fillOf = [&](int cell) {
    const auto area = presets.getArea(cell);
    return guitest::pixelAt(image, (int)area.getX() + 6, (int)area.getCentreY());
  };
  EXPECT_TRUE(guitest::coloursNear(fillOf(0), juce::Colours::darkgrey));
  for (int cell : {1, 2, 3}) EXPECT_TRUE(guitest::coloursNear(fillOf(cell), juce::Colours::grey));
  EXPECT_EQ(fillOf(4).getAlpha(), 0) << "an unknown state draws no fill";
  EXPECT_TRUE(guitest::coloursNear(fillOf(5), juce::Colours::lightgrey));
}

TEST_F(MyJucePresetsTest, HighlightFramesTheWholeWidget) {
  presets.SetControlHighliteInfo(true, 1);
  short on = 0, index = 0;
  presets.GetControlHighliteInfo(on, index);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(index, 1);
  const auto image = guitest::paintToImage(presets);
  const juce::Colour blue(0xFF6495ED);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 0, 90), blue));
  // The left edge and the bottom right corner lie outside the cells, which shows that the frame
  // follows the widget's bounds.
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 199, 179), blue));
}

// A 200 x 20 row: cells 20 pixels wide at x = 0, 25, 51, 77, 102, 128, 154, 180.
class MyJuceSuperPresetTest : public ::testing::Test {
 protected:
  MyJuceSuperPresetTest() { row.setBounds(0, 0, 200, 20); }
  guitest::FakeInputState input;
  MyJuceSuperPreset row{"super"};
  guitest::ChangeCounter changes{row};
};

TEST_F(MyJuceSuperPresetTest, CellsSpreadFromEdgeToEdgeAndStartAtPresetsOneToEight) {
  // Eight cells of 20 leave 180 pixels for 7 steps of about 25.71, and the positions are cut down
  // to whole pixels: 3 steps are 77.14 and give 77, 4 steps are 102.86 and give 102.
  const float xs[] = {0, 25, 51, 77, 102, 128, 154, 180};
  for (int cell = 0; cell < 8; ++cell) {
    EXPECT_EQ(row.getArea(cell), juce::Rectangle<float>(xs[cell], 0, 20, 20)) << cell;
    EXPECT_EQ(row.GetState(cell), cell);
  }
  row.setBounds(0, 0, 100, 10);
  // The last cell still ends at the right edge: 100 - 16 = 84.
  EXPECT_EQ(row.getArea(7), juce::Rectangle<float>(84, 0, 16, 10)) << "at least 16 wide";
  EXPECT_EQ(row.getTooltip(), "presets selection for interpolation");
}

TEST_F(MyJuceSuperPresetTest, DraggingStepsTheChoiceWithinItsLimits) {
  struct Case {
    int cell, start, dy, end;
  };
  // Five pixels down lower the choice by one and five up raise it, so -15 takes preset index 3 to
  // 6. Indexes run from 0 to 15, and -1 means off, which the first and last cells may not reach.
  const Case cases[] = {
      {0, 0, 5, 0},                    // the first cell stops at preset 1
      {7, 0, 15, 0},                   // so does the last
      {1, 0, 5, -1},                   // the others go on to "off"
      {1, -1, 10, -1},                 // and no further
      {2, 15, -10, 15},                // preset 16 is the highest
      {3, 3, -15, 6},   {4, 4, 4, 4},  // 4 pixels are not a step
  };
  for (const auto& c : cases) {
    row.SetState(c.cell, c.start);
    // The counter belongs to the fixture and would otherwise carry over from the previous case.
    changes.count = 0;
    guitest::MouseDriver mouse(row, &input);
    const auto start = row.getArea(c.cell).getCentre();
    mouse.press(start);
    EXPECT_EQ(row.getPressedCell(), c.cell);
    const int step = c.dy < 0 ? -5 : 5;
    int drags = 0;
    // Moves in drags of 5 pixels: -15 becomes -5, -10 and -15. A distance below 5 is one drag: 4
    // is sent once, then 9 ends the loop.
    for (int moved = std::abs(c.dy) < 5 ? c.dy : step; std::abs(moved) <= std::abs(c.dy);
         moved += step, ++drags)
      mouse.drag(start.translated(0, (float)moved));
    mouse.release(start.translated(0, (float)c.dy));
    EXPECT_EQ(row.GetState(c.cell), c.end) << c.cell << " from " << c.start << " by " << c.dy;
    EXPECT_EQ(row.getPressedCell(), -1);
    guitest::pumpPending();
    // A drag is announced even if the choice did not move, as in the 4-pixel case and at the
    // limits.
    EXPECT_EQ(changes.count, drags > 0 ? 1 : 0) << "every drag tells, coalesced into one";
  }
}

TEST_F(MyJuceSuperPresetTest, CellsOutsideTheRowAreIgnored) {
  row.SetState(8, 3);
  row.SetState(-1, 3);
  row.SetState(100000, 3);
  for (int cell = 0; cell < 8; ++cell) EXPECT_EQ(row.GetState(cell), cell);
  // An invalid cell reads as -1, the same value as a cell that is off.
  EXPECT_EQ(row.GetState(8), -1);
  EXPECT_EQ(row.GetState(-1), -1);
}

TEST_F(MyJuceSuperPresetTest, PressedCellIsDrawnDarkAndOthersGrey) {
  guitest::MouseDriver mouse(row, &input);
  mouse.press(row.getArea(2).getCentre());
  // Painted while the button is still held, since the dark fill belongs to the pressed cell. Cell
  // 2 starts at x = 51 and cell 1 at 25, while x = 22 is in the gap after cell 0, which ends at
  // 20.
  const auto image = guitest::paintToImage(row);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 52, 10), juce::Colours::darkgrey));
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 26, 10), juce::Colours::grey));
  EXPECT_EQ(guitest::pixelAt(image, 22, 10).getAlpha(), 0) << "between the cells";
  mouse.release(row.getArea(2).getCentre());
}

}  // namespace
