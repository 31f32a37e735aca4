/*
 * Checks a button that packs an on/off state and one of four groups into a single float and shows
 * both by its fill colour. Mouse input, the group menu and setValue all change that float; the
 * tests read it back through getAgitationID, the toggle state, the group and a sampled pixel.
 * Clicks are counted through a button listener, while a group chosen from the menu is reported as
 * an asynchronous action message that has to be pumped.
 */
#include <gtest/gtest.h>

#include "AgitationIds.h"
#include "GuiTestHarness.h"
#include "MySelectAgitButton.h"

namespace {

struct Clicks : juce::Button::Listener {
  int count = 0;
  void buttonClicked(juce::Button*) override { ++count; }
};

struct MenuEntry {
  int id;
  juce::String text;
  bool ticked, hasImage;
};

// Reads the items without opening the menu. The iterator starts before the first item, so next()
// has to run before getItem(). The entries hold copies, so they outlive a temporary menu passed
// in.
std::vector<MenuEntry> entriesOf(const juce::PopupMenu& menu) {
  std::vector<MenuEntry> entries;
  for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
    const auto& item = it.getItem();
    entries.push_back({item.itemID, item.text, item.isTicked, item.image != nullptr});
  }
  return entries;
}

class MySelectAgitButtonTest : public ::testing::Test {
 protected:
  MySelectAgitButtonTest() {
    button.setBounds(0, 0, 60, 20);
    button.setVisible(true);
    button.addListener(&clicks);
  }
  // Repaints on each call, so the colour reflects the state at that moment. The point is near the
  // left edge at mid height, away from the middle of the button.
  juce::Colour fill() { return guitest::pixelAt(guitest::paintToImage(button), 4, 10); }

  guitest::FakeInputState input;
  MySelectAgitButton button{"agit"};
  Clicks clicks;
};

TEST_F(MySelectAgitButtonTest, ValueCarriesTheStateAndTheGroupShownByTheFill) {
  struct Case {
    float value;
    bool on;
    int group;
    juce::Colour fill;
  };
  // In sevenths, group n is n - 1 when off and 8 - n when on. Group 3 is therefore 2/7 off and 5/7
  // on, and group 1 takes the two ends, 0 and 1.
  const Case cases[] = {
      {5.0f / 7, true, 3, juce::Colours::green},
      {2.0f / 7, false, 3, juce::Colours::green.darker(0.8f)},
      {1.0f, true, 1, juce::Colours::red},
      {0.0f, false, 1, juce::Colours::red.darker(0.8f)},
      {6.0f / 7, true, 2, juce::Colours::yellow},
      {3.0f / 7, false, 4, juce::Colours::cornflowerblue.darker(0.8f)},
      {4.0f / 7, true, 4, juce::Colours::cornflowerblue},
  };
  button.setParams("", "", true, false);
  for (const auto& c : cases) {
    button.setValue(c.value);
    EXPECT_EQ(button.getToggleState(), c.on) << c.value;
    EXPECT_EQ(button.getGroup(), c.group) << c.value;
    EXPECT_FLOAT_EQ(button.getAgitationID(), c.value);
    EXPECT_TRUE(guitest::coloursNear(fill(), c.fill, 2)) << c.value;
  }
  EXPECT_EQ(clicks.count, 0) << "setValue tells nobody";
}

TEST_F(MySelectAgitButtonTest, DisabledButtonIsFilledPaler) {
  button.setValue(5.0f / 7);
  button.setEnabled(false);
  // The value is an "on" one, yet the expected colour starts from the darkened fill of the off
  // state. Brightening does not undo the darkening: red and blue rise from 0 to about 113, which
  // makes the green pale.
  EXPECT_TRUE(guitest::coloursNear(fill(), juce::Colours::green.darker(0.8f).brighter(0.8f), 2));
}

TEST_F(MySelectAgitButtonTest, ClickTogglesAgitationAndKeepsTheGroup) {
  // The arguments are the label when off, the label when on, whether a click toggles, and whether
  // the press fires too.
  button.setParams("off", "on", true, false);
  // The helper counts groups from 0 while getGroup counts from 1, so this is group 2, switched
  // off.
  button.setValue(AgitationIDValueFromStateAndID(false, 1));
  EXPECT_EQ(button.getButtonText(), "off");
  guitest::MouseDriver mouse(button, &input);
  mouse.click({30, 10});
  EXPECT_TRUE(button.getToggleState());
  EXPECT_EQ(button.getButtonText(), "on");
  EXPECT_FLOAT_EQ(button.getAgitationID(), AgitationIDValueFromStateAndID(true, 1));
  EXPECT_EQ(clicks.count, 1);
}

