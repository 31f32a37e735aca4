/*
 * Steers a two-axis pad by mouse, wheel and code and checks its two values, its listener calls and
 * its picture. Log writes each callback down in order, so one string proves both content and
 * sequence. Time comes from a manual clock: a test advances it and calls timerCallback() itself,
 * which moves an elastic ball or closes a wheel gesture. Notification is either immediate or
 * queued and merged, and queued calls show only after pumping. The last tests paint pads of
 * different sizes and count pixels.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyJuceSlider2D.h"
#include "RepaintCounter.h"

namespace {

const juce::Colour kBall{0xFFFF00FF};

juce::Image solid(int width, int height, juce::Colour colour) {
  juce::Image image(juce::Image::ARGB, width, height, true);
  image.clear(image.getBounds(), colour);
  return image;
}

// Records every listener call as text, in call order.
struct Log : juce::Slider::Listener {
  void sliderValueChanged(juce::Slider* s) override {
    auto* pad = static_cast<MyJuceSlider2D*>(s);
    calls.add("value " + juce::String(pad->getXValue(), 3) + " " +
              juce::String(pad->getYValue(), 3));
  }
  void sliderDragStarted(juce::Slider*) override { calls.add("start"); }
  void sliderDragEnded(juce::Slider*) override { calls.add("end"); }
  juce::String joined() const { return calls.joinIntoString(", "); }
  juce::StringArray calls;
};

// A 116 x 116 pad with a 16-pixel ball: the ball centre runs over 8..108 on each axis, so a
// pointer at 8 + 100 v sets the value v (y from the bottom).
class MyJuceSlider2DTest : public ::testing::Test {
 protected:
  MyJuceSlider2DTest() {
    pad.setBounds(0, 0, 116, 116);
    pad.addListener(&log);
  }
  // Clock and input are declared before the pad, so they exist when it is built and outlive it.
  guitest::ManualClock clock;
  guitest::FakeInputState input;
  MyJuceSlider2D pad{"pad"};
  Log log;
};

TEST_F(MyJuceSlider2DTest, ConstructionSetsTheStyleAndTheLookAndFeel) {
  EXPECT_EQ(pad.getSliderStyle(), juce::Slider::LinearBar);
  EXPECT_EQ(pad.getTextBoxPosition(), juce::Slider::NoTextBox);
  EXPECT_EQ(pad.getMinimum(), 0.0);
  EXPECT_EQ(pad.getMaximum(), 1.0);
  EXPECT_FALSE(pad.getWantsKeyboardFocus());
  EXPECT_FALSE(pad.keyPressed(juce::KeyPress('a')));
  EXPECT_EQ(&pad.getLookAndFeel(), &pad.getPadLookAndFeel());
  // The 8 + 100 v mapping of the mouse tests rests on this size: half the ball is kept free at
  // each edge.
  EXPECT_EQ(pad.getPadLookAndFeel().getBallSize(), 16) << "the embedded ball";
  EXPECT_EQ(pad.getXValue(), 0.0);
  EXPECT_EQ(pad.getYValue(), 0.0);
}

TEST_F(MyJuceSlider2DTest, PlainPressJumpsTheBallToThePointerWithinTheRange) {
  struct Case {
    juce::Point<float> pointer;
    double x, y;
  };
  const Case cases[] = {
      {{58, 58}, 0.5, 0.5},  {{8, 108}, 0.0, 0.0},   {{108, 8}, 1.0, 1.0},
      {{-3, 200}, 0.0, 0.0}, {{33, 83}, 0.25, 0.25},
  };
  // For (33, 83), x = (33 - 8) / 100 = 0.25 and y = (108 - 83) / 100 = 0.25; (-3, 200) lies
  // outside on both axes and is held at 0.
  for (const auto& c : cases) {
    guitest::MouseDriver mouse(pad, &input);
    mouse.press(c.pointer);
    EXPECT_DOUBLE_EQ(pad.getXValue(), c.x) << c.pointer.toString();
    EXPECT_DOUBLE_EQ(pad.getYValue(), c.y) << c.pointer.toString();
    mouse.release(c.pointer);
  }
}

TEST_F(MyJuceSlider2DTest, DragTellsTheListenersAtOnceBetweenOneStartAndOneEnd) {
  guitest::MouseDriver mouse(pad, &input);
  mouse.press({58, 58});
  mouse.drag({58, 58});
  mouse.drag({108, 58});
  mouse.release({108, 58});
  // The press sets x and then y, each with its own call, so the first report still has the old y
  // of 0. The drag to the same point adds nothing, and the last one changes x alone.
  EXPECT_EQ(log.joined(), "start, value 0.500 0.000, value 0.500 0.500, value 1.000 0.500, end");
}

TEST_F(MyJuceSlider2DTest, AltPressPutsTheBallBackToTheCentreInsideOneGesture) {
  pad.setXValue(0.1f);
  pad.setYValue(0.9f);
  guitest::MouseDriver mouse(pad, &input);
  mouse.setKeys(juce::ModifierKeys::altModifier);
  // Without alt this pointer would mean 0.02 and 0.98; here its position is not used.
  mouse.press({10, 10});
  EXPECT_DOUBLE_EQ(pad.getXValue(), 0.5);
  EXPECT_DOUBLE_EQ(pad.getYValue(), 0.5);
  EXPECT_EQ(log.joined(), "start, end") << "the value is told asynchronously";
  mouse.drag({100, 100});
  mouse.release({100, 100});
  EXPECT_DOUBLE_EQ(pad.getXValue(), 0.5) << "drags are ignored while alt is held";
  guitest::pumpUntil([&] { return log.calls.size() > 2; });
  EXPECT_EQ(log.joined(), "start, end, value 0.500 0.500");
}

TEST_F(MyJuceSlider2DTest, ShiftDragFollowsOnlyTheAxisOfTheFirstClearMovement) {
  struct Case {
    juce::Point<float> first;
    int lock;
    juce::Point<float> second;
    double x, y;
  };
  // From the centre (58, 58); a movement must lead by more than 2 pixels to lock an axis.
  const Case cases[] = {
      {{68, 61}, 1, {78, 90}, 0.7, 0.5},
      {{61, 48}, 2, {90, 38}, 0.5, 0.7},
      {{61, 61}, 0, {68, 68}, 0.6, 0.4},
  };
  // Row one moves 10 across and 3 down, a lead of 7, so lock 1 lets only x follow and the later 90
  // leaves y at 0.5. Row three moves 3 and 3, then 10 and 10: neither axis leads, and both follow
  // to 0.6 and 0.4.
  for (const auto& c : cases) {
    guitest::MouseDriver mouse(pad, &input);
    mouse.setKeys(juce::ModifierKeys::shiftModifier);
    mouse.press({58, 58});
    mouse.drag(c.first);
    EXPECT_EQ(pad.getAxisLock(), c.lock) << c.first.toString();
    mouse.drag(c.second);
    EXPECT_NEAR(pad.getXValue(), c.x, 1e-6) << c.first.toString();
    EXPECT_NEAR(pad.getYValue(), c.y, 1e-6) << c.first.toString();
    mouse.release(c.second);
  }
}

TEST_F(MyJuceSlider2DTest, ReleasingShiftFreesTheLockedAxis) {
  guitest::MouseDriver mouse(pad, &input);
  mouse.setKeys(juce::ModifierKeys::shiftModifier);
  mouse.press({58, 58});
  mouse.drag({68, 61});
  ASSERT_EQ(pad.getAxisLock(), 1);
  mouse.setKeys({});
  // Unlocked, y follows to (108 - 78) / 100 = 0.3; under the lock it would have stayed at 0.5.
  mouse.drag({68, 78});
  EXPECT_EQ(pad.getAxisLock(), 0);
  EXPECT_NEAR(pad.getYValue(), 0.3, 1e-6);
}

TEST_F(MyJuceSlider2DTest, WheelStepsBothAxesAndClosesItsGestureAfterHalfASecondOfRest) {
  struct Case {
    juce::ModifierKeys keys;
    float deltaX, deltaY;
    bool reversed;
    double x, y;
  };
  const Case cases[] = {
      {{}, 0.2f, 0, false, 0.6, 0.5},
      {juce::ModifierKeys::ctrlModifier, 0.2f, 0, false, 0.51, 0.5},
      {{}, 0, 0.2f, false, 0.5, 0.6},
      {{}, 0, 0.2f, true, 0.5, 0.4},
      {{}, 2.0f, -2.0f, false, 1.0, 0.0},
  };
  // A delta of 0.2 moves a value by 0.1, or by 0.01 with ctrl, and reversed turns the sign. In the
  // last row 2.0 would lead to 1.5 and -0.5, which are cut to the range.
  for (const auto& c : cases) {
    pad.setXValue(0.5f);
    pad.setYValue(0.5f);
    log.calls.clear();
    guitest::MouseDriver mouse(pad, &input);
    mouse.setKeys(c.keys);
    mouse.wheelMove({58, 58}, guitest::wheel(c.deltaY, c.reversed, c.deltaX));
    EXPECT_NEAR(pad.getXValue(), c.x, 1e-6);
    EXPECT_NEAR(pad.getYValue(), c.y, 1e-6);
    EXPECT_TRUE(log.calls[0] == "start" && log.calls[1].startsWith("value"));
    // Exactly 500 ms of rest leaves the gesture open; the tick at 501 ms closes it.
    clock.advance(500);
    pad.timerCallback();
    EXPECT_TRUE(pad.isGestureOpen());
    clock.advance(1);
    pad.timerCallback();
    EXPECT_FALSE(pad.isGestureOpen());
    EXPECT_EQ(log.calls[log.calls.size() - 1], "end");
  }
}

TEST_F(MyJuceSlider2DTest, ElasticDragApproachesAStillPointerOnEveryTick) {
  pad.setXValue(0.0f);
  pad.setYValue(0.0f);
  guitest::MouseDriver mouse(pad, &input);
  mouse.setKeys(juce::ModifierKeys::ctrlModifier);
  // The first step covers the time since the counter started, so the ball starts at the
  // pointer; after that it lags behind a pointer that jumps away.
  mouse.press({8, 108});
  EXPECT_TRUE(pad.isElastic());
  clock.advance(50);
  mouse.drag({108, 108});
  const double afterJump = pad.getXValue();
  EXPECT_LT(afterJump, 0.5);
  double previous = afterJump;
  // No mouse event comes in this loop: the ticks alone carry the ball on, each by a part of the
  // remaining way, so the value keeps growing and passes 0.99 within 20 ticks of 50 ms.
  for (int tick = 0; tick < 20; ++tick) {
    clock.advance(50);
    pad.timerCallback();
    EXPECT_GT(pad.getXValue(), previous) << "tick " << tick;
    previous = pad.getXValue();
  }
  EXPECT_GT(previous, 0.99);
  mouse.release({108, 108});
  EXPECT_FALSE(pad.isElastic());
}

TEST_F(MyJuceSlider2DTest, SettingValuesRepaintsAndTellsOnlyWhenAsked) {
  RepaintCounter counter(pad);
  // The second argument asks for notification, the third for sending it at once instead of through
  // the queue.
  pad.setXValue(0.3, false, false);
  EXPECT_EQ(counter.repaints(), 1);
  guitest::pumpMessages(20);
  EXPECT_TRUE(log.calls.isEmpty());
  pad.setXValue(0.3, true, true);
  EXPECT_EQ(counter.repaints(), 1) << "the current value changes nothing";
  pad.setYValue(0.7, true, true);
  EXPECT_EQ(log.joined(), "value 0.300 0.700");
  // Both calls are queued, and the merged one reads the values at delivery, so it carries 0.4 and
  // 0.2 together.
  pad.setYValue(0.2, true, false);
  pad.setXValue(0.4, true, false);
  EXPECT_EQ(log.calls.size(), 1);
  guitest::pumpUntil([&] { return log.calls.size() > 1; });
  guitest::pumpMessages(20);
  EXPECT_EQ(log.joined(), "value 0.300 0.700, value 0.400 0.200") << "one coalesced update";
}

TEST_F(MyJuceSlider2DTest, ListenerThatDeletesThePadStopsTheNotification) {
  struct Deleter : juce::Slider::Listener {
    std::unique_ptr<MyJuceSlider2D> pad;
    void sliderValueChanged(juce::Slider*) override { pad.reset(); }
  };
  Deleter deleter;
  deleter.pad = std::make_unique<MyJuceSlider2D>("doomed");
  deleter.pad->setBounds(0, 0, 116, 116);
  Log first;
  deleter.pad->addListener(&first);
  // Listeners are told last added first, so the deleter runs before the log; once the pad is gone
  // the loop has to stop without touching it.
  deleter.pad->addListener(&deleter);
  deleter.pad->setXValue(0.5, true, true);
  EXPECT_EQ(deleter.pad, nullptr);
  EXPECT_TRUE(first.calls.isEmpty()) << "the listener added first would be told last";
}

struct BallCase {
  int width, height;
  double x, y;
  // Expected corner of the ball: x times (width - 16) and (1 - y) times (height - 16). For 116 x
  // 40 with x = 1 and y = 0 that is (100, 24).
  juce::Point<int> topLeft;
};

class MyJuceSlider2DBallTest : public ::testing::TestWithParam<BallCase> {};

TEST_P(MyJuceSlider2DBallTest, BallIsDrawnAtItsMappedPositionOverTheScaledBackground) {
  const auto c = GetParam();
  MyJuceSlider2D pad("pad");
  pad.SetImage(solid(16, 16, kBall));
  pad.setBackground(solid(4, 4, juce::Colours::blue));
  pad.setBounds(0, 0, c.width, c.height);
  pad.setXValue((float)c.x);
  pad.setYValue((float)c.y);
  const auto image = guitest::paintToImage(pad);
  // JUCE outlines a bar slider by one pixel; inside it, the ball and the background.
  const auto inner = pad.getLocalBounds().reduced(1);
  // A ball in a corner loses the outlined row and column: at (0, 0) it shows 15 x 15 = 225 pixels,
  // while at (50, 50) all 256 remain.
  const auto ball = juce::Rectangle<int>(c.topLeft.x, c.topLeft.y, 16, 16).getIntersection(inner);
  const int ballPixels = ball.getWidth() * ball.getHeight();
  EXPECT_EQ(guitest::countPixelsNear(image, ball, kBall), ballPixels);
  // The same count over the whole inside proves that no ball pixel lies elsewhere.
  EXPECT_EQ(guitest::countPixelsNear(image, inner, kBall), ballPixels);
  EXPECT_EQ(guitest::countPixelsNear(image, inner, juce::Colours::blue),
            inner.getWidth() * inner.getHeight() - ballPixels);
}

INSTANTIATE_TEST_SUITE_P(Positions, MyJuceSlider2DBallTest,
                         ::testing::Values(BallCase{116, 40, 1.0, 0.0, {100, 24}},
                                           BallCase{116, 40, 0.0, 1.0, {0, 0}},
                                           BallCase{116, 116, 0.5, 0.5, {50, 50}}));

}  // namespace
