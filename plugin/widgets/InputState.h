#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The live keyboard and mouse-button state, for code that asks outside a mouse event (a timer
// tick, a drop, a resize).
//
// JUCE reads that state from the X server, where synthetic events never set it, so widgets ask
// here instead and a test can put a fake source in place (see plugin/widgets/testing). Inside a
// mouse handler use the event's own modifiers.
//
// Thread: message thread.
class InputState {
 public:
  class Source {
   public:
    virtual ~Source() = default;
    virtual juce::ModifierKeys currentModifiers() = 0;
    virtual bool isKeyCurrentlyDown(int keyCode) = 0;
  };

  // Keys and mouse buttons held now, like juce::ModifierKeys::getCurrentModifiersRealtime().
  static juce::ModifierKeys currentModifiers();
  // Like juce::KeyPress::isKeyCurrentlyDown().
  static bool isKeyCurrentlyDown(int keyCode);

  // Replaces the live state; nullptr brings it back. The source is not owned.
  static void setSource(Source* source);
};
