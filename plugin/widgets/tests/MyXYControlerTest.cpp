/*
 * Feeds a drag pad with synthetic mouse input and compares the text messages it sends. A gesture
 * gives a start message, a step for each real movement and an end message, all beginning with the
 * pad's name. A step adds the x and y change since the previous position and a flag for the right
 * button. Delivery is asynchronous, so delivered() pumps before it reads. The closing tests look
 * at the painted caption and frame and at the small coordinate helper.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyXYControler.h"

namespace {

class MyXYControlerTest : public ::testing::Test {
 protected:
  MyXYControlerTest() { pad.setBounds(0, 0, 100, 100); }
  // Clearing the recorder means that each call returns only what arrived since the previous one,
  // which the loop over several gestures needs.
  juce::String delivered() {
    guitest::pumpPending();
    const auto text = recorder.messages.joinIntoString(" | ");
    recorder.messages.clear();
    return text;
  }
  guitest::FakeInputState input;
  MyXYControler pad{"SizeControl"};
  // Declared after the pad, so it is built once the pad exists and destroyed before it.
  guitest::ActionRecorder recorder{pad};
};

TEST_F(MyXYControlerTest, DragReportsRelativeStepsBetweenStartAndEnd) {
  guitest::MouseDriver mouse(pad, &input);
  mouse.press({50, 50});
  mouse.drag({53, 48});
  // Repeating the position is no movement, so the expected text holds a single step: 53 - 50 = 3
  // and 48 - 50 = -2.
  mouse.drag({53, 48});
  mouse.release({53, 48});
  EXPECT_EQ(delivered(),
            "SizeControl StartDragXYControler | SizeControl XYControler 3 -2 0 | "
            "SizeControl EndDragXYControler");
}

TEST_F(MyXYControlerTest, RightButtonIsFlaggedInEveryStep) {
  guitest::MouseDriver mouse(pad, &input);
  mouse.press({10, 10}, juce::ModifierKeys::rightButtonModifier);
  mouse.drag({11, 10});
  mouse.release({11, 10});
  EXPECT_EQ(recorder.messages.size(), 0) << "delivered asynchronously";
  EXPECT_EQ(delivered(),
            "SizeControl StartDragXYControler | SizeControl XYControler 1 0 1 | "
            "SizeControl EndDragXYControler");
}

TEST_F(MyXYControlerTest, ShiftLocksThePadToTheAxisOfTheFirstMovement) {
  struct Case {
    juce::Point<float> first, second;
    const char* steps;
  };
  // The first movement decides the axis and the other one is dropped for the rest of the gesture.
  // In the second case (3, 1) locks to horizontal, so the following (2, 9) is sent as 2 0. In the
  // third, the later movement is purely horizontal on a vertical lock, which leaves nothing to
  // send.
  const Case cases[] = {
      // Equal magnitudes lock to vertical.
      {{52, 52}, {57, 53}, "XYControler 0 2 0 | XYControler 0 1 0"},
      {{53, 51}, {55, 60}, "XYControler 3 0 0 | XYControler 2 0 0"},
      {{50, 47}, {58, 47}, "XYControler 0 -3 0"},
  };
  for (const auto& c : cases) {
    // The cases share one pad, so a lock that outlived its gesture would spoil the next case.
    guitest::MouseDriver mouse(pad, &input);
    mouse.setKeys(juce::ModifierKeys::shiftModifier);
    mouse.press({50, 50});
    mouse.drag({50, 50});  // no movement: no step and the lock stays pending
    mouse.drag(c.first);
    mouse.drag(c.second);
    mouse.release(c.second);
    // The table leaves out the pad's name; the replace puts it in front of each step.
    EXPECT_EQ(delivered(),
              juce::String("SizeControl StartDragXYControler | ") +
                  juce::String(c.steps).replace("XYControler", "SizeControl XYControler") +
                  " | SizeControl EndDragXYControler");
  }
}

TEST_F(MyXYControlerTest, DisabledPadSendsNothing) {
  pad.setEnabled(false);
  guitest::MouseDriver mouse(pad, &input);
  mouse.press({10, 10});
  mouse.drag({20, 20});
  mouse.release({20, 20});
  // The start and end messages are held back too, not just the steps.
  EXPECT_EQ(delivered(), "");
}

TEST_F(MyXYControlerTest, LongNamesAreCarriedWhole) {
  const juce::String name = juce::String::repeatedString("N", 200);
  MyXYControler longPad(name);
  longPad.setBounds(0, 0, 10, 10);
  guitest::ActionRecorder messages(longPad);
  guitest::MouseDriver mouse(longPad, &input);
  mouse.press({1, 1});
  // Steps count from the press at (1, 1), which gives -1000001 and 999999. With the 200-character
  // name this makes a message that must not be cut short.
  mouse.drag({-1000000, 1000000});
  guitest::pumpPending();
  ASSERT_EQ(messages.messages.size(), 2);
  EXPECT_EQ(messages.messages[1], name + " XYControler -1000001 999999 0");
}

TEST_F(MyXYControlerTest, CaptionAndFrameFollowTheEnabledState) {
  pad.text = "Size";
  pad.frameThickness = 2;
  pad.frameColour = juce::Colours::orange;
  auto image = guitest::paintToImage(pad);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 50, 5), juce::Colours::black));
  // A strip one row high across the full width crosses the sides of the frame wherever they stand.
  EXPECT_GT(guitest::countPixelsNear(image, {0, 40, 100, 1}, juce::Colours::orange, 40), 0);
  EXPECT_GT(guitest::countPixelsNear(image, {30, 40, 40, 20}, juce::Colours::white, 60), 3);
  pad.setEnabled(false);
  image = guitest::paintToImage(pad);
  // The tolerance is tighter here, so the darkened orange cannot pass for the full one.
  EXPECT_EQ(guitest::countPixelsNear(image, {0, 40, 100, 1}, juce::Colours::orange, 20), 0);
  EXPECT_GT(
      guitest::countPixelsNear(image, {0, 40, 100, 1}, juce::Colours::orange.darker(0.5f), 40), 0);
}

TEST(InvertY, FlipsANormalisedCoordinate) {
  EXPECT_FLOAT_EQ(invertY(0.25f), 0.75f);
  EXPECT_FLOAT_EQ(invertY(1.0f), 0.0f);
}

}  // namespace
