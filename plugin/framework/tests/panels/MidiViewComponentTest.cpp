/*
 * Checks the table that lists one MIDI binding per parameter and lets it be edited through menus.
 * The tests write bindings straight into the effect, then ask the table for its cell texts and
 * menus, or hand it a chosen menu item and read the binding back. Choices go in as plain item IDs,
 * so no menu has to be opened or clicked.
 */
#include <gtest/gtest.h>

#include "EffectSandbox.h"
#include "MidiViewComponent.h"
#include "ProbeEffect.h"

namespace {

class MidiTable : public testing::Test {
 protected:
  void bind(int row, int type, int channel, int number, int key) {
    auto* binding = effect.getMidiBinding(row);
    binding->type = type;
    binding->channel = channel;
    // Controllers use number and keyboard bindings use key; both are kept, so changing the type
    // loses neither.
    binding->number = number;
    binding->key = key;
  }
  juce::StringArray menuTexts(const juce::PopupMenu& menu) {
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();) texts.add(item.getItem().text);
    return texts;
  }

  EffectSandbox sandbox;
  ProbeEffect effect{ProbeEffect::defaultParameters(), false};
  MidiViewComponent table{&effect};
};

TEST_F(MidiTable, HasARowPerParameterAndFourColumnsInsideAnEightPixelMargin) {
  EXPECT_EQ(table.getNumRows(), effect.getMyNumParameters());
  auto& header = table.getTable().getHeader();
  ASSERT_EQ(header.getNumColumns(true), 4);
  const char* titles[] = {"Parameter", "Channel", "Controler", "Parameter"};
  const int widths[] = {150, 60, 100, 70};
  // Column IDs start at 1, the arrays at 0.
  for (int id = 1; id <= 4; ++id) {
    EXPECT_EQ(header.getColumnName(id), titles[id - 1]);
    EXPECT_EQ(header.getColumnWidth(id), widths[id - 1]);
  }
  EXPECT_EQ(table.getTable().getBounds(), table.getLocalBounds().reduced(8));
}

TEST_F(MidiTable, CellsShowEachBinding) {
  // The number cell depends on the type: type 1 shows number 7 and not key 60, type 2 shows key 48
  // and not number 0.
  bind(0, 1, 3, 7, 60);
  bind(1, 2, 2, 0, 48);
  EXPECT_EQ(table.cellText(0, MidiViewComponent::parameterColumn), "Gain");
  EXPECT_EQ(table.cellText(0, MidiViewComponent::channelColumn), "3");
  EXPECT_EQ(table.cellText(0, MidiViewComponent::controlerColumn), "Control Change");
  EXPECT_EQ(table.cellText(0, MidiViewComponent::numberColumn), "7");
  EXPECT_EQ(table.cellText(1, MidiViewComponent::controlerColumn), "Keyboard");
  EXPECT_EQ(table.cellText(1, MidiViewComponent::numberColumn), "48");
  EXPECT_EQ(table.cellText(99, MidiViewComponent::parameterColumn), "") << "no record";
}

TEST_F(MidiTable, AnUnboundRowShowsDashesAndItsNumberCellOpensNoMenu) {
  for (int column = 2; column <= 4; ++column) EXPECT_EQ(table.cellText(2, column), "-");
  int visible = -1;
  EXPECT_EQ(table.menuFor(2, MidiViewComponent::numberColumn, visible).getNumItems(), 0);
  EXPECT_EQ(table.menuFor(2, MidiViewComponent::parameterColumn, visible).getNumItems(), 0);
}

TEST_F(MidiTable, MenusOfferTheirChoicesWithTheCurrentOneTicked) {
  bind(0, 1, 3, 20, 60);
  int visible = 0;
  const auto channels = table.menuFor(0, MidiViewComponent::channelColumn, visible);
  EXPECT_EQ(channels.getNumItems(), 16);
  // The menu also reports the item ID of the current choice, here channel 3.
  EXPECT_EQ(visible, 3);
  const auto kinds = table.menuFor(0, MidiViewComponent::controlerColumn, visible);
  EXPECT_EQ(menuTexts(kinds), juce::StringArray({"No Controler", "Control Change", "Keyboard",
                                                 "Pitch Wheel", "Program Change"}));
  for (juce::PopupMenu::MenuItemIterator item(kinds); item.next();)
    EXPECT_EQ(item.getItem().isTicked, item.getItem().itemID == 1) << item.getItem().text;
  const auto numbers = table.menuFor(0, MidiViewComponent::numberColumn, visible);
  EXPECT_EQ(numbers.getNumItems(), 128);
  // Numbers start at 0 and item IDs at 1, so controller 20 is item 21.
  EXPECT_EQ(visible, 21);
}

TEST_F(MidiTable, ChoicesChangeTheRecordInPlace) {
  bind(0, 1, 3, 20, 50);
  table.menuItemChosen(0, MidiViewComponent::channelColumn, 16);
  EXPECT_EQ(effect.getMidiBinding(0)->channel.load(), 16);
  table.menuItemChosen(0, MidiViewComponent::numberColumn, 101);
  EXPECT_EQ(effect.getMidiBinding(0)->number.load(), 100);
  // The kind is switched first, so the same column now writes the key: item 61 gives key 60, and
  // number stays at 100.
  table.menuItemChosen(0, MidiViewComponent::controlerColumn, 2);
  table.menuItemChosen(0, MidiViewComponent::numberColumn, 61);
  EXPECT_EQ(effect.getMidiBinding(0)->key.load(), 60);
  // Item 5 is No Controler and stores type 0. It cannot have the ID 0 itself, because
  // juce::PopupMenu returns that for a dismissed menu. The other fields stay as they were.
  table.menuItemChosen(0, MidiViewComponent::controlerColumn, 5);
  const auto* binding = effect.getMidiBinding(0);
  EXPECT_EQ(binding->type.load(), 0) << "No Controler";
  EXPECT_EQ(binding->channel.load(), 16);
  EXPECT_EQ(binding->number.load(), 100);
  EXPECT_EQ(binding->key.load(), 60);
  table.menuItemChosen(0, MidiViewComponent::channelColumn, 0);
  EXPECT_EQ(binding->channel.load(), 16) << "a dismissed menu changes nothing";
}

}  // namespace
