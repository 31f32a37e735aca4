/*
 * Checks the about box: its version text, its window, how it closes and what it paints. The
 * fixture moves a manual clock and calls the timer callback itself, so ten seconds pass without
 * waiting. The box deletes itself when it closes, which is why a safe pointer follows it.
 */
#include <gtest/gtest.h>

#include "AboutComponent.h"
#include "GuiTestHarness.h"
#include "MyArialFont.h"

namespace {

TEST(AboutComponentText, VersionLineReadsAsTheProductShowsIt) {
  struct Case {
    const char* build;
    const char* text;
  };
  // Only what follows the last colon counts, and of that only the digits: "2a6b0" gives 260 and
  // "12x" gives 12.
  for (const auto& c :
       {Case{"260", "Version  3.10.0   (Build 260)"},
        Case{"release:2a6b0", "Version  3.10.0   (Build 260)"},
        Case{"a:b:12x", "Version  3.10.0   (Build 12)"}, Case{"", "Version  3.10.0   (Build )"}})
    EXPECT_EQ(AboutComponent::versionText(c.build), c.text) << c.build;
}

class AboutComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GUITEST_REQUIRE_DISPLAY();
    about = new AboutComponent();
    alive = about;
    about->show(nullptr);
  }
  // The pointer is null once the box has closed itself, and deleting null does nothing.
  void TearDown() override { delete alive.getComponent(); }
  void tick(int milliseconds) {
    clock.advance(milliseconds);
    if (alive != nullptr) alive->timerCallback();
  }

  // As a member, the clock is in place before SetUp() creates the box and outlasts TearDown().
  guitest::ManualClock clock;
  AboutComponent* about = nullptr;
  juce::Component::SafePointer<AboutComponent> alive;
};

TEST_F(AboutComponentTest, ShowsTheVersionInAModalWindowOfItsOwn) {
  EXPECT_EQ(about->getVersionLabel().getText(), "Version  3.10.0   (Build 260)");
  EXPECT_TRUE(about->isOnDesktop());
  EXPECT_TRUE(about->isCurrentlyModal());
  EXPECT_TRUE(about->isAlwaysOnTop());
  EXPECT_EQ(about->getBounds().getWidth(), 528);
  EXPECT_EQ(about->getBounds().getHeight(), 370);
  EXPECT_TRUE(about->isTimerRunning());
  EXPECT_EQ(about->getTimerInterval(), 50);
}

TEST_F(AboutComponentTest, ClosesItselfOnTheFirstTickAfterTenSeconds) {
  // 200 ticks of 50 ms reach exactly 10000 ms, which is not yet past the limit; the next one, at
  // 10050 ms, is.
  for (int elapsed = 0; elapsed < 10000; elapsed += 50) tick(50);
  EXPECT_NE(alive, nullptr) << "still open at exactly 10.00 s";
  tick(50);
  EXPECT_EQ(alive, nullptr);
}

TEST_F(AboutComponentTest, AClickElsewhereClosesItWithinATickAndOneOnItDoesNot) {
  guitest::MouseDriver(*about).click({100, 100});
  tick(50);
  ASSERT_NE(alive, nullptr);
  // JUCE makes this call when input lands outside the modal component.
  about->inputAttemptWhenModal();
  EXPECT_NE(alive, nullptr) << "closing waits for the timer";
  tick(50);
  EXPECT_EQ(alive, nullptr);
}

TEST_F(AboutComponentTest, PaintsTheBackgroundOverBlackAndTheLogoAtTheBottomCentre) {
  const auto image = guitest::paintToImage(*about);
  // x = 264 is the middle of the 528 pixel width, and y = 310 lies just above the logo area.
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 264, 310), juce::Colours::black));
  const auto gold = [](juce::Colour c) {
    return c.getRed() > 180 && c.getGreen() > 130 && c.getRed() > c.getBlue() + 40;
  };
  EXPECT_GT(guitest::countPixels(image, {241, 314, 46, 46}, gold), 50);
  // The strip to the left of the logo has no gold, so the logo is centred rather than spread out
  // or shifted.
  EXPECT_EQ(guitest::countPixels(image, {180, 314, 50, 46}, gold), 0);
  EXPECT_GT(guitest::countPixels(image, {0, 0, 530, 300},
                                 [](juce::Colour c) { return c.getBrightness() > 0.9f; }),
            100)
      << "title and credits";
}

}  // namespace
