// The layout editor driven as its children drive it: field texts and drag states, the 3D view's
// and the list's action messages, pad steps, keys, and the file buttons through an injected
// chooser and message boxes. Nothing here opens a window (see EditorWindowTest for those).
#include <gtest/gtest.h>

#include <cmath>

#include "EditLayout3DComponent.h"
#include "EditorTestEnvironment.h"
#include "GuiTestHarness.h"
#include "LayoutClipboard.h"
#include "ValueUnits.h"

namespace {

using editortest::FakeFileChooser;

// The tests also spell this slot out in messages and results: "Copy 1" targets it, and after "Drag
// 3" it is expected at 0. A new value here means changing those too.
constexpr int kActive = 1;  // the built-in "Front Stereo", two speakers

class LayoutEditorTest : public ::testing::Test {
 protected:
  // The bank is prepared before it is handed to the dialog, because the tests expect the odd
  // position in the working bank. Slot 1 ends up both edited and active, so a test about another
  // slot first calls setItemClicked.
  LayoutEditorTest() {
    // Speaker 0 of slot 2 at a position no two-decimal text can show.
    SpeakerSets quad = source.getSpeakersSet(2);
    // The fields show 2 * value - 1 with two decimals, so this reads "0.49". Converting that text
    // back gives (0.49 + 1) / 2 = 0.745, which makes any accidental round trip through the text
    // visible as a changed coordinate.
    quad.speakers[0].x = 0.7436f;
    quad.speakers[0].y = 0.1234f;
    quad.speakers[0].z = 0.9876f;
    // The slot is changed by way of the current set: select slot 2, overwrite the current set,
    // then save it back under the slot's own name. Without the save, only the current set would
    // hold the new position.
    source.setCurrentSpeakersSet(2);
    source.getCurrentSetForEditing() = quad;
    source.saveCurrentSpeakersSet(source.getSpeakersSetName(2), 2);

    auto fake = std::make_unique<FakeFileChooser>();
    // The raw pointer is taken before the move, since the dialog owns the chooser afterwards.
    // Tests use it to queue answers and read requests, so it is valid only as long as the dialog
    // keeps this chooser.
    chooser = fake.get();
    dialog.setFileChooser(std::move(fake));
    dialog.setPrompts(prompts.prompts());
    dialog.setSpeakerManager(&source);
    dialog.setSelectedLayout(IndexPopupToFloat(kActive, SpeakersManager::numSlots));
    // The clipboard is a plain string in the fixture, so the tests neither depend on the desktop's
    // clipboard nor alter it.
    dialog.getLayoutList().setClipboard(
        {[this] { return clipboard; }, [this](const juce::String& text) { clipboard = text; }});
  }

  SpeakersManager& working() { return dialog.getWorkingSpeakers(); }
  // Reads the stored slot, not the current set. During a drag in the view the two differ until the
  // mouse is released.
  const speakerPoint& slotSpeaker(int slot, int index) {
    return working().getSpeakersSet(slot).speakers[index];
  }
  // Pumps after the click because JUCE delivers action messages asynchronously; without it the
  // expectations could run before the dialog has heard of the click.
  void click(juce::Component& component, juce::Point<float> at = {5, 5}) {
    guitest::MouseDriver mouse(component, &input);
    mouse.click(at);
    guitest::pumpPending();
  }
  // Hands the message straight to the dialog's listener method, as if a child had broadcast it,
  // then lets any messages posted in response arrive.
  void send(const juce::String& message) {
    dialog.actionListenerCallback(message);
    guitest::pumpPending();
  }

  // Members are built in this order and destroyed in reverse. The environment therefore comes
  // first, so that its folders exist before the speaker banks are constructed and outlast them;
  // the prompt log likewise outlives the dialog that calls into it.
  editortest::Environment environment;
  guitest::FakeInputState input;
  editortest::PromptLog prompts;
  SpeakersManager source{2};
  EditLayout3DComponent dialog{nullptr};
  FakeFileChooser* chooser = nullptr;
  juce::String clipboard;
};

}  // namespace

// Does without the fixture, whose constructor has already chosen a layout. Here each value is the
// first one its dialog receives.
TEST(LayoutEditorOpening, TheLayoutParameterNamesTheEditedAndTheActiveSlot) {
  editortest::Environment environment;
  struct Case {
    float value;
    int slot;
  };
  // The parameter spans 0 to 1 over 32 slots, so slot n sits at n / 31. The value 0.5 falls midway
  // between slots 15 and 16 (0.5 * 31 = 15.5) and must give the upper one; 3 / 31 must give
  // exactly 3.
  for (const auto& c : {Case{1.0f, 31}, Case{0.5f, 16}, Case{0.0f, 0}, Case{3.0f / 31, 3}}) {
    EditLayout3DComponent dialog(nullptr);
    dialog.setSelectedLayout(c.value);
    EXPECT_EQ(dialog.getSelectedSlot(), c.slot) << c.value;
    EXPECT_EQ(dialog.getActiveSlot(), c.slot) << c.value;
    EXPECT_EQ(dialog.getLayoutList().selectedRow, c.slot) << c.value;
    // The list's own selectedRow and the selection of the JUCE list box inside it are separate
    // states, so both are checked.
    EXPECT_EQ(dialog.getLayoutList().getListBox().getSelectedRow(), c.slot) << c.value;
    EXPECT_EQ(dialog.getWidth(), 800);
    EXPECT_EQ(dialog.getHeight(), 600);
  }
}

