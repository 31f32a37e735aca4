/*
 * Presses, drags, edits and paints one small label and checks what its owner would learn from it.
 * Change messages arrive later than the act that caused them, so the fixture copies dragState
 * inside the change handler, at delivery, and seen() pumps the queue, returns the copies as text
 * and empties the list. A test therefore acts first and calls seen() next; an act that is not
 * drained shows up in the next reading.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyJuceLabel.h"

namespace {

class MyJuceLabelTest : public ::testing::Test {
 protected:
  MyJuceLabelTest() {
    label.setBounds(0, 0, 60, 16);
    counter.onChange = [this] { states.add(label.dragState); };
  }
  // The owner's view: the state read when each change message arrives.
  juce::String seen() {
    // Messages are queued, so without this pump the last act would be missing here.
    guitest::pumpPending();
    juce::StringArray texts;
    for (float s : states) texts.add(juce::String((int)s));
    states.clear();
    return texts.joinIntoString(" ");
  }

  guitest::FakeInputState input;
  MyJuceLabel label{"value", "0.5"};
  guitest::ChangeCounter counter{label};
  juce::Array<float> states;
};

TEST_F(MyJuceLabelTest, PressWithoutMovementReportsPressThenRelease) {
  guitest::MouseDriver mouse(label, &input);
  mouse.press({30, 8});
  EXPECT_EQ(seen(), "2");
  mouse.release({30, 8});
  EXPECT_EQ(seen(), "-2");
}

TEST_F(MyJuceLabelTest, DragStepsNeedMoreThanFivePixelsFromTheLastReference) {
  struct Step {
    float y;
    const char* reported;
  };
  // Pressed at y = 50: 5 up is not enough, 6 up is; each step moves the reference to the
  // pointer, and one event reports one step however far it went.
  const Step steps[] = {{45, ""},     {44, "1"},   {41, ""},      {39, ""},
                        {38.9f, "1"}, {43.9f, ""}, {44.0f, "-1"}, {84.0f, "-1"}};
  guitest::MouseDriver mouse(label, &input);
  mouse.press({30, 50});
  // Drains the press's own 2, which would otherwise be read as part of the first step.
  seen();
  // After the 1 at y = 44 the reference is 44: 39 is exactly 5 away and silent, 38.9 is 5.1 away
  // and reports. From 38.9 the way down to 44 is again 5.1 and gives -1; the last row moves 40
  // pixels and still gives a single -1.
  for (const auto& step : steps) {
    mouse.drag({30, step.y});
    EXPECT_EQ(seen(), step.reported) << "drag to y = " << step.y;
  }
  mouse.release({30, 84.0f});
  EXPECT_EQ(seen(), "-2");
}

TEST_F(MyJuceLabelTest, MessagesSentBeforeDeliveryArriveAsOneWithTheLatestState) {
  guitest::MouseDriver mouse(label, &input);
  // No pump between press and release, so the handler runs once and finds the release state; the 2
  // is never seen.
  mouse.press({30, 8});
  mouse.release({30, 8});
  EXPECT_EQ(seen(), "-2");
  EXPECT_EQ(counter.count, 1);
}

TEST_F(MyJuceLabelTest, SettingTheSameTextChangesNothing) {
  struct Listener : juce::Label::Listener {
    int changes = 0;
    void labelTextChanged(juce::Label*) override { ++changes; }
  } listener;
  label.addListener(&listener);
  label.setText("0.5", juce::sendNotificationSync);
  EXPECT_EQ(listener.changes, 0);
  label.setText("0.6", juce::sendNotificationSync);
  EXPECT_EQ(listener.changes, 1);
  // The listener is a local and dies before the fixture's label, so it has to be taken off first.
  label.removeListener(&listener);
}

TEST_F(MyJuceLabelTest, NumericOnlyEditorRefusesLettersAndNamesAcceptAnything) {
  label.setEditable(false, true, false);
  label.showEditor();
  ASSERT_NE(label.getCurrentTextEditor(), nullptr);
  // An empty editor makes whatever passes the filter the whole result: minus, digits and point
  // stay, the x is dropped.
  label.getCurrentTextEditor()->setText("");
  label.getCurrentTextEditor()->insertTextAtCaret("-1.5x");
  EXPECT_EQ(label.getCurrentTextEditor()->getText(), "-1.5");
  label.hideEditor(true);

  // The editor above was closed first because showEditor() builds a new one only when none is
  // open.
  label.numericOnly = false;
  label.showEditor();
  label.getCurrentTextEditor()->setText("");
  label.getCurrentTextEditor()->insertTextAtCaret("Left 1");
  EXPECT_EQ(label.getCurrentTextEditor()->getText(), "Left 1");
  EXPECT_EQ(label.getCurrentTextEditor()->findColour(juce::TextEditor::textColourId),
            juce::Colours::white);
  label.hideEditor(true);
}

TEST_F(MyJuceLabelTest, TextColourReturnsToTheHouseColourAtTheNextPaint) {
  label.setColour(juce::Label::textColourId, juce::Colours::red);
  guitest::paintToImage(label);
  EXPECT_EQ(label.findColour(juce::Label::textColourId), normalColour);
  label.syncAllowed = true;
  label.setSyncMode(true);
  const auto image = guitest::paintToImage(label);
  EXPECT_EQ(label.findColour(juce::Label::textColourId), synchroColour);
  EXPECT_GT(guitest::countPixelsNear(image, image.getBounds(), synchroColour, 30), 3);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 1, 1), juce::Colours::black));
}

TEST_F(MyJuceLabelTest, ShiftPressTogglesSyncModeOnlyWhenAllowed) {
  guitest::MouseDriver mouse(label, &input);
  mouse.setKeys(juce::ModifierKeys::shiftModifier);
  mouse.press({30, 8});
  EXPECT_EQ(seen(), "2") << "without syncAllowed a shift-press is a plain press";
  mouse.release({30, 8});
  seen();

  label.syncAllowed = true;
  // Shift is still held from setKeys, so the same press now toggles and reports 0 instead of 2.
  mouse.press({30, 8});
  EXPECT_EQ(seen(), "0");
  EXPECT_TRUE(label.isSyncMode());
  EXPECT_FALSE(label.isEditableOnDoubleClick());
  // 22 pixels down is far beyond the five-pixel limit and would report a step after a plain press.
  mouse.drag({30, 30});
  mouse.release({30, 30});
  EXPECT_EQ(seen(), "") << "no step and no release after a toggle";
  mouse.press({30, 8});
  EXPECT_FALSE(label.isSyncMode());
  EXPECT_TRUE(label.isEditableOnDoubleClick());
}

TEST_F(MyJuceLabelTest, HighlightFramesTheWholeLabel) {
  label.SetControlHighliteInfo(true, 2);
  const auto image = guitest::paintToImage(label);
  const juce::Colour green(0xFF90EE90);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 0, 0), green));
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 59, 15), green));
  // One pixel in from the corner is already clear of green, so the frame is one pixel thick.
  EXPECT_FALSE(guitest::coloursNear(guitest::pixelAt(image, 1, 1), green));
  label.SetControlHighliteInfo(false, 2);
  EXPECT_FALSE(guitest::coloursNear(guitest::pixelAt(guitest::paintToImage(label), 0, 0), green));
}

TEST_F(MyJuceLabelTest, KeysPassToTheHost) {
  EXPECT_FALSE(label.getWantsKeyboardFocus());
  EXPECT_FALSE(label.keyPressed(juce::KeyPress('a')));
}

}  // namespace
