// The kit's right-press menus, shown for real (they open a window) and used through the X
// clipboard, so these cases run on their own Xvfb.

#include <gtest/gtest.h>

#include <array>

#include "GuiTestHarness.h"
#include "MyJucePresets.h"
#include "MySelectAgitButton.h"
#include "ProbeEffect.h"

namespace {

// The probe product with 16 four-byte presets.
class PresetProbe : public ProbeEffect {
 public:
  // The first byte of each preset is its slot number, so a pasted copy shows which slot it came
  // from.
  PresetProbe() {
    for (size_t slot = 0; slot < presets.size(); ++slot)
      presets[slot] = {(std::uint8_t)slot, 0xAB, 0xCD, 0xEF};
  }
  std::uint8_t* getPresetPointer(int slot) override { return presets[(size_t)slot].data(); }
  // Hands out a separate bank, so a write through this pointer can be told from one through
  // getPresetPointer().
  std::uint8_t* getPresetPointerAP(int slot) override { return copies[(size_t)slot].data(); }
  int getPresetSize() override { return 4; }
  void SetPreset(long slot, long how) override { setPresets.add({(int)slot, (int)how}); }

  std::array<std::array<std::uint8_t, 4>, 16> presets{}, copies{};
  juce::Array<std::pair<int, int>> setPresets;
};

// Flattens a menu into its item texts, with "-" for a separator, so that a whole menu compares as
// one string.
juce::StringArray itemTexts(const juce::PopupMenu& menu) {
  juce::StringArray texts;
  for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    texts.add(it.getItem().isSeparator ? "-" : it.getItem().text);
  return texts;
}

// A window on the desktop holding one widget at (10, 10), so that its menus have a place to open.
struct OnScreen {
  // The window is 20 larger each way, which leaves a margin of 10 around the widget.
  OnScreen(juce::Component& widget, int width, int height) {
    window.setBounds(100, 100, width + 20, height + 20);
    widget.setBounds(10, 10, width, height);
    window.addAndMakeVisible(widget);
    window.addToDesktop(0);
    window.setVisible(true);
  }
  // The window does not own the widget. Tests declare the widget first, so the window is destroyed
  // before it.
  juce::Component window;
};

class KitMenusTest : public ::testing::Test {
 protected:
  void SetUp() override { GUITEST_REQUIRE_DISPLAY(); }
  // Closes a menu that a failed case left open, so it cannot reach into the next one.
  void TearDown() override { juce::PopupMenu::dismissAllActiveMenus(); }
  guitest::FakeInputState input;
};

TEST_F(KitMenusTest, PresetCellCopiesItsPresetAsTextAndPastesOneBack) {
  PresetProbe probe;
  MyJucePresets presets("presets");
  presets.setBounds(0, 0, 200, 180);
  presets.setProcessor(&probe);

  // With text on the clipboard that is not a preset, the menu must offer no paste item.
  juce::SystemClipboard::copyTextToClipboard("no preset here");
  EXPECT_EQ(itemTexts(presets.buildClipboardMenu(2)).joinIntoString("|"), "Copy preset 3");

  // Slots count from 0 but the menu texts from 1, so slot 2 is "Copy preset 3". Item 1 copies and
  // item 2 pastes.
  presets.clipboardMenuChosen(2, 1);
  // The number is followed by the four bytes in hex, of which 02 is the slot's own mark.
  EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "Vortane 3 02 ab cd ef");
  EXPECT_EQ(itemTexts(presets.buildClipboardMenu(5)).joinIntoString("|"),
            "Copy preset 6|-|Paste preset 3");

  presets.clipboardMenuChosen(5, 2);
  // The leading 2 shows that slot 2's bytes arrived in slot 5 unchanged.
  EXPECT_EQ(probe.copies[5], (std::array<std::uint8_t, 4>{2, 0xAB, 0xCD, 0xEF}));
  ASSERT_EQ(probe.setPresets.size(), 1);
  // The first 5 is the slot, the second the `how` argument.
  EXPECT_EQ(probe.setPresets[0], std::make_pair(5, 5));
}

TEST_F(KitMenusTest, RightPressOnThePresetsOpensTheMenuAndItsReleaseDoesNothing) {
  PresetProbe probe;
  MyJucePresets presets("presets");
  OnScreen screen(presets, 200, 180);
  guitest::ChangeCounter changes(presets);

  presets.setProcessor(&probe);
  guitest::MouseDriver mouse(presets, &input);
  mouse.press(presets.getArea(3).getCentre(), juce::ModifierKeys::rightButtonModifier);
  guitest::pumpPending();
  EXPECT_EQ(presets.getPressedCell(), -1);
  // Moving over and releasing on another cell must neither highlight nor select it after a right
  // press.
  presets.mouseMove(guitest::mouseEvent(presets, presets.getArea(4).getCentre()));
  mouse.release(presets.getArea(4).getCentre());
  EXPECT_FALSE(presets.isCellHighlighted(4));
  // Returns true only if a menu was active, so this also proves that the press opened one.
  EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus()) << "the menu was open";
  // Change messages are delivered by the message loop; without this pump a count of 0 would prove
  // nothing.
  guitest::pumpPending();
  EXPECT_EQ(changes.count, 0);

  mouse.click(presets.getArea(4).getCentre());
  guitest::pumpPending();
  EXPECT_EQ(changes.count, 1) << "the next press starts afresh";
  EXPECT_EQ(presets.getLastCell(), 4);
}

TEST_F(KitMenusTest, RightOrControlPressOnTheAgitationButtonPicksAGroupWithoutAClick) {
  MySelectAgitButton button("agit");
  OnScreen screen(button, 60, 20);
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  button.setParams("A", "B", false, false);

  // The first pass uses the right button with no keys, the second the left button with control
  // held.
  for (const auto keys :
       {juce::ModifierKeys(), juce::ModifierKeys(juce::ModifierKeys::ctrlModifier)}) {
    guitest::MouseDriver mouse(button, &input);
    mouse.setKeys(keys);
    const auto buttonPressed = keys.isCtrlDown() ? juce::ModifierKeys::leftButtonModifier
                                                 : juce::ModifierKeys::rightButtonModifier;
    mouse.press({30, 10}, buttonPressed);
    mouse.release({30, 10});
    guitest::pumpPending();
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    // Lets the dismissed menu finish closing before the next press.
    guitest::pumpPending();
  }
  EXPECT_EQ(clicks, 0);

  // A new driver holds no keys, so its press also clears the control key that the last pass left
  // in the input state.
  guitest::MouseDriver mouse(button, &input);
  mouse.click({30, 10});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