TEST_F(LayoutEditorTest, ChoosingASlotShowsItsNameCountAndFirstSpeaker) {
  dialog.setItemClicked(2);
  EXPECT_EQ(dialog.getLayoutName().getText(), working().getSpeakersSetName(2));
  EXPECT_EQ(static_cast<int>(dialog.getChannelCount().getValue()), 4);
  // The number on show counts from one, while getSelectedSpeaker and the "Selected" message count
  // from zero.
  EXPECT_EQ(dialog.getSpeakerNumber().getText(), "1");
  // The room's 0 to 1 is shown as -1 to 1: 2 * 0.7436 - 1 = 0.4872 gives "0.49", 2 * 0.1234 - 1 =
  // -0.7532 gives "-0.75", and 2 * 0.9876 - 1 = 0.9752 gives "0.98".
  EXPECT_EQ(dialog.getCoordinateField(CoordinateField::x).getText(), "0.49");
  EXPECT_EQ(dialog.getCoordinateField(CoordinateField::y).getText(), "-0.75");
  EXPECT_EQ(dialog.getCoordinateField(CoordinateField::z).getText(), "0.98");
  EXPECT_EQ(dialog.getView().getSelectedSpeaker(), 0);
}

// A press and release without movement must not write the rounded text back; doing so would turn x
// from 0.7436 into 0.745.
TEST_F(LayoutEditorTest, APlainClickOnACoordinateFieldStoresNothing) {
  dialog.setItemClicked(2);
  click(dialog.getCoordinateField(CoordinateField::x));
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).x, 0.7436f);
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).y, 0.1234f);
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).z, 0.9876f);
}

// The tenth and the hundredth are in the field's units. The field's range is twice the stored one,
// so the slot moves by 0.05 and 0.005.
TEST_F(LayoutEditorTest, ADragStepOnAFieldMovesOnlyThatCoordinateByATenthOrAHundredthWithCtrl) {
  dialog.setItemClicked(2);
  struct Case {
    int keys;
    float expectedX;
  };
  float x = 0.7436f;
  // The cases build on each other: the plain step leaves 0.7936, and the ctrl step adds 0.005 to
  // that, hence x + 0.055 for the second. Swapping the cases would need new expected values.
  for (const auto& c : {Case{0, x + 0.05f}, Case{juce::ModifierKeys::ctrlModifier, x + 0.055f}}) {
    guitest::MouseDriver mouse(dialog.getCoordinateField(CoordinateField::x), &input);
    mouse.setKeys(juce::ModifierKeys(c.keys));
    mouse.press({20, 10});
    guitest::pumpPending();
    mouse.drag({20, 4});  // one step up: more than five pixels
    guitest::pumpPending();
    mouse.release({20, 4});
    guitest::pumpPending();
    // Checked after the release, so a release that stored the field's rounded text would fail here
    // as well.
    EXPECT_NEAR(slotSpeaker(2, 0).x, c.expectedX, 1e-6) << "keys " << c.keys;
    EXPECT_FLOAT_EQ(slotSpeaker(2, 0).y, 0.1234f);
    EXPECT_FLOAT_EQ(slotSpeaker(2, 0).z, 0.9876f);
  }
  // 2 * 0.7986 - 1 = 0.5972, shown with two decimals.
  EXPECT_EQ(dialog.getCoordinateField(CoordinateField::x).getText(), "0.60");
}

TEST_F(LayoutEditorTest, TypingACoordinateStoresThatCoordinateAndReformatsTheField) {
  dialog.setItemClicked(2);
  auto& field = dialog.getCoordinateField(CoordinateField::z);
  // With sendNotificationSync the listeners run before setText returns, so no pumping is needed
  // before reading the slot. The text -0.5 is stored as (-0.5 + 1) / 2 = 0.25.
  field.setText("-0.5", juce::sendNotificationSync);
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).z, 0.25f);
  // x must keep its full precision although its field shows only "0.49": an edit of one coordinate
  // must not store the other fields' texts.
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).x, 0.7436f);
  EXPECT_EQ(field.getText(), "-0.50");
  // The text 9 would convert to (9 + 1) / 2 = 5, far outside the 0 to 1 room, and is held at 1.
  field.setText("9", juce::sendNotificationSync);
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).z, 1.0f) << "held within the room";
}

