#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyEffect;

// The window "MIDI Binding" holding the table of every host parameter's binding
// (MidiViewComponent). It opens in front of everything and in a modal state; JUCE 7 has no modal
// loops, so the constructor returns at once and JUCE's modal manager deletes the window when it
// closes. The owner keeps a SafePointer if it needs to know.
//
// Thread: message thread.
class MidiView : public juce::DocumentWindow {
 public:
  // The owner is not used.
  MidiView(MyEffect* processor, juce::Component* owner);
  ~MidiView() override;

  void closeButtonPressed() override;

 private:
  MyEffect* processor;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiView)
};
