// The routing dialog over a real IOConfig: clicks, surround choices, Reset, the dialog's size,
// and its window closed by OK, Cancel and Escape. Cases that open the window need Xvfb.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "GuiTestHarness.h"
#include "IOConfigComponent.h"
#include "SurroundConfigurations.h"

namespace {

using Side = IOConfig::Side;

// Copies the first `count` entries, so that a case can be compared with a short list; `count` may
// not exceed the table's 64 entries. Entry i is the column that row i is routed to.
std::vector<int> leading(const IOConfig& routing, Side side, int count) {
  const auto table = routing.getTable(side);
  return std::vector<int>(table.begin(), table.begin() + count);
}

class IOConfigComponentTest : public ::testing::Test {
 protected:
  // The counts go into the routing before the dialog is bound to it, so a test can read sizes and
  // click cells straight after this call. It can be called again on the same dialog with other
  // counts.
  void bind(int inputs, int outputs) {
    routing.setNumInput(inputs, inputs);
    routing.setNumOutput(outputs, outputs);
    dialog->setIOConfig(&routing, &lock);
  }
  // A press on cell (row, column) of a grid, as the grid's mouse listener sees it.
  void clickCell(Side side, int row, int column) {
    auto& grid = dialog->getGrid(side);
    // Cells are 16 pixels square, and adding 8 aims at the middle: row 0, column 2 gives (40, 8),
    // measured from the grid's own corner. The events go straight to the dialog's handlers with
    // the grid as their component, so no window is needed.
    const juce::Point<float> centre((float)(16 * column + 8), (float)(16 * row + 8));
    dialog->mouseMove(guitest::mouseEvent(grid, centre));
    dialog->mouseDown(guitest::mouseEvent(grid, centre));
    dialog->mouseUp(guitest::mouseEvent(grid, centre));
  }
  void pressAndRelease(juce::Button& button) {
    // The point (5, 5) has to fall inside the button; the smallest size checked here, OK's 40 by
    // 14, leaves room for it. The driver shares the fixture's `input` state.
    guitest::MouseDriver mouse(button, &input);
    mouse.click({5, 5});
  }