TEST_F(LayoutEditorTest, SpeakerNamesAreCutToThirtyOneBytesAtACharacterBoundary) {
  dialog.setItemClicked(2);
  struct Case {
    juce::String typed, stored;
  };
  // An e with an acute accent, two bytes in UTF-8. Fifteen of them take 30 bytes and a sixteenth
  // would need 32, so the cut falls at 30 instead of splitting a character; with a leading "a" the
  // fifteen fill the 31 bytes exactly.
  const juce::String e = juce::String::fromUTF8("\xc3\xa9");
  for (const auto& c :
       {Case{juce::String::repeatedString("a", 40), juce::String::repeatedString("a", 31)},
        Case{juce::String::repeatedString(e, 20), juce::String::repeatedString(e, 15)},
        Case{"a" + juce::String::repeatedString(e, 20),
             "a" + juce::String::repeatedString(e, 15)}}) {
    dialog.getSpeakerName().setText(c.typed, juce::sendNotificationSync);
    // fromUTF8 reads up to the terminating zero, so the comparison also fails if the cut name is
    // not terminated.
    EXPECT_EQ(juce::String::fromUTF8(slotSpeaker(2, 0).name), c.stored);
  }
}

// The name must reach both the working bank and the list's row text, which comes from
// getRowString.
TEST_F(LayoutEditorTest, TypingTheLayoutNameRenamesTheSlot) {
  dialog.setItemClicked(3);
  dialog.getLayoutName().setText("My room", juce::sendNotificationSync);
  EXPECT_EQ(working().getSpeakersSetName(3), "My room");
  EXPECT_EQ(dialog.getRowString(3), "My room");
}

TEST_F(LayoutEditorTest, TheActiveSlotKeepsItsSpeakerCount) {
  // Slot 1 is still the edited slot from the fixture. The refused value must leave the control
  // too, and setting the control back to 2 must not raise a second alert, which the count of
  // exactly one shows.
  dialog.getChannelCount().setValue(6, juce::sendNotificationSync);
  EXPECT_EQ(working().getNumSpeakersInSet(kActive), 2);
  EXPECT_EQ(static_cast<int>(dialog.getChannelCount().getValue()), 2);
  ASSERT_EQ(prompts.alerts.size(), 1);
  EXPECT_TRUE(prompts.alerts[0].startsWith(
      "Edit Layout: You cannot change the number of channels of the active layout"));

  // The same change on an inactive slot goes through, and the alert count stays at the one from
  // the refusal above.
  dialog.setItemClicked(4);
  dialog.getChannelCount().setValue(6, juce::sendNotificationSync);
  EXPECT_EQ(working().getNumSpeakersInSet(4), 6);
  EXPECT_EQ(prompts.alerts.size(), 1);
}

// Speaker index 7 does not exist once the count is 3, so the dialog, the view and the number field
// must all return to the first speaker.
TEST_F(LayoutEditorTest, ACountChangeReturnsTheSelectionToTheFirstSpeaker) {
  dialog.setItemClicked(4);
  send("Selected 7");
  EXPECT_EQ(dialog.getSelectedSpeaker(), 7);
  EXPECT_EQ(dialog.getSpeakerNumber().getText(), "8");
  dialog.getChannelCount().setValue(3, juce::sendNotificationSync);
  EXPECT_EQ(dialog.getSelectedSpeaker(), 0);
  EXPECT_EQ(dialog.getView().getSelectedSpeaker(), 0);
  EXPECT_EQ(dialog.getSpeakerNumber().getText(), "1");
}

TEST_F(LayoutEditorTest, DraggingTheSelectedSpeakerInTheViewSnapsAndIsStoredOnRelease) {
  dialog.setItemClicked(2);
  auto& view = dialog.getView();
  // Registered before the press so that it records the whole sequence of messages the view sends.
  guitest::ActionRecorder messages(view);
  input.setKeyDown('M', true);
  guitest::MouseDriver mouse(view, &input);
  mouse.press({100, 100});
  // Right by 10 pixels: 0.7436 + 0.025 = 0.7686, no tenth near; up by 23 pixels: y 0.1234 +
  // 0.0575 = 0.1809, within a hundredth below 0.19, so it stays; then a further 4 pixels up to
  // 0.1909 snaps to 0.2.
  mouse.drag({110, 77});
  // While the button is down, the drag writes to the current set only. A pixel is worth 1 / 400 of
  // the room: 10 pixels make 0.025 and 23 make 0.0575.
  EXPECT_NEAR(working().getCurrentSet().speakers[0].x, 0.7686f, 1e-5);
  EXPECT_NEAR(working().getCurrentSet().speakers[0].y, 0.1809f, 1e-5);
  mouse.drag({110, 73});
  EXPECT_FLOAT_EQ(working().getCurrentSet().speakers[0].y, 0.2f);
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).y, 0.1234f) << "the slot follows on release";
  mouse.release({110, 73});
  // The view's release message is still queued here; pumping lets the dialog receive it and copy
  // the current set into the slot.
  guitest::pumpPending();
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).y, 0.2f);
  EXPECT_NEAR(slotSpeaker(2, 0).x, 0.7686f, 1e-5);
  // "Speakers update" must come once and last. It is the message that makes the dialog store the
  // current set.
  EXPECT_EQ(messages.messages.joinIntoString("|"), "Selected 0|Selected 0|Speakers update");
}

