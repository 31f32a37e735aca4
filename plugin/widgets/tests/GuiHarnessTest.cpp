/*
 * Tests the harness itself: the message pump, the replaceable clock and input state, the mouse
 * driver and the pixel probes. Small components record the calls they get or paint a known
 * pattern, so the expected results can be worked out by hand. The last case opens a real window
 * and needs a display.
 */
#include <gtest/gtest.h>

#include "GuiTestHarness.h"

namespace {

struct Flag : juce::AsyncUpdater {
  bool delivered = false;
  void handleAsyncUpdate() override { delivered = true; }
};

TEST(GuiHarness, AsyncMessagesArriveWhileThePumpRuns) {
  Flag flag;
  flag.triggerAsyncUpdate();
  // Triggering only posts a message; the callback has to wait until the pump dispatches it.
  EXPECT_FALSE(flag.delivered);
  EXPECT_TRUE(guitest::pumpUntil([&] { return flag.delivered; }, 1000));
}

TEST(GuiHarness, ManualClockAndFakeInputReplaceTheLiveSourcesForTheirLifetime) {
  {
    guitest::ManualClock clock;
    guitest::FakeInputState input;
    const auto start = WidgetClock::millisecondCounter();
    clock.advance(750);
    // Compared as a difference, because the manual counter does not start at zero.
    EXPECT_EQ(WidgetClock::millisecondCounter() - start, 750u);
    input.setModifiers(juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE(InputState::currentModifiers().isShiftDown());
    input.setKeyDown('A', true);
    EXPECT_TRUE(InputState::isKeyCurrentlyDown('A'));
  }
  // Both fakes are gone here, so the counter follows JUCE's again. The two reads happen at
  // different moments, hence the wide tolerance.
  EXPECT_NEAR((double)WidgetClock::millisecondCounter(),
              (double)juce::Time::getMillisecondCounter(), 1000.0);
}

struct Recorder : juce::Component {
  juce::StringArray calls;
  // Optional because a MouseEvent has no default constructor; it cannot be assigned either, so
  // record() builds a new copy in place.
  std::optional<juce::MouseEvent> last;
  void mouseDown(const juce::MouseEvent& e) override { record("down", e); }
  void mouseDrag(const juce::MouseEvent& e) override { record("drag", e); }
  void mouseUp(const juce::MouseEvent& e) override { record("up", e); }
  void record(const char* what, const juce::MouseEvent& e) {
    calls.add(what);
    last.emplace(e);
  }
};

TEST(GuiHarness, MouseDriverKeepsPressPositionButtonsAndMirrorsThemIntoTheInputState) {
  guitest::FakeInputState input;
  Recorder target;
  target.setBounds(0, 0, 50, 50);
  guitest::MouseDriver mouse(target, &input);
  mouse.setKeys(juce::ModifierKeys::ctrlModifier);
  mouse.press({10, 10});
  EXPECT_TRUE(InputState::currentModifiers().isLeftButtonDown());
  mouse.drag({14, 7});
  EXPECT_EQ(target.last->getMouseDownPosition(), juce::Point<int>(10, 10));
  // The drag went from x = 10 to x = 14.
  EXPECT_EQ(target.last->getDistanceFromDragStartX(), 4);
  // On Linux JUCE's command key is the control key, so the held control key answers here.
  EXPECT_TRUE(target.last->mods.isCommandDown());
  mouse.release({14, 7});
  // The release event still names the left button, while the input state polled afterwards has
  // already let go of it.
  EXPECT_TRUE(target.last->mods.isLeftButtonDown());
  EXPECT_FALSE(InputState::currentModifiers().isAnyMouseButtonDown());
  EXPECT_EQ(target.calls.joinIntoString(" "), "down drag up");
}

struct Painted : juce::Component {
  void paint(juce::Graphics& g) override {
    g.fillAll(juce::Colours::black);
    g.setColour(juce::Colours::red);
    g.fillRect(2, 3, 4, 5);
  }
};

TEST(GuiHarness, PixelProbesSeeWhatPaintDrew) {
  Painted painted;
  painted.setBounds(0, 0, 20, 20);
  const auto image = guitest::paintToImage(painted);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 3, 4), juce::Colours::red));
  // The red rectangle is 4 wide and 5 high, which makes 20 pixels.
  EXPECT_EQ(guitest::countPixelsNear(image, image.getBounds(), juce::Colours::red), 20);
  // The area is 100 wide but is cut to the image's 20 columns. Red starts at y = 3, so the whole
  // top row is black.
  EXPECT_EQ(guitest::countPixelsNear(image, {0, 0, 100, 1}, juce::Colours::black), 20);
}

// Without a window manager, adding a window raises X errors that Xlib's default handler would
// turn into an exit; the harness's handler keeps the test running.
TEST(GuiHarness, AWindowOnTheDesktopSurvivesWithoutAWindowManager) {
  GUITEST_REQUIRE_DISPLAY();
  Painted window;
  window.setBounds(0, 0, 120, 80);
  window.addToDesktop(juce::ComponentPeer::windowHasDropShadow);
  window.setVisible(true);
  // X errors arrive some time after the request that caused them, so the pump leaves time for them
  // to come in.
  guitest::pumpMessages(100);
  ASSERT_NE(window.getPeer(), nullptr);
  window.removeFromDesktop();
}

}  // namespace