  guitest::FakeInputState input;
  IOConfig routing;
  juce::CriticalSection lock;
  // Declared last, so it is destroyed first: the routing and the lock whose addresses it was given
  // outlive it.
  std::unique_ptr<IOConfigComponent> dialog = std::make_unique<IOConfigComponent>();
};

TEST_F(IOConfigComponentTest, ClickRoutesTheRowToTheColumnAndKeepsAPermutation) {
  struct Case {
    Side side;
    int row, column;
    std::vector<int> after;
  };
  bind(4, 4);
  // The cases build on each other, so their order matters. A click swaps: routing row 0 to column
  // 2 gives row 2, which held 2, the old 0 of row 0, hence {2, 1, 0, 3}. Then row 3 takes 2 from
  // row 0 and hands over its 3, hence {3, 1, 0, 2}. The output table starts from its own identity.
  const Case cases[] = {
      {Side::input, 0, 2, {2, 1, 0, 3}},
      {Side::input, 0, 2, {2, 1, 0, 3}},  // the marked cell: nothing changes
      {Side::input, 3, 2, {3, 1, 0, 2}},
      {Side::input, 1, 1, {3, 1, 0, 2}},
      {Side::output, 1, 3, {0, 3, 2, 1}},
      {Side::output, 0, 0, {0, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    clickCell(c.side, c.row, c.column);
    EXPECT_EQ(leading(routing, c.side, 4), c.after) << c.row << " " << c.column;
    // Both whole tables are checked after each click, including the entries past the four channels
    // that `leading` compares.
    EXPECT_TRUE(IOConfig::isPermutation(routing.getTable(Side::input)));
    EXPECT_TRUE(IOConfig::isPermutation(routing.getTable(Side::output)));
  }
  EXPECT_EQ(leading(routing, Side::input, 4), (std::vector<int>{3, 1, 0, 2}))
      << "output clicks leave the input table alone";
}

TEST_F(IOConfigComponentTest, PressOutsideTheGridsChangesNothing) {
  bind(4, 2);
  const auto before = routing.getTable(Side::input);
  // The point (20, 20) lies above and to the left of the input grid, which starts at (48, 39), and
  // the event names the dialog itself as its component instead of a grid.
  dialog->mouseMove(guitest::mouseEvent(*dialog, {20, 20}));
  dialog->mouseDown(guitest::mouseEvent(*dialog, {20, 20}));
  EXPECT_EQ(routing.getTable(Side::input), before);
  EXPECT_EQ(routing.getTable(Side::output), IOConfig::identity());
}

TEST_F(IOConfigComponentTest, MarksFollowTheTable) {
  bind(4, 2);
  clickCell(Side::input, 0, 2);
  const auto image = guitest::paintToImage(*dialog);
  const auto gridOrigin = dialog->getGrid(Side::input).getPosition();
  // The click at row 0, column 2 swapped rows 0 and 2, so these are the columns expected to be
  // black, row by row.
  const int expected[] = {2, 1, 0, 3};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      // The picture is of the whole dialog, so the grid's position is added: with the grid at (48,
      // 39), the cell at row 0, column 2 is sampled at (88, 47).
      const auto centre = gridOrigin + juce::Point<int>(16 * column + 8, 16 * row + 8);
      const auto pixel = guitest::pixelAt(image, centre.x, centre.y);
      // Comparing the two truth values catches a stray mark in a wrong cell as well as a missing
      // one.
      EXPECT_EQ(guitest::coloursNear(pixel, juce::Colours::black), column == expected[row])
          << "row " << row << " column " << column;
    }
}

TEST_F(IOConfigComponentTest, DialogGrowsWithTheChannelCounts) {
  struct Case {
    int inputs, outputs, width, height;
  };
  // The width is 16 × (inputs + outputs) + 154 and the height 16 × the larger count + 109: for 8
  // and 2 that is 160 + 154 = 314 and 128 + 109 = 237. One dialog is bound again for each case,
  // and 1 × 1 after 64 × 64 shows that it also shrinks.
  for (const auto& c : {Case{8, 2, 314, 237}, Case{2, 8, 314, 237}, Case{40, 2, 826, 749},
                        Case{64, 64, 2202, 1133}, Case{1, 1, 186, 125}}) {
    bind(c.inputs, c.outputs);
    EXPECT_EQ(dialog->getWidth(), c.width) << c.inputs << " x " << c.outputs;
    EXPECT_EQ(dialog->getHeight(), c.height) << c.inputs << " x " << c.outputs;
    EXPECT_EQ(dialog->getGrid(Side::input).getBounds(),
              juce::Rectangle<int>(48, 39, 16 * c.inputs, 16 * c.inputs));
    // The output grid starts 56 pixels after the right edge of the input grid: with 8 inputs the
    // input grid ends at 48 + 128 = 176 and the output grid begins at 232.
    EXPECT_EQ(dialog->getGrid(Side::output).getBounds(),
              juce::Rectangle<int>(16 * c.inputs + 104, 39, 16 * c.outputs, 16 * c.outputs));
    // The buttons sit below the taller grid: for 8 and 2, OK is at (243, 217), and its bottom edge
    // at 231 leaves 6 pixels of the 237.
    const int buttonsY = 16 * juce::jmax(c.inputs, c.outputs) + 89;
    EXPECT_EQ(dialog->getOkButton().getBounds(),
              juce::Rectangle<int>(16 * (c.inputs + c.outputs) + 83, buttonsY, 40, 14));
  }
}

TEST_F(IOConfigComponentTest, ChildrenCarryTheirTextsAndTooltips) {
  EXPECT_EQ(dialog->getName(), "IOConfigComponent");
  EXPECT_EQ(dialog->getChooser(Side::input).getText(), "Surround");
  EXPECT_EQ(dialog->getChooser(Side::output).getTooltip(), "standart surround configurations");
  EXPECT_EQ(dialog->getCancelButton().getTooltip(), "Cancel changes and exit");
  EXPECT_EQ(dialog->getOkButton().getTooltip(), "Save changes and exit");
  EXPECT_EQ(dialog->getResetButton().getTooltip(), "Reset to best choice");
  EXPECT_EQ(dialog->getResetButton().getButtonText(), "Reset");
  // No routing is bound in this test, so 8 and 16 are the counts the dialog holds from its
  // construction.
  EXPECT_EQ(dialog->getChannelCount(Side::input), 8) << "before binding";
  EXPECT_EQ(dialog->getChannelCount(Side::output), 16);
}

TEST_F(IOConfigComponentTest, SurroundMenuEnablesTheConfigurationsThatFitTheChannelCount) {
  struct Case {
    int channels, offered;
  };
  // The offered configurations are the leading ones of the list, so a single number describes each
  // case: 5 channels enable items 0 to 5 and 6 channels items 0 to 7. With 2 or 3 channels just
  // the first is offered, and from 8 upwards all 13 are.
  const Case cases[] = {{1, 1}, {2, 1}, {3, 1},  {4, 3},   {5, 6},
                        {6, 8}, {7, 8}, {8, 13}, {24, 13}, {64, 13}};
  for (const auto& c : cases) {
    bind(c.channels, 2);
    int enabled = 0, items = 0;
    const auto menu = dialog->buildSurroundMenu(Side::input);
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
      const auto& item = it.getItem();
      // Menu ids are the configuration index plus one, because a popup menu reports 0 when it is
      // dismissed without a choice.
      EXPECT_EQ(item.itemID, items + 1);
      EXPECT_EQ(item.text, surroundMenuText(items));
      EXPECT_EQ(item.isEnabled, items < c.offered) << c.channels << " channels, item " << items;
      enabled += item.isEnabled ? 1 : 0;
      ++items;
    }
    // The menu keeps its 13 items at each channel count; those that do not fit are greyed out, not
    // left out.
    EXPECT_EQ(items, 13);
    EXPECT_EQ(enabled, c.offered) << c.channels;
  }
  EXPECT_EQ(surroundMenuText(4), "5.0 Film  : L C R Ls Rs") << "the name keeps its blank";
}

TEST_F(IOConfigComponentTest, ChoosingASurroundOrderNamesTheRowsAndRoutesThem) {
  struct Case {
    int item;
    std::vector<const char*> names;
    std::vector<int> table;
  };
  // Each table entry is the place of the row's name in the speaker order L, R, Ls, Rs, C, Lfe.
  // Item 5 names its rows L, C, R, Ls, Rs, which gives 0, 4, 1, 2, 3, and the unnamed rows keep
  // their own number. Item 11 also has speaker names, yet is routed straight through.
  const Case cases[] = {
      {5, {"L", "C", "R", "Ls", "Rs", "6", "7", "8"}, {0, 4, 1, 2, 3, 5, 6, 7}},
      {6, {"L", "R", "Ls", "Rs", "C", "6", "7", "8"}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {4, {"L", "R", "C", "Ls", "Rs", "6", "7", "8"}, {0, 1, 4, 2, 3, 5, 6, 7}},
      {8, {"L", "R", "C", "Lfe", "Ls", "Rs", "7", "8"}, {0, 1, 4, 5, 2, 3, 6, 7}},
      {11, {"L", "Lc", "C", "Rc", "R", "Ls", "Rs", "Lfe"}, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  bind(8, 2);
  for (const auto& c : cases) {
    // Swaps row 7 with the row that holds column 0, so the table differs from a standard one
    // before each choice.
    clickCell(Side::input, 7, 0);  // a custom routing the choice replaces
    dialog->surroundChosen(Side::input, c.item);
    EXPECT_EQ(dialog->getConfiguration(Side::input), c.item - 1);
    EXPECT_EQ(dialog->getChooser(Side::input).getText(), surroundName(c.item - 1));
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(dialog->getRowName(Side::input, row), c.names[(size_t)row]) << c.item;
    // A row past the configuration's names shows its number counted from 1, even beyond the eight
    // bound channels.
    EXPECT_EQ(dialog->getRowName(Side::input, 63), "64");
    EXPECT_EQ(leading(routing, Side::input, 8), c.table) << c.item;
    EXPECT_EQ(routing.getTable(Side::input), standardRoutingTable(c.item - 1));
    EXPECT_EQ(dialog->getRowName(Side::output, 0), "1") << "the other side keeps its names";
  }
  // 0 is the result of a dismissed menu, so configuration 10 from the last case, item 11, has to
  // stay.
  dialog->surroundChosen(Side::input, 0);
  EXPECT_EQ(dialog->getConfiguration(Side::input), 10) << "a dismissed menu changes nothing";
}

TEST_F(IOConfigComponentTest, SurroundChoiceAboveThirtyTwoChannelsRebuildsTheWholeTable) {
  bind(40, 2);
  clickCell(Side::input, 35, 3);
  // The click swaps rows 35 and 3. This is made certain first, because the last check, that row 35
  // is back at 35, would prove nothing if the click had not landed.
  ASSERT_EQ(routing.entry(Side::input, 35), 3);
  dialog->surroundChosen(Side::input, 5);
  const auto table = routing.getTable(Side::input);
  EXPECT_TRUE(IOConfig::isPermutation(table));
  EXPECT_EQ(table, standardRoutingTable(4));
  EXPECT_EQ(routing.entry(Side::input, 35), 35);
}

TEST_F(IOConfigComponentTest, StandardTablesSendEachNamedChannelToTheSpeakerOfItsName) {
  // The speakers of the five- and six-speaker layouts, in their order. Configurations 2 to 7
  // fit those layouts; the others, and rows without a speaker's name, are routed as they come.
  const juce::StringArray speakers{"L", "R", "Ls", "Rs", "C", "Lfe"};
  for (int configuration = 0; configuration < numSurroundConfigurations; ++configuration) {
    const auto table = standardRoutingTable(configuration);
    const auto names = surroundChannelNames(configuration);
    for (int channel = 0; channel < IOConfig::tableSize; ++channel) {
      const int speaker = speakers.indexOf(names[channel]);
      // Both conditions are needed: configuration 10 has C in row 2, and C is speaker 4, but as 10
      // lies outside 2 to 7 the row is still routed to 2.
      const bool byName = configuration >= 2 && configuration <= 7 && speaker >= 0;
      EXPECT_EQ(table[(size_t)channel], byName ? speaker : channel)
          << configuration << " " << names[channel];
    }
  }
  EXPECT_EQ(standardRoutingTable(13), IOConfig::identity()) << "outside the table";
}

TEST_F(IOConfigComponentTest, ResetRoutesBothSidesAsTheyComeAndForgetsTheChoices) {
  bind(40, 4);
  clickCell(Side::input, 35, 3);
  clickCell(Side::output, 0, 3);
  // Item 3 is configuration 2, which four channels can offer. It also replaces the output click
  // just made, so Reset has a chosen order to undo on this side and a clicked routing on the
  // other.
  dialog->surroundChosen(Side::output, 3);
  pressAndRelease(dialog->getResetButton());
  EXPECT_EQ(routing.getTable(Side::input), IOConfig::identity());
  EXPECT_EQ(routing.getTable(Side::output), IOConfig::identity());
  for (const Side side : {Side::input, Side::output}) {
    EXPECT_EQ(dialog->getConfiguration(side), 0);
    EXPECT_EQ(dialog->getChooser(side).getText(), "Surround");
    EXPECT_EQ(dialog->getRowName(side, 0), "1");
  }
}

TEST_F(IOConfigComponentTest, CancelWithoutAWindowPutsTheTablesBack) {
  bind(40, 2);
  // Taken after binding and before the clicks. Cancel has to undo both of them, in rows 35 and 3
  // and in rows 1 and 5, without a window whose closing could do it.
  const auto before = routing.getTable(Side::input);
  clickCell(Side::input, 35, 3);
  clickCell(Side::input, 1, 5);
  pressAndRelease(dialog->getCancelButton());
  EXPECT_EQ(routing.getTable(Side::input), before);
}

// ---- The window ---------------------------------------------------------------------------

class IOConfigWindowTest : public IOConfigComponentTest {
 protected:
  void SetUp() override { GUITEST_REQUIRE_DISPLAY(); }
  // A menu is not owned by the fixture, so one left open by a test would otherwise be there in the
  // next. This runs before the fixture's members are destroyed, while the dialog may still exist.
  void TearDown() override { juce::PopupMenu::dismissAllActiveMenus(); }
  // Opens the dialog; the result lands in `closedWith`, and the dialog is deleted inside the
  // callback as the main panel does.
  void open() {
    dialog->showModalDialog(nullptr, [this](bool ok) {
      closedWith = ok;
      ++closings;
      // The dialog is destroyed during its own report, so whatever reports the result may not use
      // the dialog's members once the callback returns.
      dialog.reset();
    });
    // ASSERT macros return from the function they stand in, which is why this one is void and
    // hands its outcome on through members.
    ASSERT_NE(dialog->getDialogWindow(), nullptr);
    ASSERT_TRUE(dialog->getDialogWindow()->isCurrentlyModal(false));
  }
  bool waitForClosing() {
    // The modal result arrives through the message loop, so messages are run until it is counted.
    // The second condition confirms that the callback deleted the dialog; it is false as well when
    // the wait times out.
    return guitest::pumpUntil([this] { return closings > 0; }) && dialog == nullptr;
  }
  // Empty until a result is reported, so a dialog that never reported cannot be mistaken for a
  // cancelled one.
  std::optional<bool> closedWith;
  int closings = 0;
};

TEST_F(IOConfigWindowTest, WindowIsTitledModalAlwaysOnTopAndSizedToTheDialog) {
  bind(8, 2);
  open();
  auto* window = dialog->getDialogWindow();
  EXPECT_EQ(window->getName(), "I/O Configuration");
  EXPECT_EQ(window->getTitleBarHeight(), 20);
  EXPECT_EQ(window->getCloseButton(), nullptr);
  EXPECT_TRUE(window->isAlwaysOnTop()) << "no JUCE application in a test, as in a host";
  EXPECT_TRUE(window->isOnDesktop());
  // The frame adds 12 pixels to the width and 32 to the height, 20 of which are the title bar. The
  // dialog's 314 by 237 are those of 8 inputs and 2 outputs.
  EXPECT_EQ(window->getWidth(), 314 + 12);
  EXPECT_EQ(window->getHeight(), 237 + 32);
  EXPECT_EQ(window->getConstrainer()->getMaximumWidth(), 314 + 12);
  EXPECT_EQ(window->getConstrainer()->getMinimumHeight(), 100);
  EXPECT_TRUE(dialog->isShowing());
}

TEST_F(IOConfigWindowTest, LargeDialogIsShownInPartWithinTheScreen) {
  bind(64, 64);
  open();
  const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
  // The content is held to the user area less 100 pixels each way and the frame is added on top:
  // an area 1280 wide gives 1280 - 100 + 12 = 1192. This supposes a screen on which the 2202 by
  // 1133 dialog does not fit within that limit.
  EXPECT_EQ(dialog->getDialogWindow()->getWidth(), area.getWidth() - 100 + 12);
  EXPECT_EQ(dialog->getDialogWindow()->getHeight(), area.getHeight() - 100 + 32);
  EXPECT_EQ(dialog->getWidth(), 2202) << "the viewport scrolls over the whole dialog";
}

// One way of closing: `name` picks the action and becomes the test's name, `ok` is the result the
// callback should get, and `keepsChanges` tells which pair of tables should remain.
struct Closing {
  const char* name;
  bool ok;
  bool keepsChanges;
};

class IOConfigClosingTest : public IOConfigWindowTest,
                            public ::testing::WithParamInterface<Closing> {};

TEST_P(IOConfigClosingTest, FortyChannelsKeepOrRestoreAllSixtyFourEntries) {
  const auto c = GetParam();
  bind(40, 4);
  clickCell(Side::input, 1, 5);
  const auto before = routing.getTable(Side::input);
  const auto outputBefore = routing.getTable(Side::output);
  // The click above makes the starting table differ from the identity, so a cancel that merely
  // reset the routing would fail here.
  dialog->setIOConfig(&routing, &lock);  // the dialog opens on a routing that is not the identity
  open();
  // The clicks change input rows on both sides of 32, namely 35 and 3, then 0 and 38, and two
  // output rows, so a restore that covered part of a table or one side would show.
  clickCell(Side::input, 35, 3);
  clickCell(Side::input, 0, 38);
  clickCell(Side::output, 2, 0);
  const auto changed = routing.getTable(Side::input);
  const auto outputChanged = routing.getTable(Side::output);

  const juce::String how = c.name;
  // Escape is sent to the window's native peer, so it takes the way of a real key through the
  // window; the buttons are pressed directly.
  if (how == "Escape")
    dialog->getDialogWindow()->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
  else
    pressAndRelease(how == "OK" ? dialog->getOkButton() : dialog->getCancelButton());
  // From here on the dialog is gone, so the checks read the routing and the fixture's own members.
  ASSERT_TRUE(waitForClosing());
  EXPECT_EQ(closings, 1);
  EXPECT_EQ(closedWith, c.ok);
  EXPECT_EQ(routing.getTable(Side::input), c.keepsChanges ? changed : before);
  EXPECT_EQ(routing.getTable(Side::output), c.keepsChanges ? outputChanged : outputBefore);
  EXPECT_TRUE(IOConfig::isPermutation(routing.getTable(Side::input)));
  // More messages are run to give a second, late report the chance to be counted.
  guitest::pumpMessages(50);
  EXPECT_EQ(closings, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, IOConfigClosingTest,
                         ::testing::Values(Closing{"OK", true, true},
                                           Closing{"Cancel", false, false},
                                           Closing{"Escape", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IOConfigWindowTest, PressOnAChooserOpensItsMenu) {
  bind(5, 2);
  open();
  guitest::MouseDriver mouse(dialog->getChooser(Side::input), &input);
  // The menu has to open on the press. Messages are run before the release so that it can appear.
  mouse.press({10, 8});
  guitest::pumpPending();
  mouse.release({10, 8});
  // Returns true if a menu was open to be dismissed, so this call is itself the check that the
  // press opened one.
  EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
  guitest::pumpPending();
  EXPECT_EQ(dialog->getConfiguration(Side::input), 0);
}

TEST_F(IOConfigWindowTest, ShowingAgainReplacesTheWindowAndReportsOnlyItsEnd) {
  bind(8, 2);
  int firstClosings = 0;
  // This first window is left open; `open` then shows the dialog again with another callback.
  // Separate counters tell which of the two was called.
  dialog->showModalDialog(nullptr, [&](bool) { ++firstClosings; });
  open();
  guitest::pumpMessages(50);
  EXPECT_EQ(firstClosings + closings, 0) << "the replaced window's end is not reported";
  EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
  pressAndRelease(dialog->getOkButton());
  ASSERT_TRUE(waitForClosing());
  EXPECT_EQ(closedWith, true);
  EXPECT_EQ(firstClosings, 0);
}

TEST_F(IOConfigWindowTest, DialogDeletedWhileOpenReportsNothing) {
  bind(8, 2);
  open();
  clickCell(Side::input, 0, 1);
  const auto changed = routing.getTable(Side::input);
  // Deleting the dialog is neither OK nor Cancel: the callback stays silent and the clicked
  // routing is kept, not put back.
  dialog.reset();
  guitest::pumpMessages(50);
  EXPECT_EQ(closings, 0);
  EXPECT_EQ(routing.getTable(Side::input), changed);
}

}  // namespace
