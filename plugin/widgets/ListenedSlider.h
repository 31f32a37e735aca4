#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the kit's sliders share: their own listener list in place of JUCE's (last added told
// first; a listener may delete the slider or remove listeners while it is told), value changes
// told at once or by one coalesced update, and one start and one end per gesture.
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

 private:
  // Calls `call` on every listener, last added first; false when the slider was deleted.
  template <typename Call>
  bool callListeners(Call call);

  bool gestureOpen = false;
  juce::Array<juce::Slider::Listener*> listeners;
};
