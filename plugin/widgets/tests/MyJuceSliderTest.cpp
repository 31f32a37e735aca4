/*
 * Puts a slider through clicks, drags, wheel turns, elastic drags, highlights and painting, and
 * ends with the text box of a value box. Log writes listener calls into a string array, so a test
 * can compare the whole sequence of start, value and end. With a range of 0 to 1 on a 100-pixel
 * track, pixel x stands for the value x / 100. Time is moved by hand: a test advances the manual
 * clock and then calls timerCallback(), which carries an elastic thumb on or closes a wheel
 * gesture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GuiTestHarness.h"
#include "MyJuceSlider.h"
#include "MySliderValueBox.h"

namespace {

// Records every listener call as text, in call order.
struct Log : juce::Slider::Listener {
  // Several logs can share one array, which then shows the order of calls across listeners; the
  // tag tells them apart. The array is held by reference and must outlive the log.
  explicit Log(juce::StringArray& into, const juce::String& tag = {}) : calls(into), name(tag) {}
  void sliderValueChanged(juce::Slider* s) override {
    calls.add(name + "value " + juce::String(s->getValue(), 4));
  }
  void sliderDragStarted(juce::Slider*) override { calls.add(name + "start"); }
  void sliderDragEnded(juce::Slider*) override { calls.add(name + "end"); }
  juce::StringArray& calls;
  juce::String name;
};

class MyJuceSliderTest : public ::testing::Test {
 protected:
  MyJuceSliderTest() : slider(std::make_unique<MyJuceSlider>("s")), log(calls) {
    slider->setRange(0.0, 1.0);
    slider->setSliderStyle(juce::Slider::LinearHorizontal);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 80, 20);
    slider->setBounds(0, 0, 100, 20);
    guitest::paintToImage(*slider);  // the look-and-feel learns the track's geometry
    slider->addListener(&log);
  }
  juce::String joined() const { return calls.joinIntoString(", "); }

  guitest::ManualClock clock;
  guitest::FakeInputState input;
  // Held by pointer so that a listener can destroy the slider in the middle of a notification.
  std::unique_ptr<MyJuceSlider> slider;
  juce::StringArray calls;
  Log log;
};

TEST_F(MyJuceSliderTest, SettingTheCurrentValueSendsNothingEvenWithNotify) {
  // The slider already stands at 0, so this call is silent as well, and only the first 0.25 is
  // reported.
  slider->setValue(0.0, true, true);
  slider->setValue(0.25, true, true);
  slider->setValue(0.25, true, true);
  EXPECT_EQ(joined(), "value 0.2500");
}

TEST_F(MyJuceSliderTest, AsynchronousNotificationsCoalesceIntoOne) {
  slider->setValue(0.25, true, false);
  slider->setValue(0.5, true, false);
  EXPECT_TRUE(calls.isEmpty());
  guitest::pumpUntil([&] { return !calls.isEmpty(); });
  guitest::pumpMessages(20);
  EXPECT_EQ(joined(), "value 0.5000");
}

TEST_F(MyJuceSliderTest, PlainClickJumpsTheThumbToThePointerWithinTheRange) {
  struct Case {
    float x;
    double value;
  };
  for (const auto& c :
       {Case{-3, 0.0}, Case{25, 0.25}, Case{99, 0.99}, Case{100, 1.0}, Case{140, 1.0}}) {
    // Starting from 0.5 each time makes the result come from the click alone; -3 and 140 lie off
    // the track and end at 0 and 1.
    slider->setValue(0.5, false, false);
    guitest::MouseDriver(*slider, &input).click({c.x, 10});
    EXPECT_NEAR(slider->getValue(), c.value, 1e-6) << "click at x = " << c.x;
  }
}

TEST_F(MyJuceSliderTest, ClickReportsStartValueAndEndInThatOrder) {
  guitest::MouseDriver mouse(*slider, &input);
  mouse.press({30, 10});
  mouse.drag({30, 12});  // no horizontal movement: no value report
  mouse.drag({40, 10});
  mouse.drag({45, 10});
  mouse.release({45, 10});
  EXPECT_EQ(joined(), "start, value 0.3000, value 0.4000, value 0.4500, end");
}

TEST_F(MyJuceSliderTest, ResetClickSetsZeroAndNotifiesAsynchronously) {
  // Alt is the reset modifier; shift does the same for window managers that take alt-clicks.
  for (auto reset : {juce::ModifierKeys::altModifier, juce::ModifierKeys::shiftModifier}) {
    slider->setValue(0.7, false, false);
    calls.clear();
    guitest::MouseDriver mouse(*slider, &input);
    mouse.setKeys(reset);
    // A plain press here would set 0.8; with the reset key only the start is immediate, and the 0
    // goes through the queue.
    mouse.press({80, 10});
    mouse.drag({90, 10});  // drags are ignored while the reset key is held
    EXPECT_EQ(slider->getValue(), 0.0);
    EXPECT_EQ(joined(), "start");
    guitest::pumpUntil([&] { return calls.size() > 1; });
    mouse.release({90, 10});
    EXPECT_EQ(joined(), "start, value 0.0000, end");
  }
}

TEST_F(MyJuceSliderTest, WheelStepsHalfTheDeltaOrAHundredthWithCommand) {
  struct Case {
    double start;
    float delta;
    bool reversed;
    juce::ModifierKeys keys;
    double expected;
  };
  const Case cases[] = {
      {0.5, 0.1f, false, {}, 0.55},
      {0.5, 0.1f, false, juce::ModifierKeys::commandModifier, 0.505},
      {0.5, 0.1f, true, {}, 0.45},
      {0.5, -0.1f, false, {}, 0.45},
      {0.98, 0.1f, false, {}, 1.0},
      {0.01, -0.1f, false, {}, 0.0},
      {0.5, guitest::kWheelNotch, false, {}, 0.5 + 0.5 * 50.0 / 256.0},
  };
  // 0.1 * 0.5 = 0.05 takes 0.5 to 0.55, and with command 0.1 * 0.05 = 0.005 takes it to 0.505.
  // From 0.98 the sum of 1.03 is cut to 1. The last row treats one notch as a delta of 50/256, a
  // step of about 0.098.
  for (const auto& c : cases) {
    slider->setValue(c.start, false, false);
    guitest::MouseDriver mouse(*slider, &input);
    mouse.setKeys(c.keys);
    mouse.wheelMove({50, 10}, guitest::wheel(c.delta, c.reversed));
    EXPECT_NEAR(slider->getValue(), c.expected, 1e-6) << "from " << c.start << " by " << c.delta;
  }
}

TEST_F(MyJuceSliderTest, WheelRunIsOneGestureClosedOnTheFirstTickAfterHalfASecondOfRest) {
  guitest::MouseDriver mouse(*slider, &input);
  mouse.wheelMove({50, 10}, guitest::wheel(0.1f));
  clock.advance(300);
  slider->timerCallback();
  // 300 ms is less than half a second, so this turn joins the open gesture without a second start,
  // and the rest is counted anew from here: ten ticks bring it to 500 ms, the eleventh to 550.
  mouse.wheelMove({50, 10}, guitest::wheel(0.1f));
  for (int ms = 50; ms <= 500; ms += 50) {
    clock.advance(50);
    slider->timerCallback();
  }
  EXPECT_EQ(joined(), "start, value 0.0500, value 0.1000") << "not closed at exactly 500 ms";
  clock.advance(50);
  slider->timerCallback();
  EXPECT_EQ(joined(), "start, value 0.0500, value 0.1000, end");
  mouse.wheelMove({50, 10}, guitest::wheel(0.0f));
  EXPECT_EQ(calls.size(), 4) << "a zero delta is ignored";
}

TEST_F(MyJuceSliderTest, WheelDuringAHeldPressLeavesTheEndToTheRelease) {
  guitest::MouseDriver mouse(*slider, &input);
  mouse.press({20, 10});
  // Half of the 0.2 delta is added to the 0.2 set by the press. The press has already opened the
  // gesture, so no second start is sent, and 600 ms of rest do not close it while the button is
  // down.
  mouse.wheelMove({20, 10}, guitest::wheel(0.2f));
  clock.advance(600);
  slider->timerCallback();
  EXPECT_EQ(joined(), "start, value 0.2000, value 0.3000");
  mouse.release({20, 10});
  EXPECT_EQ(joined(), "start, value 0.2000, value 0.3000, end");
}

TEST_F(MyJuceSliderTest, ElasticDragApproachesAStillPointerByTheElasticFactorEachTick) {
  guitest::MouseDriver mouse(*slider, &input);
  mouse.setKeys(juce::ModifierKeys::commandModifier);
  mouse.press({80, 10});
  EXPECT_TRUE(slider->isElastic());
  EXPECT_EQ(slider->getValue(), 0.0) << "the press itself does not move the thumb";

  double thumb = 0;
  for (int tick = 0; tick < 5; ++tick) {
    clock.advance(50);
    slider->timerCallback();
    // Reference: k0 = H / max(150 d, H) and factor = 1 - (1 - k0)^dt, d from thumb to pointer.
    const double d = std::hypot(80.0 - thumb, 10.0);
    // First tick: d = hypot(80, 10) = 80.6, k0 = 20 / 12093 = 0.00165 and factor = 1 - 0.99835^50
    // = 0.079, so the thumb goes from 0 to about 6.35. Here 20 is the slider's height and 50 the
    // milliseconds since the last step.
    const double k0 = 20.0 / std::max(150.0 * d, 20.0);
    const double factor = 1.0 - std::pow(1.0 - k0, 50.0);
    thumb += (80.0 - thumb) * factor;
    EXPECT_NEAR(slider->getValue() * 100.0, thumb, 1e-3) << "tick " << tick;
  }
  EXPECT_GT(slider->getValue(), 0.0);
  EXPECT_LT(slider->getValue(), 0.8);
  mouse.release({80, 10});
  EXPECT_FALSE(slider->isElastic());
  EXPECT_FALSE(slider->isTimerRunning());
}

TEST_F(MyJuceSliderTest, ElasticThumbWithinAFewPixelsFollowsAtOnce) {
  slider->setValue(0.5, false, false);
  guitest::MouseDriver mouse(*slider, &input);
  mouse.setKeys(juce::ModifierKeys::commandModifier);
  // The pointer is on the track's axis (the thumb centre is 0 without a picture), 0.1 px away.
  mouse.press({50, 0});
  clock.advance(50);
  // With d = 0.1, 150 d = 15 is below the height of 20, so k0 = 20 / 20 = 1 and the whole distance
  // is covered in one step.
  mouse.drag({50.1f, 0});
  EXPECT_NEAR(slider->getValue(), 0.501, 1e-6);
}

TEST_F(MyJuceSliderTest, ListenersAreToldLastAddedFirst) {
  juce::StringArray order;
  Log first(order, "first "), second(order, "second ");
  slider->removeListener(&log);
  slider->addListener(&first);
  slider->addListener(&second);
  // A listener added twice is told once, and a null one is passed over.
  slider->addListener(&second);
  slider->addListener(nullptr);
  slider->setValue(0.5, true, true);
  EXPECT_EQ(order.joinIntoString(", "), "second value 0.5000, first value 0.5000");
}

TEST_F(MyJuceSliderTest, AListenerThatDeletesTheSliderStopsTheNotification) {
  struct Deleter : juce::Slider::Listener {
    std::unique_ptr<MyJuceSlider>& owner;
    explicit Deleter(std::unique_ptr<MyJuceSlider>& o) : owner(o) {}
    void sliderValueChanged(juce::Slider*) override { owner.reset(); }
    void sliderDragStarted(juce::Slider*) override { owner.reset(); }
  } deleter(slider);
  slider->addListener(&deleter);
  // The start call already deletes the slider, so the fixture's log, next in line, must not be
  // reached afterwards.
  guitest::MouseDriver(*slider, &input).press({50, 10});
  EXPECT_EQ(slider, nullptr);
  EXPECT_TRUE(calls.isEmpty()) << "the earlier-added listener is never told";
}

TEST_F(MyJuceSliderTest, AListenerRemovedDuringTheLoopIsSkipped) {
  juce::StringArray order;
  Log first(order, "first ");
  struct Remover : juce::Slider::Listener {
    MyJuceSlider& slider;
    juce::Slider::Listener* victim;
    Remover(MyJuceSlider& s, juce::Slider::Listener* v) : slider(s), victim(v) {}
    void sliderValueChanged(juce::Slider*) override { slider.removeListener(victim); }
  } remover(*slider, &log);
  slider->addListener(&first);
  // Added last, the remover is told first and takes out the fixture's log, which would come last;
  // the one in between is still told.
  slider->addListener(&remover);
  slider->setValue(0.5, true, true);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(order.joinIntoString(", "), "first value 0.5000");
}

// Unequal sides, 12 by 10, let a test tell a turned picture from an upright one.
juce::Image filled(juce::Colour colour) {
  juce::Image picture(juce::Image::ARGB, 12, 10, true);
  picture.clear(picture.getBounds(), colour);
  return picture;
}

TEST_F(MyJuceSliderTest, TracksAreDarkOnTheValueSideAndLightBeyondTheThumb) {
  slider->setValue(0.5, false, false);
  const auto image = guitest::paintToImage(*slider);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 20, 10), juce::Colour(0xFF555555)));
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 80, 10), juce::Colour(0xFFC8C8C8)));
  EXPECT_TRUE(guitest::pixelAt(image, 20, 3).isTransparent());
  slider->setEnabled(false);
  const auto disabled = guitest::paintToImage(*slider);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(disabled, 20, 10),
                                   juce::Colour(0xFF555555).brighter(0.8f)));
}

TEST_F(MyJuceSliderTest, HighlightWithoutAPictureIsAMarkAtTheThumbInTheHighlightColour) {
  slider->setValue(0.5, false, false);
  slider->SetControlHighliteInfo(true, 0);
  const auto image = guitest::paintToImage(*slider);
  // The thumb is at x = 50, so the mark is looked for in 46 to 53; the second count shows no red
  // left of 40.
  EXPECT_GT(guitest::countPixelsNear(image, {46, 8, 8, 4}, juce::Colours::red, 40), 0);
  EXPECT_EQ(guitest::countPixelsNear(image, {0, 0, 40, 20}, juce::Colours::red, 40), 0);
}

TEST_F(MyJuceSliderTest, HighlightIndexThreeShowsTheFifthPicture) {
  const juce::Colour colours[] = {juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                  juce::Colours::orange, juce::Colours::magenta};
  slider->SetImage(filled(juce::Colours::white));
  slider->SetImages(filled(colours[0]), filled(colours[1]), filled(colours[2]), filled(colours[3]),
                    filled(colours[4]));
  slider->setValue(0.5, false, false);
  // Indices 0 to 2 pick the picture at the same position; 3 skips the fourth, orange, and picks
  // the magenta fifth.
  for (short index = 0; index < 4; ++index) {
    slider->SetControlHighliteInfo(true, index);
    const auto image = guitest::paintToImage(*slider);
    const auto thumb = guitest::pixelAt(image, slider->getWidth() / 2, 10);
    EXPECT_TRUE(guitest::coloursNear(thumb, colours[index == 3 ? 4 : index])) << index;
  }
  slider->SetControlHighliteInfo(false, 0);
  const auto normal = guitest::paintToImage(*slider);
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(normal, 50, 10), juce::Colours::white));
}

TEST_F(MyJuceSliderTest, HighlightWithAnUnknownIndexKeepsTheColourAndStillRepaints) {
  short on = -1, index = -1;
  slider->GetControlHighliteInfo(on, index);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(index, 4);
  slider->SetControlHighliteInfo(true, 1);
  // 7 matches no known index: the highlight stays on and the index stays at 1.
  slider->SetControlHighliteInfo(true, 7);
  slider->GetControlHighliteInfo(on, index);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(index, 1);
}

TEST_F(MyJuceSliderTest, PictureGivesTheThumbItsSizeForEachOrientation) {
  auto& look = slider->getSliderLookAndFeel();
  EXPECT_EQ(look.getSliderThumbRadius(*slider), 0);
  slider->SetImage({});
  EXPECT_FALSE(look.hasPicture());
  slider->SetImage(filled(juce::Colours::white));
  // The radius is half the 12-pixel width and the centre half the 10-pixel height.
  EXPECT_EQ(look.getSliderThumbRadius(*slider), 6);
  EXPECT_EQ(look.getThumbCentre(), 5.0f);
  slider->setSliderStyle(juce::Slider::LinearVertical);
  slider->setBounds(0, 0, 20, 100);
  slider->setValue(0.5, false, false);
  const auto image = guitest::paintToImage(*slider);
  // 10 wide, 12 high, centred on the track.
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 10, 50), juce::Colours::white));
  // The exact count of 120 shows that the whole turned picture is drawn, once and unscaled.
  EXPECT_EQ(guitest::countPixelsNear(image, image.getBounds(), juce::Colours::white), 10 * 12);
}

TEST_F(MyJuceSliderTest, VerticalSliderHasOneAtTheTop) {
  slider->setSliderStyle(juce::Slider::LinearVertical);
  slider->setBounds(0, 0, 20, 100);
  // Style and size changed after the fixture's paint, so the track geometry must be learnt again
  // before a click is mapped. Values then run upwards: y = 25 gives 1 - 25 / 100 = 0.75.
  guitest::paintToImage(*slider);
  guitest::MouseDriver mouse(*slider, &input);
  mouse.click({10, 25});
  EXPECT_DOUBLE_EQ(slider->getValue(), 0.75);
  mouse.click({10, -5});
  EXPECT_DOUBLE_EQ(slider->getValue(), 1.0);
  mouse.click({10, 130});
  EXPECT_DOUBLE_EQ(slider->getValue(), 0.0);
}

TEST_F(MyJuceSliderTest, ElasticLineRunsFromTheThumbCentreToThePointerInTheParent) {
  juce::Component parent;
  parent.setBounds(0, 0, 200, 100);
  parent.addAndMakeVisible(*slider);
  slider->setTopLeftPosition(50, 40);
  guitest::MouseDriver mouse(*slider, &input);
  mouse.setKeys(juce::ModifierKeys::commandModifier);
  mouse.press({90, 5});
  juce::Image image(juce::Image::ARGB, 200, 100, true);
  {
    // The inner scope destroys the graphics context before the image's pixels are read.
    juce::Graphics g(image);
    slider->DrawElas(g);
  }
  // From (50, 50), the thumb centre in the parent, to (140, 45), the pointer.
  const auto bright = [](juce::Colour c) { return c.getAlpha() > 100 && c.getBrightness() > 0.8f; };
  // Untouched pixels are transparent black with brightness 0, so without the alpha test they would
  // all count as shadow.
  const auto shadow = [](juce::Colour c) { return c.getAlpha() > 100 && c.getBrightness() < 0.2f; };
  EXPECT_GT(guitest::countPixels(image, {50, 43, 91, 9}, bright), 60);
  EXPECT_GT(guitest::countPixels(image, {50, 43, 92, 10}, shadow), 30);
  EXPECT_EQ(guitest::countPixels(image, {0, 0, 200, 40}, bright), 0);
  float tx, ty, px, py;
  EXPECT_TRUE(slider->getElas(tx, ty, px, py));
  // Differences are compared, so the check does not depend on the origin used: 140 - 50 = 90 and
  // 45 - 50 = -5.
  EXPECT_FLOAT_EQ(px - tx, 90.0f);
  EXPECT_FLOAT_EQ(py - ty, -5.0f);
  mouse.release({90, 5});
  EXPECT_FALSE(slider->getElas(tx, ty, px, py));
}

TEST_F(MyJuceSliderTest, KeysPassToTheHost) {
  EXPECT_FALSE(slider->getWantsKeyboardFocus());
  EXPECT_FALSE(slider->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
}

}  // namespace

namespace {

TEST(MySliderValueBox, TextBoxUsesTheBoldHouseFontAndEditingColours) {
  MySliderValueBox box("channels");
  box.setSliderStyle(juce::Slider::IncDecButtons);
  box.setTextBoxStyle(juce::Slider::TextBoxLeft, false, 40, 16);
  box.setBounds(0, 0, 80, 16);
  juce::Label* text = nullptr;
  // The text box is a child that juce::Slider creates itself, so it is found by its type; the
  // pointer stays null if there is none.
  for (auto* child : box.getChildren())
    if (auto* label = dynamic_cast<juce::Label*>(child)) text = label;
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->getFont().getHeight(), 11.0f);
  EXPECT_TRUE(text->getFont().isBold());
  EXPECT_EQ(text->findColour(juce::Label::backgroundWhenEditingColourId), juce::Colour(0xFFD3D3D3));
  EXPECT_EQ(text->findColour(juce::Label::textWhenEditingColourId), juce::Colours::black);
}

}  // namespace
