#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the kit's sliders share: their own listener list in place of JUCE's (last added told
// first; a listener may delete the slider or remove listeners while it is told), value changes
// told at once or by one coalesced update, one start and one end per gesture, a run of wheel
// steps as one gesture, and the replayed drag of an elastic movement.
//
// Thread: message thread.
class ListenedSlider : public juce::Slider, public juce::AsyncUpdater {
 public:
  explicit ListenedSlider(const juce::String& name) : juce::Slider(name) {}

  void triggerChangeMessage(bool synchronous);
  void addListener(juce::Slider::Listener* listener);
  void removeListener(juce::Slider::Listener* listener);
  // Report the start and end of a gesture once each.
  void sendDragStart();
  void sendDragEnd();
  bool isGestureOpen() const { return gestureOpen; }

  void handleAsyncUpdate() override;

 protected:
  // Tells every listener its value changed; false when one deleted the slider.
  bool notifyValueChanged();
  // Before a wheel step: the first step of a run starts a gesture. False when a listener
  // deleted the slider.
  bool beginWheelStep();
  // After a wheel step: the run stays open until it rests.
  void endWheelStep();
  // From the owner's timer: a run that rested 500 ms ends its gesture, unless a held button
  // keeps a press open, whose mouse-up ends it. False when a listener deleted the slider.
  bool closeRestedWheelRun(const juce::ModifierKeys& modifiers);
  // A drag to where the pointer was last seen, with the live modifiers: an elastic movement
  // goes on while the mouse stands still.
  void replayDrag(juce::Point<float> pointer, const juce::ModifierKeys& modifiers);

 private:
  // Calls `call` on every listener, last added first; false when the slider was deleted.
  template <typename Call>
  bool callListeners(Call call);

  bool gestureOpen = false;
  bool wheelRunOpen = false;
  juce::uint32 lastWheelStep = 0;
  juce::Array<juce::Slider::Listener*> listeners;
};
