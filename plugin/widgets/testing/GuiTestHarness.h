#pragma once

// Test harness for widget and editor tests: JUCE's message loop on the test's own thread, mouse
// and wheel events built by hand, painting into images with pixel probes, a manual clock and a
// fake keyboard/mouse-button state.
//
// Use it from plugin/<layer>/tests/CMakeLists.txt:
//
//   vortane_add_test(my_widget_test SOURCES MyWidgetTest.cpp LAYERS vortane_widgets
//                    LIBS vortane_gui_testing NO_MAIN)
//   # Tests that open windows or OpenGL contexts, same arguments, run on their own Xvfb:
//   vortane_add_display_test(my_view_test SOURCES MyViewTest.cpp LAYERS vortane_editor
//                            LIBS vortane_gui_testing NO_MAIN)
//
// vortane_gui_testing brings main(): it installs an X error handler that logs and ignores errors
// (without a window manager addToDesktop raises BadAtom, which Xlib's default handler turns into
// an exit), starts JUCE with the test thread as message thread and runs every GoogleTest case
// there. Tests that only paint into images and call mouse handlers directly need no display;
// vortane_add_display_test runs each case under xvfb-run (run_with_xvfb.sh) for those that add
// windows to the desktop or create OpenGL contexts.
//
// Typical case:
//
//   guitest::ManualClock clock;           // WidgetClock reads this until the test ends
//   guitest::FakeInputState input;        // InputState reads this until the test ends
//   MyJuceSlider slider("s");
//   slider.setBounds(0, 0, 100, 20);
//   guitest::MouseDriver mouse(slider, &input);
//   mouse.press({50, 10});                // calls slider.mouseDown with a built event
//   clock.advance(50);
//   slider.timerCallback();               // step timers by hand, no waiting
//   guitest::pumpUntil([&] { return seen; });   // deliver async and change messages
//   auto image = guitest::paintToImage(slider);
//   EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(image, 10, 10), juce::Colours::red));

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

#include "InputState.h"
#include "WidgetClock.h"

namespace guitest {

// ---- Message loop -------------------------------------------------------------------------
// Dispatches the message thread's queue (async updates, change and action messages, timers)
// for the given time.
void pumpMessages(int milliseconds);
// Dispatches until `done` returns true or the time-out passes; returns `done()`'s last answer.
bool pumpUntil(const std::function<bool()>& done, int timeoutMilliseconds = 2000);
// Dispatches what is already queued and returns when the queue is empty (bounded to 2 s).
void pumpPending();

// ---- Display --------------------------------------------------------------------------------
// True when an X display is set (the test runs under xvfb-run).
bool hasDisplay();
// Number of X errors the harness's handler has seen and ignored.
int xErrorCount();
// Skips the current test when there is no display.
#define GUITEST_REQUIRE_DISPLAY() \
  if (!::guitest::hasDisplay()) GTEST_SKIP() << "needs an X display (run under xvfb-run)"

// ---- Mouse ----------------------------------------------------------------------------------
// One wheel notch as JUCE on Linux reports it (deltaY of a single click of the wheel).
constexpr float kWheelNotch = 50.0f / 256.0f;

// A mouse event on `component` at `position` (component coordinates) from JUCE's main mouse
// source. `downPosition` defaults to `position`; `dragged` marks a drag that has moved.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                            juce::ModifierKeys modifiers = {}, int clicks = 1,
                            std::optional<juce::Point<float>> downPosition = {},
                            bool dragged = false);
// Wheel details as JUCE's Linux peer makes them: deltaY per notch kWheelNotch, not smooth.
juce::MouseWheelDetails wheel(float deltaY, bool reversed = false, float deltaX = 0.0f);

class FakeInputState;

// Drives one component's mouse handlers directly, keeping the press position, the drag flag
// and the held buttons the way JUCE's mouse source would. When given a FakeInputState, the held
// buttons and keys are mirrored there for code that asks InputState between events.
class MouseDriver {
 public:
  explicit MouseDriver(juce::Component& component, FakeInputState* input = nullptr);

  // Keys held with the following events (shift, ctrl/command, alt); buttons are added by press.
  void setKeys(juce::ModifierKeys keys);
  void press(juce::Point<float> position,
             juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);
  void drag(juce::Point<float> position);
  void release(juce::Point<float> position);
  void click(juce::Point<float> position,
             juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);
  void doubleClick(juce::Point<float> position);
  void wheelMove(juce::Point<float> position, const juce::MouseWheelDetails& details);

  juce::ModifierKeys modifiers() const;

 private:
  void mirror();

  juce::Component& component;
  FakeInputState* input;
  juce::ModifierKeys keys, buttons;
  juce::Point<float> downPosition;
  bool moved = false;
};

// ---- Painting -------------------------------------------------------------------------------
// The component and its children painted into a transparent ARGB image of its size.
juce::Image paintToImage(juce::Component& component);
juce::Colour pixelAt(const juce::Image& image, int x, int y);
// Every ARGB channel within `tolerance`.
bool coloursNear(juce::Colour a, juce::Colour b, int tolerance = 8);
// Pixels of `area` (clipped to the image) for which `test` holds.
int countPixels(const juce::Image& image, juce::Rectangle<int> area,
                const std::function<bool(juce::Colour)>& test);
int countPixelsNear(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                    int tolerance = 8);

// ---- Messages from widgets ------------------------------------------------------------------
// Counts the change messages of one broadcaster as they are delivered; `onChange` runs on each
// (for reading the widget's state at delivery, as an owner does).
class ChangeCounter : public juce::ChangeListener {
 public:
  explicit ChangeCounter(juce::ChangeBroadcaster& broadcaster);
  ~ChangeCounter() override;
  void changeListenerCallback(juce::ChangeBroadcaster*) override;

  int count = 0;
  std::function<void()> onChange;

 private:
  juce::ChangeBroadcaster& broadcaster;
};

// Keeps every action message of one broadcaster in delivery order.
class ActionRecorder : public juce::ActionListener {
 public:
  explicit ActionRecorder(juce::ActionBroadcaster& broadcaster);
  ~ActionRecorder() override;
  void actionListenerCallback(const juce::String& message) override;

  juce::StringArray messages;

 private:
  juce::ActionBroadcaster& broadcaster;
};

// ---- Seams ----------------------------------------------------------------------------------
// A clock that moves only when told. Installed into WidgetClock for its lifetime. The
// millisecond counter starts at 1000, the wall time at 2024-01-01 00:00:00 UTC.
class ManualClock : public WidgetClock::Source {
 public:
  ManualClock();
  ~ManualClock() override;
  void advance(int milliseconds);
  juce::uint32 millisecondCounter() override;
  juce::Time now() override;

 private:
  juce::int64 elapsed = 0;
};

// Keyboard and button state set by the test. Installed into InputState for its lifetime.
class FakeInputState : public InputState::Source {
 public:
  FakeInputState();
  ~FakeInputState() override;
  void setModifiers(juce::ModifierKeys modifiers);
  void setKeyDown(int keyCode, bool down);
  juce::ModifierKeys currentModifiers() override;
  bool isKeyCurrentlyDown(int keyCode) override;

 private:
  juce::ModifierKeys modifiers;
  juce::Array<int> keysDown;
};

}  // namespace guitest
