/*
 * Listeners that record what a broadcaster sends. Each registers on construction and deregisters
 * on destruction, so the broadcaster must outlive it.
 */
#include "GuiTestHarness.h"

namespace guitest {

ChangeCounter::ChangeCounter(juce::ChangeBroadcaster& b) : broadcaster(b) {
  broadcaster.addChangeListener(this);
}
ChangeCounter::~ChangeCounter() { broadcaster.removeChangeListener(this); }

void ChangeCounter::changeListenerCallback(juce::ChangeBroadcaster*) {
  // Counted first, so onChange already sees the new total.
  ++count;
  if (onChange) onChange();
}

ActionRecorder::ActionRecorder(juce::ActionBroadcaster& b) : broadcaster(b) {
  broadcaster.addActionListener(this);
}
ActionRecorder::~ActionRecorder() { broadcaster.removeActionListener(this); }

void ActionRecorder::actionListenerCallback(const juce::String& message) { messages.add(message); }

}  // namespace guitest