TEST_F(MySelectAgitButtonTest, NonTogglingButtonFiresOnEveryRelease) {
  struct Case {
    bool onMouseDown;
    juce::Point<float> release;
    int clicks;
  };
  const Case cases[] = {
      {false, {30, 10}, 1},
      {false, {300, 10}, 1},  // released outside
      {true, {30, 10}, 2},    // the press and the release
  };
  for (const auto& c : cases) {
    // A new button for each case keeps clicks and pressed state from carrying over.
    MySelectAgitButton fresh("agit");
    fresh.setBounds(0, 0, 60, 20);
    fresh.setVisible(true);
    Clicks counted;
    fresh.addListener(&counted);
    fresh.setParams("A", "B", false, c.onMouseDown);
    guitest::MouseDriver mouse(fresh, &input);
    mouse.press({30, 10});
    mouse.drag(c.release);
    // A plain JUCE button drops the click when the mouse is released outside it, but this one must
    // still fire at x = 300, and must not be left in the down state.
    mouse.release(c.release);
    EXPECT_EQ(counted.count, c.clicks) << c.onMouseDown << " " << c.release.toString();
    EXPECT_FALSE(fresh.getToggleState());
    EXPECT_FALSE(fresh.isDown());
  }
}

TEST_F(MySelectAgitButtonTest, MenuOffersTheGroupsAskedForWithTheCurrentOneTicked) {
  button.setValue(AgitationIDValueFromStateAndID(true, 1));
  auto entries = entriesOf(button.buildGroupMenu());
  ASSERT_EQ(entries.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Item IDs start at 1 because JUCE reports 0 for a menu that was dismissed.
    EXPECT_EQ(entries[(size_t)i].id, i + 1);
    EXPECT_EQ(entries[(size_t)i].text, "Agitation " + juce::String(i + 1));
    EXPECT_EQ(entries[(size_t)i].ticked, i == 1);
    EXPECT_EQ(entries[(size_t)i].hasImage, i != 1) << "the current group has no swatch";
  }
  button.setNumItems(2);
  entries = entriesOf(button.buildGroupMenu());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].text, "Agitation 2");
  // Counts outside the range are ignored, not clamped: 5 leaves the earlier 2 in place instead of
  // giving 4.
  for (int ignored : {0, 5, -1}) {
    button.setNumItems(ignored);
    EXPECT_EQ(button.getNumItems(), 2) << ignored;
  }
}

TEST_F(MySelectAgitButtonTest, ChosenGroupIsToldOnlyOnceTheOwnerGaveAParameterIndex) {
  guitest::ActionRecorder recorder(button);
  button.setParams("", "", true, false);
  button.setValue(AgitationIDValueFromStateAndID(true, 0));
  // The argument is the menu's item ID. The button changes its own group and fill at once, but
  // without a parameter index it sends no message.
  button.groupMenuChosen(3);
  EXPECT_EQ(button.getGroup(), 3);
  EXPECT_TRUE(guitest::coloursNear(fill(), juce::Colours::green, 2));
  guitest::pumpPending();
  EXPECT_TRUE(recorder.messages.isEmpty());

  button.setParameterIndex(7);
  button.groupMenuChosen(2);
  // 0 stands for a dismissed menu, so group 2 from the line above must survive.
  button.groupMenuChosen(0);
  guitest::pumpUntil([&] { return !recorder.messages.isEmpty(); });
  // 7 is the parameter index, and 0.857143 is 6/7: switched on, group 2.
  EXPECT_EQ(recorder.messages.joinIntoString(" | "), "ChangeAgitation 7 0.857143");
  EXPECT_EQ(button.getGroup(), 2) << "a dismissed menu changes nothing";
}

TEST_F(MySelectAgitButtonTest, FontFollowsTheHeightAndKeysPassOn) {
  // The three heights fit 0.8 of the button's height with a ceiling of 15: 20 would give 16 and is
  // capped, 10 gives 8, and 40 is capped again.
  EXPECT_FLOAT_EQ(button.getFont().getHeight(), 15.0f);
  button.setSize(60, 10);
  EXPECT_FLOAT_EQ(button.getFont().getHeight(), 8.0f);
  button.setSize(60, 40);
  EXPECT_FLOAT_EQ(button.getFont().getHeight(), 15.0f);
  EXPECT_FALSE(button.getFont().isBold());
  EXPECT_FALSE(button.getWantsKeyboardFocus());
  EXPECT_FALSE(button.keyPressed(juce::KeyPress('a')));
}

TEST_F(MySelectAgitButtonTest, HighlightFramesTheButton) {
  button.SetControlHighliteInfo(true, 0);
  // The starting values differ from the expected ones, so the getter has to write both.
  short on = 0, index = 9;
  button.GetControlHighliteInfo(on, index);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(index, 0);
  const auto image = guitest::paintToImage(button);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 30, 0), juce::Colours::red));
}

}  // namespace
