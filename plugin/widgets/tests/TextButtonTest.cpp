#include <gtest/gtest.h>

#include "GuiTestHarness.h"
#include "MyJuceSimpleTextButton.h"
#include "MyJuceTextButton.h"

namespace {

// Records each click with the button's down state at that moment, as the product's handlers
// read it to act on exactly one of the two reports.
struct Clicks : juce::Button::Listener {
  juce::StringArray seen;
  void buttonClicked(juce::Button* b) override { seen.add(b->isDown() ? "down" : "up"); }
};

class TextButtonTest : public ::testing::Test {
 protected:
  TextButtonTest() {
    button.setBounds(0, 0, 80, 20);
    button.setVisible(true);
    button.addListener(&clicks);
  }
  guitest::FakeInputState input;
  MyJuceSimpleTextButton button{"ok"};
  Clicks clicks;
};

TEST_F(TextButtonTest, TriggeredOnMouseDownReportsThePressAndTheRelease) {
  button.setParams("OK", "", false, true);
  guitest::MouseDriver mouse(button, &input);
  mouse.press({10, 10});
  EXPECT_EQ(clicks.seen.joinIntoString(" "), "down");
  mouse.release({10, 10});
  EXPECT_EQ(clicks.seen.joinIntoString(" "), "down up");
}

TEST_F(TextButtonTest, ReleaseOutsideTheButtonStillReportsOneClick) {
  button.setParams("OK", "", false, false);
  guitest::MouseDriver mouse(button, &input);
  mouse.press({10, 10});
  mouse.drag({300, 300});
  mouse.release({300, 300});
  EXPECT_EQ(clicks.seen.joinIntoString(" "), "up");
  EXPECT_FALSE(button.isDown());
}

TEST_F(TextButtonTest, ToggleButtonAlternatesItsTexts) {
  button.setParams("Scan", "Stop", true, false);
  EXPECT_EQ(button.getButtonText(), "Scan");
  guitest::MouseDriver mouse(button, &input);
  for (const char* expected : {"Stop", "Scan", "Stop"}) {
    mouse.click({10, 10});
    EXPECT_EQ(button.getButtonText(), expected);
  }
  EXPECT_EQ(clicks.seen.size(), 3);
}

TEST_F(TextButtonTest, FontFollowsTheButtonOrTextHeight) {
  struct Case {
    int height, textHeight;
    float font;
  };
  for (const auto& c : {Case{20, 0, 15.0f}, Case{10, 0, 8.0f}, Case{40, 11, 8.0f}}) {
    button.setSize(80, c.height);
    button.textHeight = c.textHeight;
    EXPECT_FLOAT_EQ(button.getFont().getHeight(), c.font) << c.height << " / " << c.textHeight;
    EXPECT_FALSE(button.getFont().isBold());
  }
}

TEST_F(TextButtonTest, FillShowsPressedOrToggledStateAndTheHighlightFrame) {
  button.setParams("OK", "", false, true);
  const juce::Colour normal(0xFF808080), down(0xFF555555);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(guitest::paintToImage(button), 40, 2), normal));
  guitest::MouseDriver mouse(button, &input);
  mouse.press({10, 10});
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(guitest::paintToImage(button), 40, 2), down));
  mouse.release({10, 10});
  button.SetControlHighliteInfo(true, 3);
  const auto image = guitest::paintToImage(button);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 40, 0), juce::Colours::yellow));
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 40, 2), normal));
}

TEST_F(TextButtonTest, TextIsDrawnInTheColourOfTheToggleState) {
  button.setParams("ABC", "XYZ", true, false);
  button.textColours[0] = juce::Colours::red;
  button.textColours[1] = juce::Colours::blue;
  auto image = guitest::paintToImage(button);
  EXPECT_GT(guitest::countPixelsNear(image, image.getBounds(), juce::Colours::blue, 60), 5);
  button.setToggleState(true, juce::dontSendNotification);
  image = guitest::paintToImage(button);
  EXPECT_GT(guitest::countPixelsNear(image, image.getBounds(), juce::Colours::red, 60), 5);
  EXPECT_EQ(guitest::countPixelsNear(image, image.getBounds(), juce::Colours::blue, 60), 0);
}

TEST_F(TextButtonTest, KeysPassToTheHost) {
  EXPECT_FALSE(button.getWantsKeyboardFocus());
  EXPECT_FALSE(button.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
}

TEST(MyJuceTextButton, ShowsTheDownImageWhileToggledOn) {
  MyJuceTextButton button("img");
  button.setBounds(0, 0, 40, 20);
  button.setVisible(true);
  juce::Image up(juce::Image::ARGB, 40, 20, true), down(juce::Image::ARGB, 40, 20, true);
  up.clear(up.getBounds(), juce::Colours::green);
  down.clear(down.getBounds(), juce::Colours::purple);
  button.setImages(false, true, false, up, 1.0f, {}, {}, 1.0f, {}, down, 1.0f, {});
  EXPECT_FALSE(button.getCurrentImage().isValid()) << "not toggling: no current image";
  button.setParams("", "", true, false);
  EXPECT_EQ(button.getCurrentImage(), up);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(guitest::paintToImage(button), 5, 5),
                                   juce::Colours::green));
  button.setToggleState(true, juce::dontSendNotification);
  EXPECT_EQ(button.getCurrentImage(), down);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(guitest::paintToImage(button), 5, 5),
                                   juce::Colours::purple));
  EXPECT_FLOAT_EQ(button.getFont().getHeight(), 15.0f);
}

}  // namespace
