#pragma once

#include <juce_core/juce_core.h>

// The clock every widget and editor reads: the JUCE millisecond counter and the wall time.
//
// Widgets never call juce::Time directly for their gestures and time-outs, so that a test can put
// a manual clock here (see plugin/widgets/testing) and step timers deterministically by calling
// the widget's timerCallback() itself.
//
// Thread: any; the source is swapped by tests on the message thread while no widget runs.
class WidgetClock {
 public:
  class Source {
   public:
    virtual ~Source() = default;
    virtual juce::uint32 millisecondCounter() = 0;
    virtual juce::Time now() = 0;
  };

  // Milliseconds since an arbitrary start, like juce::Time::getMillisecondCounter().
  static juce::uint32 millisecondCounter();
  // The current time, like juce::Time::getCurrentTime().
  static juce::Time now();

  // Replaces the system clock; nullptr brings it back. The source is not owned.
  static void setSource(Source* source);
};