TEST_F(LayoutEditorTest, ShiftDragMovesTheSpeakerUpAndAltDragMovesTheCameraInstead) {
  dialog.setItemClicked(2);
  auto& view = dialog.getView();
  guitest::MouseDriver mouse(view, &input);
  mouse.setKeys(juce::ModifierKeys::shiftModifier);
  mouse.press({100, 100});
  // 40 pixels up make 0.1, and 0.9876 + 0.1 = 1.0876 is held at the ceiling of 1. With shift down
  // the same movement must leave y alone.
  mouse.drag({100, 60});
  EXPECT_NEAR(working().getCurrentSet().speakers[0].z, 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(working().getCurrentSet().speakers[0].y, 0.1234f);
  mouse.release({100, 60});

  // A copy of the camera, compared after the alt drag: 40 pixels to the right move the eye by
  // -0.1, while the speaker stays put.
  const ViewCamera before = view.getCamera();
  mouse.setKeys(juce::ModifierKeys::altModifier);
  mouse.press({100, 100});
  mouse.drag({140, 100});
  mouse.release({140, 100});
  EXPECT_FLOAT_EQ(view.getCamera().eyeX, before.eyeX - 0.1f);
  EXPECT_FLOAT_EQ(working().getCurrentSet().speakers[0].x, 0.7436f);
}

TEST_F(LayoutEditorTest, PadStepsScaleRotateAndMoveTheSlot) {
  dialog.setItemClicked(2);
  const SpeakerSets before = working().getSpeakersSet(2);
  // The centre is taken before the pad step, because the scaling expected below is about the
  // layout's centre as it was then.
  working().setCenterOfGravity(2);
  const auto centre = working().getCentre();
  // The second number is the vertical step, negative for upwards. Three steps up scale by 1 + 3 *
  // 0.01 = 1.03, so a speaker 0.2 from the centre in x ends 0.206 from it.
  send("SizeControl XYControler 0 -3 0");
  const SpeakerSets scaled = working().getSpeakersSet(2);
  for (int i = 0; i < before.count; ++i) {
    EXPECT_NEAR(scaled.speakers[i].x - centre[0], 1.03f * (before.speakers[i].x - centre[0]), 1e-5);
    EXPECT_NEAR(scaled.speakers[i].z - centre[2], 1.03f * (before.speakers[i].z - centre[2]), 1e-5);
  }
  EXPECT_NEAR(working().getCurrentSet().speakers[1].x, scaled.speakers[1].x, 1e-7)
      << "the view's current set follows";

  // H is held only around this one message, so that the later steps run without it. With it down,
  // the pad must leave x and y as the first step left them.
  input.setKeyDown('H', true);
  send("SizeControl XYControler 0 -10 0");
  input.setKeyDown('H', false);
  const SpeakerSets taller = working().getSpeakersSet(2);
  for (int i = 0; i < before.count; ++i) {
    EXPECT_FLOAT_EQ(taller.speakers[i].x, scaled.speakers[i].x) << "only the height changes";
    EXPECT_FLOAT_EQ(taller.speakers[i].y, scaled.speakers[i].y);
  }

  // One unit is a hundredth of the room: 5 adds 0.05 to x, and -2 adds 0.02 to y, since upwards on
  // the pad is negative.
  send("TranslateControl XYControler 5 -2 0");
  EXPECT_NEAR(working().getSpeakersSet(2).speakers[1].x, taller.speakers[1].x + 0.05f, 1e-5);
  EXPECT_NEAR(working().getSpeakersSet(2).speakers[1].y, taller.speakers[1].y + 0.02f, 1e-5);
  // The expected text is worked out from the stored value, so this checks that the field was
  // refreshed after the move, not where the speaker ended up.
  EXPECT_EQ(dialog.getCoordinateField(CoordinateField::x).getText(),
            juce::String(2 * working().getSpeakersSet(2).speakers[0].x - 1, 2));

  // The start and end messages of a pad drag carry no step; what is checked is the pad's cursor
  // changing and changing back.
  send("TranslateControl StartDragXYControler");
  EXPECT_EQ(dialog.getPad("TranslateControl").getMouseCursor(),
            juce::MouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor));
  send("TranslateControl EndDragXYControler");
  EXPECT_EQ(dialog.getPad("TranslateControl").getMouseCursor(),
            juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST_F(LayoutEditorTest, ArrowKeysMoveTheLayoutShiftLiftsItAltTurnsItAndCCentresIt) {
  dialog.setItemClicked(2);
  // Functions rather than values, since each key press changes the slot and the next comparison
  // needs a fresh reading.
  auto y0 = [this] { return working().getSpeakersSet(2).speakers[0].y; };
  auto z0 = [this] { return working().getSpeakersSet(2).speakers[0].z; };
  auto x0 = [this] { return working().getSpeakersSet(2).speakers[0].x; };
  const float y = y0(), x = x0();
  EXPECT_TRUE(dialog.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
  EXPECT_NEAR(y0(), y + 0.01f, 1e-6);
  const float z = z0();
  EXPECT_TRUE(dialog.keyPressed(
      juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)));
  EXPECT_NEAR(z0(), z - 0.01f, 1e-6);
  EXPECT_TRUE(dialog.keyPressed(
      juce::KeyPress(juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0)));
  EXPECT_NEAR(x0(), x - 0.01f, 1e-6) << "shift does not change left and right";

  // The expected turn is made by the same rotateSpeakersSet on a copy of the bank, so this pins
  // which axis and angle the key uses, not the rotation's arithmetic. The copy has to be taken
  // before the key is pressed.
  SpeakersManager reference{2};
  reference.copy(working());
  reference.rotateSpeakersSet(2, 0, -0.035f);
  EXPECT_TRUE(dialog.keyPressed(
      juce::KeyPress(juce::KeyPress::upKey,
                     juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier, 0)));
  EXPECT_FLOAT_EQ(y0(), reference.getSpeakersSet(2).speakers[0].y) << "alt wins over shift";

  EXPECT_TRUE(dialog.keyPressed(juce::KeyPress('c')));
  // getCentre returns what was last computed, so the centre is worked out again after the key has
  // moved the layout.
  working().setCenterOfGravity(2);
  EXPECT_NEAR(working().getCentre()[0], 0.5f, 1e-5);
  EXPECT_NEAR(working().getCentre()[1], 0.5f, 1e-5);
  // False leaves a key to the parent component in JUCE, which is how Escape gets from the dialog
  // to the window around it.
  EXPECT_FALSE(dialog.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
  EXPECT_FALSE(dialog.keyPressed(juce::KeyPress('m')));
}

TEST_F(LayoutEditorTest, DroppingARowMovesTheSlotAndTheActiveSlotFollowsItsLayout) {
  const juce::String activeName = working().getSpeakersSetName(kActive);
  dialog.setItemClicked(0);
  send("Drag 3");  // slot 0 goes to 3, slots 1..3 move up by one
  EXPECT_EQ(dialog.getSelectedSlot(), 3);
  EXPECT_EQ(dialog.getLayoutList().selectedRow, 3);
  EXPECT_EQ(dialog.getActiveSlot(), 0);
  EXPECT_EQ(working().getSpeakersSetName(0), activeName);

  // Now the active layout itself is the one being dragged; before, it only shifted because another
  // row passed it.
  dialog.setItemClicked(0);
  send("Drag 5");
  EXPECT_EQ(dialog.getActiveSlot(), 5);
  EXPECT_EQ(working().getSpeakersSetName(5), activeName);
}

TEST_F(LayoutEditorTest, CopyingOntoTheActiveSlotMustKeepItsSpeakerCount) {
  const SpeakerSets active = working().getSpeakersSet(kActive);
  // The message names only the target; the source is the edited slot. Slot 2 has four speakers and
  // the active slot two, so this copy must be refused with an alert.
  dialog.setItemClicked(2);
  send("Copy 1");
  EXPECT_EQ(working().getNumSpeakersInSet(kActive), active.count);
  EXPECT_EQ(dialog.getSelectedSlot(), 2) << "a refused drop selects nothing";
  EXPECT_EQ(prompts.alerts.size(), 1);

  dialog.setItemClicked(6);  // two speakers too
  // Guards the premise: with differing counts the copy below would be refused, and the failure
  // would seem to lie in the copying.
  ASSERT_EQ(working().getNumSpeakersInSet(6), active.count);
  send("Copy 1");
  EXPECT_EQ(dialog.getSelectedSlot(), 1);
  EXPECT_EQ(working().getSpeakersSetName(1), working().getSpeakersSetName(6));

  dialog.setItemClicked(2);
  send("Copy 5");
  EXPECT_EQ(working().getNumSpeakersInSet(5), 4);
  EXPECT_EQ(dialog.getSelectedSlot(), 5);
}

TEST_F(LayoutEditorTest, TheListCopiesAndPastesOneLayoutOrTheWholeBank) {
  auto& list = dialog.getLayoutList();
  list.listBoxItemClicked(4, guitest::mouseEvent(list, {5, 5}));
  EXPECT_EQ(dialog.getSelectedSlot(), 4);
  // Kept in a named variable because the iterator refers to the items inside the menu; iterating
  // over a temporary would leave it dangling.
  const juce::PopupMenu menu = list.buildMenu();
  juce::PopupMenu::MenuItemIterator items(menu);
  ASSERT_TRUE(items.next());
  EXPECT_EQ(items.getItem().text, "Copy '" + working().getSpeakersSetName(4) + "'");
  ASSERT_TRUE(items.next());
  EXPECT_EQ(items.getItem().text, "Copy all layouts");
  EXPECT_FALSE(items.next()) << "nothing to paste yet";

  list.menuItemChosen(LayoutListComponent::copyLayout);
  EXPECT_EQ(clipboard, LayoutClipboard::oneLayoutText(working(), 4));
  list.listBoxItemClicked(9, guitest::mouseEvent(list, {5, 5}));
  const juce::PopupMenu withPaste = list.buildMenu();
  juce::PopupMenu::MenuItemIterator pasteItems(withPaste);
  juce::String pasteText;
  // Finds the entry by its ID, so the test does not depend on where the menu places it. next() has
  // to succeed before getItem() may be read.
  while (pasteItems.next())
    if (pasteItems.getItem().itemID == LayoutListComponent::paste)
      pasteText = pasteItems.getItem().text;
  EXPECT_EQ(pasteText, "Paste '" + working().getSpeakersSetName(4) + "'");
  list.menuItemChosen(LayoutListComponent::paste);
  EXPECT_EQ(working().getSpeakersSetName(9), working().getSpeakersSetName(4));
  EXPECT_EQ(working().getNumSpeakersInSet(9), working().getNumSpeakersInSet(4));
  EXPECT_EQ(dialog.getLayoutName().getText(), working().getSpeakersSetName(4))
      << "the pasted slot is shown";

  list.menuItemChosen(LayoutListComponent::copyAllLayouts);
  EXPECT_TRUE(clipboard.startsWith("All Layouts\n"));
  const juce::String bank = clipboard;
  // Overwrites the slots other than the active one. Without this, the comparison with the copied
  // bank would hold even if the paste did nothing.
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot)
    if (slot != kActive) working().initSetToDefault(slot, 3);
  list.listBoxItemClicked(7, guitest::mouseEvent(list, {5, 5}));
  // The menu itself is not looked at, but building it first keeps the order of a real paste: open
  // the menu, then choose from it.
  list.buildMenu();
  list.menuItemChosen(LayoutListComponent::paste);
  EXPECT_EQ(LayoutClipboard::allLayoutsText(working()), bank);
  EXPECT_EQ(dialog.getSelectedSlot(), 7);
}

TEST_F(LayoutEditorTest, AGarbagePasteIsRefusedWithAMessageAndChangesNothing) {
  auto& list = dialog.getLayoutList();
  const juce::String before = LayoutClipboard::allLayoutsText(working());
  // Starts with the heading of a whole bank and a plausible XML opening, but the element is not
  // closed. The text therefore gets past a look at its first line and has to be refused when its
  // contents are read.
  clipboard = "All Layouts\n<?xml version=\"1.0\"?><Speakers name=\"x\">";
  list.listBoxItemClicked(3, guitest::mouseEvent(list, {5, 5}));
  list.buildMenu();
  list.menuItemChosen(LayoutListComponent::paste);
  EXPECT_EQ(LayoutClipboard::allLayoutsText(working()), before);
  ASSERT_EQ(prompts.alerts.size(), 1);
  EXPECT_TRUE(prompts.alerts[0].startsWith("Paste layout"));
}

TEST_F(LayoutEditorTest, SaveAddsTheExtensionBeforeAskingAboutTheFileItWillWrite) {
  const juce::File folder = environment.folder("saved");
  const juce::File written = folder.getChildFile("room.lay");
  // Puts a file where the save will land. The chooser answers "room" without an extension, so a
  // check of that name would find nothing and overwrite "room.lay" without a question.
  written.replaceWithText("keep me");
  dialog.setItemClicked(2);

  prompts.answer = false;
  // The fake chooser uses up one answer per request, so each click on a file button needs its
  // answer queued beforehand.
  chooser->answers = {folder.getChildFile("room")};
  click(dialog.getButton("Save"));
  ASSERT_EQ(prompts.questions.size(), 1);
  EXPECT_TRUE(prompts.questions[0].startsWith("Save Channels Layout: \"room.lay\" already exists"));
  EXPECT_EQ(written.loadFileAsString(), "keep me");

  prompts.answer = true;
  chooser->answers = {folder.getChildFile("room")};
  click(dialog.getButton("Save"));
  EXPECT_EQ(prompts.questions.size(), 2);
  EXPECT_TRUE(SpeakersManager::isLayoutStringValid(written.loadFileAsString()));

  chooser->answers = {folder.getChildFile("other.xml")};
  click(dialog.getButton("Save"));
  EXPECT_TRUE(folder.getChildFile("other.xml").existsAsFile()) << "an extension is kept";
  EXPECT_EQ(prompts.questions.size(), 2) << "a new file is written without asking";
  ASSERT_EQ(chooser->requests.size(), 3u);
  EXPECT_EQ(chooser->requests[0].title, "Save Channels Layout");
  EXPECT_EQ(chooser->requests[0].patterns, "*.lay");
  EXPECT_TRUE(chooser->requests[0].save);
  // The third request must start in the folder that the second one saved to.
  EXPECT_EQ(chooser->requests[2].startFolder, folder) << "the folder of the last save";
}

TEST_F(LayoutEditorTest, SaveAllWritesTheBankAndAsksAboutTheAlaFile) {
  const juce::File folder = environment.folder("banks");
  // The first save finds no "all.ala" and must not ask. The second gets the same bare name and
  // must ask about the file with its extension.
  chooser->answers = {folder.getChildFile("all")};
  click(dialog.getButton("Save All"));
  const juce::File bank = folder.getChildFile("all.ala");
  ASSERT_TRUE(bank.existsAsFile());
  EXPECT_TRUE(prompts.questions.isEmpty());
  chooser->answers = {folder.getChildFile("all")};
  click(dialog.getButton("Save All"));
  ASSERT_EQ(prompts.questions.size(), 1);
  EXPECT_TRUE(prompts.questions[0].startsWith("Save All Layout: \"all.ala\" already exists"));
}

TEST_F(LayoutEditorTest, LoadReadsALayoutIntoTheEditedSlotAndRefusesOtherFiles) {
  const juce::File folder = environment.folder("layouts");
  const juce::File octo = folder.getChildFile("octo.lay");
  // Slot 4 has eight speakers, so loading the file into another slot shows in the speaker count.
  ASSERT_TRUE(working().saveXMLSpeakersSet(octo, 4));
  const juce::File junk = folder.getChildFile("junk.lay");
  junk.replaceWithText("not a layout");

  dialog.setItemClicked(9);
  chooser->answers = {octo};
  click(dialog.getButton("Load"));
  EXPECT_EQ(working().getNumSpeakersInSet(9), 8);
  EXPECT_EQ(static_cast<int>(dialog.getChannelCount().getValue()), 8) << "the slot is shown anew";
  EXPECT_EQ(chooser->requests.back().patterns, "*.xml;*.lay");

  chooser->answers = {junk};
  click(dialog.getButton("Load"));
  EXPECT_EQ(working().getNumSpeakersInSet(9), 8);
  ASSERT_EQ(prompts.alerts.size(), 1);
  EXPECT_TRUE(prompts.alerts[0].contains("junk.lay"));

  // The same file that loaded into slot 9 is refused here, because eight speakers would change the
  // active layout's count of two.
  dialog.setItemClicked(kActive);
  chooser->answers = {octo};
  click(dialog.getButton("Load"));
  EXPECT_EQ(working().getNumSpeakersInSet(kActive), 2);
  ASSERT_EQ(prompts.alerts.size(), 2);
  EXPECT_TRUE(prompts.alerts[1].startsWith("Import layout")) << prompts.alerts[1];

  chooser->answers = {};
  click(dialog.getButton("Load"));
  EXPECT_EQ(prompts.alerts.size(), 2) << "a cancelled chooser changes nothing";
}

TEST_F(LayoutEditorTest, LoadAllShowsTheLoadedEditedSlotSoThatItIsNotWrittenBack) {
  const juce::File bank = environment.folder("banks").getChildFile("bank.ala");
  // Saved before the edit below, so the file holds x = 0.7436 while the slot and the current set
  // go to 0.
  ASSERT_TRUE(working().saveAllSpeakersSet(bank));
  dialog.setItemClicked(2);
  const float loadedX = working().getSpeakersSet(2).speakers[0].x;
  // The edited slot changes after the bank was saved.
  dialog.getCoordinateField(CoordinateField::x).setText("-1", juce::sendNotificationSync);
  ASSERT_FLOAT_EQ(slotSpeaker(2, 0).x, 0.0f);

  chooser->answers = {bank};
  click(dialog.getButton("Load All"));
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).x, loadedX);
  // The current set has to be reloaded along with the slot. If it kept x = 0, the next "Speakers
  // update" would store that over the loaded layout, which is what the message sent below tries.
  EXPECT_FLOAT_EQ(working().getCurrentSet().speakers[0].x, loadedX);
  EXPECT_EQ(dialog.getCoordinateField(CoordinateField::x).getText(), "0.49");
  send("Speakers update");
  EXPECT_FLOAT_EQ(slotSpeaker(2, 0).x, loadedX) << "no stale copy goes back into the slot";
}

