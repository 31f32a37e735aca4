/*
 * Fills a drop-down with items and checks its selection, the menu it builds and the messages it
 * sends. A selection goes in as a 0 to 1 value, an index or a text; menu ids are the index plus
 * one, since 0 stands for a dismissed menu. No menu is opened: buildMenu() is read entry by entry
 * and menuItemChosen() is called directly. Changes arrive through the message queue, so counts are
 * read after pumping.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyJucePopup.h"

namespace {

juce::StringArray numbered(int count) {
  juce::StringArray items;
  for (int i = 0; i < count; ++i) items.add("Item " + juce::String(i));
  return items;
}

struct MenuEntry {
  int id;
  juce::String text;
  bool enabled, ticked, separator, hasImage;
};

// Copies the fields out, so the result stays usable after the menu, a temporary in the caller, is
// gone. Submenus are not entered.
std::vector<MenuEntry> entriesOf(const juce::PopupMenu& menu) {
  std::vector<MenuEntry> entries;
  for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
    const auto& item = it.getItem();
    entries.push_back({item.itemID, item.text, item.isEnabled, item.isTicked, item.isSeparator,
                       item.image != nullptr});
  }
  return entries;
}

class MyJucePopupTest : public ::testing::Test {
 protected:
  MyJucePopupTest() { popup.setBounds(0, 0, 120, 16); }
  guitest::FakeInputState input;
  MyJucePopup popup{"layouts", ""};
};

TEST_F(MyJucePopupTest, NormalisedAndIndexValuesRoundTheWayOwnersExpect) {
  const auto items = numbered(32);
  popup.init(&items);
  // 0.5 * 31 = 15.5 rounds up to index 16, so reading back gives 16/31, about 0.516, and not the
  // 0.5 that was set.
  popup.setValue(0.5f, false);
  EXPECT_EQ(popup.getCurrentIndex(), 16);
  EXPECT_FLOAT_EQ(popup.getValue(false), 16.0f / 31.0f);
  EXPECT_EQ(popup.getText(), "Item 16");
  // With true the number is an index and its fraction is cut off: 2.9 selects 2, not 3.
  popup.setValue(2.9f, true);
  EXPECT_EQ(popup.getCurrentIndex(), 2);
  EXPECT_FLOAT_EQ(popup.getValue(true), 2.0f);
  popup.setValue(juce::String("Item 7"));
  EXPECT_EQ(popup.getCurrentIndex(), 7);
  popup.setValue(juce::String("item 9"));
  EXPECT_EQ(popup.getCurrentIndex(), 7) << "texts match case-sensitively";
}

TEST_F(MyJucePopupTest, NormalisedValueOfFewerThanTwoItemsIsZero) {
  EXPECT_EQ(popup.getValue(false), 0.0f);
  popup.addItemText("only");
  // The value is the index over the count less one, which would be a division by zero for a single
  // item.
  EXPECT_EQ(popup.getValue(false), 0.0f);
}

TEST_F(MyJucePopupTest, IndexOutsideTheItemsShowsNothing) {
  const auto items = numbered(3);
  popup.init(&items);
  popup.setValue(5.0f, true);
  EXPECT_EQ(popup.getCurrentText(), "");
  EXPECT_EQ(popup.getText(), "");
}

TEST_F(MyJucePopupTest, MenuHasOneEntryPerItemWithIdsFlagsTicksAndSeparators) {
  popup.addItemText("Stereo");
  popup.addItemText("");
  juce::Image icon(juce::Image::ARGB, 8, 8, true);
  popup.addItem("5.1", icon);
  popup.addItemText("7.1");
  // Flags are set after the last add, since adding an item enables all of them again. Index 9 does
  // not exist, and setting it leaves the four entries as they are.
  popup.setActive(3, false);
  popup.setActive(9, false);
  popup.setValue(2.0f, true);
  const auto entries = entriesOf(popup.buildMenu());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].id, 1);
  EXPECT_TRUE(entries[0].enabled);
  // Pictures are kept in the order of the addItem calls alone: the first picture is item 0's.
  EXPECT_TRUE(entries[0].hasImage);
  EXPECT_FALSE(entries[0].ticked);
  EXPECT_TRUE(entries[1].separator);
  EXPECT_EQ(entries[2].id, 3);
  EXPECT_TRUE(entries[2].ticked);
  EXPECT_FALSE(entries[2].hasImage);
  EXPECT_EQ(entries[3].text, "7.1");
  EXPECT_FALSE(entries[3].enabled);
}

TEST_F(MyJucePopupTest, EnabledFlagsFollowTheItemOperations) {
  const auto items = numbered(4);
  popup.init(&items);
  popup.setActive(juce::Array<bool>{true, false});
  EXPECT_TRUE(popup.isItemEnabled(0));
  EXPECT_FALSE(popup.isItemEnabled(1));
  EXPECT_FALSE(popup.isItemEnabled(2)) << "beyond a short array items are disabled";
  EXPECT_FALSE(popup.isItemEnabled(3));
  popup.addItemText("more");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(popup.isItemEnabled(i)) << "adding re-enables " << i;
  // The text goes in as a new item at index 0 and the rest move up: five items become six, and the
  // last one, now at index 5, lies beyond the five flags.
  popup.setItemText(0, "first");
  EXPECT_EQ(popup.size(), 6);
  EXPECT_EQ(popup.getCurrentText(), "first");
  EXPECT_FALSE(popup.isItemEnabled(5)) << "an inserted item has no flag of its own";
  popup.clear();
  EXPECT_EQ(popup.size(), 0);
}

TEST_F(MyJucePopupTest, ChoosingAnEntrySendsOneChangeEvenForTheCurrentItem) {
  const auto items = numbered(3);
  popup.init(&items);
  guitest::ChangeCounter counter(popup);
  popup.menuItemChosen(0);
  guitest::pumpPending();
  EXPECT_EQ(counter.count, 0) << "a dismissed menu changes nothing";
  popup.menuItemChosen(3);
  guitest::pumpUntil([&] { return counter.count == 1; });
  EXPECT_EQ(popup.getCurrentIndex(), 2);
  EXPECT_EQ(popup.getText(), "Item 2");
  // Id 3 is index 2, already current by now; the choice is reported all the same.
  popup.menuItemChosen(3);
  guitest::pumpUntil([&] { return counter.count == 2; });
  EXPECT_EQ(counter.count, 2);
}

TEST_F(MyJucePopupTest, PressOnADisabledDropDownSendsOneChangeAndOpensNoMenu) {
  const auto items = numbered(3);
  popup.init(&items);
  popup.setEnabled(false);
  guitest::ChangeCounter counter(popup);
  // An open menu is a desktop window of its own, so an unchanged count shows that none appeared.
  const int windows = juce::Desktop::getInstance().getNumComponents();
  guitest::MouseDriver(popup, &input).press({10, 8});
  guitest::pumpUntil([&] { return counter.count > 0; });
  // Pumping on after the first message gives a second one, or a late menu, time to appear.
  guitest::pumpMessages(20);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windows) << "no menu window";
}

TEST_F(MyJucePopupTest, SettingTheValueFromCodeSendsNoMessage) {
  const auto items = numbered(3);
  popup.init(&items);
  guitest::ChangeCounter counter(popup);
  popup.setValue(1.0f, true);
  popup.setValue(juce::String("Item 0"));
  guitest::pumpPending();
  EXPECT_EQ(counter.count, 0);
}

TEST_F(MyJucePopupTest, AnItemWithAPictureIsPaintedAsAMenuEntry) {
  juce::Image icon(juce::Image::ARGB, 12, 12, true);
  icon.clear(icon.getBounds(), juce::Colours::cyan);
  popup.addItem("with picture", icon);
  popup.setValue(0.0f, true);
  const auto image = guitest::paintToImage(popup);
  EXPECT_GT(guitest::countPixelsNear(image, image.getBounds(), juce::Colours::cyan, 40), 10);
  EXPECT_GT(guitest::countPixelsNear(image, image.getBounds(), juce::Colour(0xFFFFD79D), 60), 3);
}

}  // namespace
