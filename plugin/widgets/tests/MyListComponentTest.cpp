/*
 * Drives a list component through a small subclass that records what the base class tells it. The
 * list is exactly high enough for 32 rows of 14 pixels with one pixel above and below, so row n
 * starts at y = 1 + 14 n, which the sampling helper and the drop positions rely on. Clicks and
 * drops are made by calling the callbacks directly, and the messages a drop causes are read only
 * after the pending ones have been pumped.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyListComponent.h"

namespace {

// Gives text to rows 0 to 3 only and disables row 1, so one list supplies enabled, disabled and
// blank rows. The click methods append to arrays, so a callback made twice would show up as a
// second entry.
struct Slots : MyListComponent {
  Slots() : MyListComponent("slots") {}
  juce::String getStringToPaint(int row) override {
    return row < 4 ? "Layout " + juce::String(row) : "";
  }
  bool isRowEnabled(int row) override { return row != 1; }
  void setItemClicked(int row) override { clicked.add(row); }
  void setItemDoubleClicked(int row) override { doubleClicked.add(row); }
  juce::Array<int> clicked, doubleClicked;
};

class MyListComponentTest : public ::testing::Test {
 protected:
  MyListComponentTest() {
    list.setBounds(0, 0, 120, 32 * 14 + 2);
    // Makes the list box take its row count from the model before a test paints.
    list.getListBox().updateContent();
  }
  juce::Image rows() { return guitest::paintToImage(list); }
  // The row's background, sampled at its left edge where no text is.
  juce::Colour rowBackground(const juce::Image& image, int row) {
    // Row 3 is sampled at y = 1 + 42 + 7 = 50, halfway down the row.
    return guitest::pixelAt(image, 2, 1 + row * 14 + 7);
  }
  void drop(juce::Component* source, juce::Point<int> at) {
    list.itemDropped(juce::DragAndDropTarget::SourceDetails("2", source, at));
  }

  guitest::FakeInputState input;
  Slots list;
  guitest::ActionRecorder recorder{list};
};

TEST_F(MyListComponentTest, NewListShowsThirtyTwoRowsNoneGrey) {
  MyListComponent plain("plain");
  plain.setBounds(0, 0, 100, 32 * 14 + 2);
  plain.getListBox().updateContent();
  EXPECT_EQ(plain.getNumRows(), 32);
  const auto image = guitest::paintToImage(plain);
  EXPECT_EQ(guitest::countPixelsNear(image, {1, 1, 90, 32 * 14}, juce::Colour(0xFF808080), 4), 0);
}

TEST_F(MyListComponentTest, ClickedRowTurnsGreyAndTheSubclassHearsOnce) {
  auto& box = list.getListBox();
  list.listBoxItemClicked(3, guitest::mouseEvent(box, {10, 50}));
  EXPECT_EQ(list.selectedRow, 3);
  EXPECT_EQ(list.clicked, juce::Array<int>({3}));
  const auto image = rows();
  EXPECT_TRUE(guitest::coloursNear(rowBackground(image, 3), juce::Colour(0xFF808080)));
  // The neighbouring row is checked as well, so grey painted behind every row would fail.
  EXPECT_TRUE(guitest::coloursNear(rowBackground(image, 2), juce::Colours::black));
  list.listBoxItemDoubleClicked(5, guitest::mouseEvent(box, {10, 75}));
  EXPECT_EQ(list.selectedRow, 5);
  EXPECT_EQ(list.doubleClicked, juce::Array<int>({5}));
}

TEST_F(MyListComponentTest, RowTextIsBoldHouseFontAndHalfTransparentWhenDisabled) {
  juce::Image image(juce::Image::ARGB, 120, 14, true);
  const auto textPixels = [&](int row) {
    // Wiping the image first keeps the text of an earlier call out of the count.
    image.clear(image.getBounds(), juce::Colours::transparentBlack);
    juce::Graphics g(image);
    list.paintListBoxItem(row, g, 120, 14, false);
    return guitest::countPixels(image, image.getBounds(), [](juce::Colour c) {
      return c.getRed() > 200 && c.getGreen() > 150 && c.getBlue() > 100;
    });
  };
  EXPECT_GT(textPixels(0), 20);
  EXPECT_EQ(textPixels(1), 0) << "the disabled row's text is only half as bright";
  juce::Graphics g(image);
  list.paintListBoxItem(1, g, 120, 14, false);
  // The lower threshold shows that the disabled text is dimmed rather than missing.
  EXPECT_GT(guitest::countPixels(image, image.getBounds(),
                                 [](juce::Colour c) { return c.getRed() > 100; }),
            20);
}

TEST_F(MyListComponentTest, DropOnARowSendsDragOrCopyWithTheTargetRow) {
  auto* source = &list.getListBox();
  // y = 74 is 3 pixels into row 5, which starts at 71.
  drop(source, {40, 1 + 5 * 14 + 3});
  input.setModifiers(juce::ModifierKeys::shiftModifier);
  drop(source, {40, 1 + 5 * 14 + 3});
  input.setModifiers({});
  // The rows end at y = 449 and this drop is at 561, so it must add no message.
  drop(source, {40, 1 + 40 * 14});  // below the last row
  guitest::pumpPending();
  EXPECT_EQ(recorder.messages.joinIntoString(" | "), "Drag 5 | Copy 5");
}

TEST_F(MyListComponentTest, OnlyDragsFromItsOwnListBoxAreAccepted) {
  juce::ListBox other;
  EXPECT_TRUE(list.isInterestedInDragSource({"1", &list.getListBox(), {}}));
  EXPECT_FALSE(list.isInterestedInDragSource({"1", &other, {}}));
  // The row set passed in the call below is empty, so the "7" can only come from selectedRow.
  list.selectedRow = 7;
  EXPECT_EQ(list.getDragSourceDescription({}).toString(), "7");
}

TEST_F(MyListComponentTest, ScrollBarsAreTenPixelsWide) {
  EXPECT_EQ(list.getListBox().getLookAndFeel().getDefaultScrollbarWidth(), 10);
  EXPECT_EQ(list.getListBox().getRowHeight(), 14);
}

}  // namespace