TEST_F(LayoutEditorTest, SaveAsDefaultAsksFirstAndWritesTheUserBank) {
  // The folder lies inside the fixture's temporary data folders, so the file cannot be left over
  // from an earlier run and the first check of its absence means something.
  const juce::File userBank =
      juce::File(SpeakersManager::getDefaultLayoutFolder()).getChildFile("defaultUserLayout.ala");
  prompts.answer = false;
  click(dialog.getButton("Save as Default"));
  EXPECT_FALSE(userBank.exists());
  prompts.answer = true;
  click(dialog.getButton("Save as Default"));
  EXPECT_TRUE(userBank.existsAsFile());
  ASSERT_EQ(prompts.questions.size(), 2);
  EXPECT_EQ(prompts.questions[0],
            "Save as Default: Are you sure to use the current layouts bank as default ?");
}

TEST_F(LayoutEditorTest, ButtonsActOnceOnThePress) {
  dialog.setItemClicked(7);
  dialog.getLayoutName().setText("renamed", juce::sendNotificationSync);
  auto& button = dialog.getButton("Default");
  guitest::MouseDriver mouse(button, &input);
  mouse.press({5, 5});
  EXPECT_EQ(working().getSpeakersSetName(7), "Front Stereo") << "Default acts on the press";
  // Renaming between press and release makes a second action visible: if the release also applied
  // the default, the name would be "Front Stereo" again.
  dialog.getLayoutName().setText("renamed again", juce::sendNotificationSync);
  mouse.release({5, 5});
  EXPECT_EQ(working().getSpeakersSetName(7), "renamed again") << "and not on the release";

  dialog.setItemClicked(5);
  guitest::MouseDriver reset(dialog.getButton("Reset All"), &input);
  reset.press({5, 5});
  EXPECT_EQ(dialog.getSelectedSlot(), 1);
  EXPECT_EQ(working().getSpeakersSetName(7), "empty");
  // The same trick for Reset All, which selects slot 1. With slot 5 chosen again, a reset on the
  // release would pull the selection back to 1.
  dialog.setItemClicked(5);
  reset.release({5, 5});
  EXPECT_EQ(dialog.getSelectedSlot(), 5);
}

