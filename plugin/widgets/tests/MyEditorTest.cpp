/*
 * Tests the editor base class: its size rules, text entry, updates, look and feel, host resizing
 * and scaling. Small subclasses of the effect and the editor record what reaches them. Most cases
 * call the editor directly; the change message case has to run the message loop, because JUCE
 * delivers those messages later.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyEditor.h"
#include "ProbeEffect.h"

namespace {

// Reads text as a plain number and keeps the value the host parameter received, unclipped.
struct TextProbe : ProbeEffect {
  // Does not clip, so any limit seen in the tests was applied by the editor.
  float getIndexedParameterValueFromText(int, const juce::String& text) override {
    return text.getFloatValue();
  }
  void setIndexedParameter(int index, float value) override {
    received = value;
    ProbeEffect::setIndexedParameter(index, value);
  }
  // Starts outside 0 to 1, so a call that never came cannot pass for a valid value.
  float received = -1;
};

struct CountingEditor : MyEditor {
  explicit CountingEditor(MyEffect& e) : MyEditor(e) {}
  void updateParametersFromFilter() override { ++updates; }
  int updates = 0;
};

struct ResizableEditor : CountingEditor {
  explicit ResizableEditor(MyEffect& e) : CountingEditor(e) {
    constrainer.setSizeLimits(300, 250, 1200, 1000);
    // Called from this constructor's body, where the virtual getConstrainer() already resolves to
    // the override below. The size limits are set before it.
    enableHostResizing();
  }
  juce::ComponentBoundsConstrainer* getConstrainer() override { return &constrainer; }
};

TEST(MyEditor, SizeChangesOnlyWhenBothSidesAreNonZero) {
  TextProbe effect;
  CountingEditor editor(effect);
  editor.setSize(500, 400);
  // One zero side rejects the whole size: the height of 300 must not be taken over either.
  editor.setSize(0, 300);
  editor.setSize(400, 0);
  EXPECT_EQ(editor.getWidth(), 500);
  EXPECT_EQ(editor.getHeight(), 400);
}

TEST(MyEditor, TextSetsTheParameterWithinZeroToOne) {
  TextProbe effect;
  CountingEditor editor(effect);
  struct Case {
    const char* text;
    float value;
  };
  // "1.7" has to reach the effect as 1 and "-3" as 0; checking `received` shows that the value was
  // clipped before the call.
  for (const auto& c : {Case{"1.7", 1.0f}, Case{"-3", 0.0f}, Case{"0.25", 0.25f}}) {
    editor.setParameter(0, c.text);
    EXPECT_FLOAT_EQ(effect.received, c.value) << c.text;
    EXPECT_FLOAT_EQ(effect.getIndexedParameter(0), c.value) << c.text;
  }
}

TEST(MyEditor, EveryChangeMessageOfTheProcessorPullsTheParametersOnce) {
  TextProbe effect;
  CountingEditor editor(effect);
  EXPECT_TRUE(effect.isParameterChanged(0)) << "the first update refreshes every widget";
  effect.sendChangeMessage();
  EXPECT_TRUE(guitest::pumpUntil([&] { return editor.updates > 0; }));
  // Pumps a little longer after the first update, so that a second one would be noticed.
  guitest::pumpMessages(20);
  EXPECT_EQ(editor.updates, 1);
}

TEST(MyEditor, ItsLookAndFeelIsTheDefaultUntilTheEditorCloses) {
  TextProbe first, second;
  auto older = std::make_unique<CountingEditor>(first);
  auto newer = std::make_unique<CountingEditor>(second);
  auto& whileOpen = juce::LookAndFeel::getDefaultLookAndFeel();
  EXPECT_NE(dynamic_cast<juce::LookAndFeel_V3*>(&whileOpen), nullptr);
  // The newer editor closes while the older is still open, and the default must already be JUCE's
  // own.
  newer.reset();
  auto& afterClose = juce::LookAndFeel::getDefaultLookAndFeel();
  EXPECT_NE(dynamic_cast<juce::LookAndFeel_V4*>(&afterClose), nullptr)
      << "JUCE's own default, not a deleted one";
  juce::Label orphan;
  // A component with no parent and no look and feel of its own uses the default, so this would
  // expose a dangling one.
  EXPECT_EQ(&orphan.getLookAndFeel(), &afterClose);
  older.reset();
  EXPECT_NE(dynamic_cast<juce::LookAndFeel_V4*>(&juce::LookAndFeel::getDefaultLookAndFeel()),
            nullptr);
}

TEST(MyEditor, HostResizingUsesTheEditorsOwnConstrainer) {
  TextProbe effect;
  CountingEditor plain(effect);
  plain.enableHostResizing();
  EXPECT_FALSE(plain.isResizable());
  ResizableEditor resizable(effect);
  EXPECT_TRUE(resizable.isResizable());
  // The qualified call skips the override and reads the constrainer that JUCE itself stored, which
  // is the one a host resize goes through.
  EXPECT_EQ(resizable.juce::AudioProcessorEditor::getConstrainer(),
            &resizable.getBoundsConstrainer());
  // As the wrapper does when the host proposes a size.
  resizable.juce::AudioProcessorEditor::getConstrainer()->setBoundsForComponent(
      &resizable, {0, 0, 100, 100}, false, false, true, true);
  EXPECT_EQ(resizable.getWidth(), 300) << "the constrainer's minimum holds";
  EXPECT_EQ(resizable.getHeight(), 250);
}

TEST(MyEditor, ScaleStepsResizeFromTheStoredEditorSize) {
  TextProbe effect;
  // The stored size is set before the editor exists, and scaling starts from it: 600 x 500 at 1.1
  // gives 660 x 550.
  effect.editorWidth = 600;
  effect.editorHeight = 500;
  CountingEditor editor(effect);
  editor.incrScale();
  EXPECT_NEAR(editor.getScale(), 1.1f, 1e-6);
  EXPECT_EQ(editor.getWidth(), 660);
  EXPECT_EQ(editor.getHeight(), 550);
  editor.decrScale();
  // The first step down returns to 1.0; the second has to stay there.
  editor.decrScale();
  EXPECT_NEAR(editor.getScale(), 1.0f, 1e-6) << "never below 1";
  // The desktop scale belongs to the whole process, so it is put back for the cases that follow.
  juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
}

}  // namespace
