/*
 * Replaces the widgets' clock and input state with ones a test sets by hand. Each object is the
 * global source from its construction until its destructor clears the slot, so two of a kind
 * should not overlap.
 */
#include "GuiTestHarness.h"

namespace guitest {

namespace {
// 2024-01-01 00:00:00 UTC.
constexpr juce::int64 kWallStart = 1704067200000;
constexpr juce::int64 kCounterStart = 1000;
}  // namespace

ManualClock::ManualClock() { WidgetClock::setSource(this); }
ManualClock::~ManualClock() { WidgetClock::setSource(nullptr); }
// One elapsed value feeds both the counter and the wall time, so they move together.
void ManualClock::advance(int milliseconds) { elapsed += milliseconds; }
juce::uint32 ManualClock::millisecondCounter() { return (juce::uint32)(kCounterStart + elapsed); }
juce::Time ManualClock::now() { return juce::Time(kWallStart + elapsed); }

FakeInputState::FakeInputState() { InputState::setSource(this); }
FakeInputState::~FakeInputState() { InputState::setSource(nullptr); }
void FakeInputState::setModifiers(juce::ModifierKeys m) { modifiers = m; }

void FakeInputState::setKeyDown(int keyCode, bool down) {
  // A repeated key-down is stored once, so one key-up clears it.
  if (down)
    keysDown.addIfNotAlreadyThere(keyCode);
  else
    keysDown.removeAllInstancesOf(keyCode);
}

juce::ModifierKeys FakeInputState::currentModifiers() { return modifiers; }
bool FakeInputState::isKeyCurrentlyDown(int keyCode) { return keysDown.contains(keyCode); }

}  // namespace guitest