TEST_F(LayoutEditorTest, TheSpeakerNumberMenuListsTheSpeakersAndSelectsOne) {
  dialog.setItemClicked(4);
  const juce::PopupMenu menu = dialog.buildSpeakerMenu();
  juce::PopupMenu::MenuItemIterator items(menu);
  int count = 0;
  while (items.next()) {
    ++count;
    EXPECT_EQ(items.getItem().text, juce::String(count));
    // The tick marks the selected speaker, which is the first one right after a slot is chosen.
    EXPECT_EQ(items.getItem().isTicked, count == 1);
  }
  EXPECT_EQ(count, 8);
  // Menu IDs are the shown numbers, so ID 6 is speaker index 5. JUCE reports a dismissed menu as
  // 0, which must not be turned into index -1.
  dialog.speakerMenuItemChosen(6);
  EXPECT_EQ(dialog.getSelectedSpeaker(), 5);
  EXPECT_EQ(dialog.getView().getSelectedSpeaker(), 5);
  EXPECT_EQ(dialog.getSpeakerNumber().getText(), "6");
  dialog.speakerMenuItemChosen(0);
  EXPECT_EQ(dialog.getSelectedSpeaker(), 5) << "a dismissed menu changes nothing";
}

TEST_F(LayoutEditorTest, TheViewMenuTogglesItsSwitchesAndAppliesPresets) {
  auto& view = dialog.getView();
  EXPECT_EQ(view.getCamera().fieldOfView, 30) << "the view opens at the 3D preset";
  EXPECT_TRUE(view.getDisplayFlags().projectionOnPlanes);
  view.menuItemChosen(9);
  EXPECT_TRUE(view.getDisplayFlags().allInfos);
  view.menuItemChosen(4);
  EXPECT_FALSE(view.getDisplayFlags().projectionOnPlanes);
  view.menuItemChosen(5);
  EXPECT_EQ(view.getCamera().rotationX, 90);
  const juce::PopupMenu menu = view.buildMenu();
  juce::PopupMenu::MenuItemIterator items(menu);
  juce::StringArray texts;
  // Flattens the menu into one line, with "-" for a separator and "*" after a ticked entry, so
  // that order, texts and ticks are compared at once.
  while (items.next())
    texts.add(items.getItem().isSeparator
                  ? "-"
                  : items.getItem().text + (items.getItem().isTicked ? "*" : ""));
  EXPECT_EQ(texts.joinIntoString("|"),
            "Display All Infos*|Projection on planes|-|Top view|Front view|3D view");
  // The view handles 'm' itself, whereas the dialog declines it. Arrow keys go the other way: the
  // view declines them so that they can reach the dialog, which moves the layout.
  EXPECT_TRUE(view.keyPressed(juce::KeyPress('m')));
  EXPECT_FALSE(view.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
}
