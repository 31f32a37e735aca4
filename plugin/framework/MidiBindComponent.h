#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiView;
class MyEditor;
class MyEffect;
class MyJuceSimpleTextButton;

// The MIDI-learn panel of an editor: the parameter being learned and the message bound to it,
// with buttons to end learn mode, unbind the parameter, reset every binding (after an OK/Cancel
// box) and open the table of all bindings (MidiView). It keeps no state of its own.
//
// Thread: message thread.
class MidiBindComponent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::Label::Listener,
                          public juce::Button::Listener {
 public:
  explicit MidiBindComponent(MyEditor* editor);
  ~MidiBindComponent() override;

  void paint(juce::Graphics& g) override;
  void resized() override;
  void changeListenerCallback(juce::ChangeBroadcaster*) override {}
  void buttonClicked(juce::Button* button) override;
  void labelTextChanged(juce::Label*) override {}

  // In learn mode, shows the current parameter and its message; otherwise changes nothing.
  void updateParametersFromFilter();
  void clearDisplay();

  // The answer of the Reset All box: 1 for OK.
  void resetAllAnswered(int result);
  // The binding table while it is open, else null.
  MidiView* getOpenView() const;

  juce::Label* parameterDisplay() { return parameter.get(); }
  juce::Label* messageDisplay() { return message.get(); }
  MyJuceSimpleTextButton* closeButton() { return close.get(); }
  MyJuceSimpleTextButton* unbindButton() { return unbind.get(); }
  MyJuceSimpleTextButton* resetAllButton() { return resetAll.get(); }
  MyJuceSimpleTextButton* viewButton() { return viewBindings.get(); }

 private:
  MyEffect* processor();
  void askToResetAll();
  void openView();

  MyEditor* editor;
  std::unique_ptr<juce::Label> parameterCaption;
  std::unique_ptr<juce::Label> messageCaption;
  std::unique_ptr<juce::Label> parameter;
  std::unique_ptr<juce::Label> message;
  std::unique_ptr<MyJuceSimpleTextButton> close;
  std::unique_ptr<MyJuceSimpleTextButton> unbind;
  std::unique_ptr<MyJuceSimpleTextButton> resetAll;
  std::unique_ptr<MyJuceSimpleTextButton> viewBindings;
  // Deleted by JUCE's modal manager when it closes.
  juce::Component::SafePointer<MidiView> view;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiBindComponent)
};
