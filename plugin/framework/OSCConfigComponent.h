#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CodecOSCReceiver;
class MyEditor;
class MyJucePopup;
class MyJuceSimpleTextButton;

// The panel that sets the OSC endpoint of an editor's processor: the local address (chosen from
// the machine's addresses) and port it listens on, the remote address and port it answers, and
// whether it is on. Edits reach the endpoint at once; OK announces the instance, Cancel puts back
// the settings kept by keepSettingsForCancel (taken when the panel is made).
//
// Thread: message thread.
class OSCConfigComponent : public juce::Component,
                           public juce::ActionBroadcaster,
                           public juce::ChangeListener,
                           public juce::Label::Listener,
                           public juce::Button::Listener {
 public:
  explicit OSCConfigComponent(MyEditor* editor);
  ~OSCConfigComponent() override;

  void paint(juce::Graphics& g) override;
  void resized() override;
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;
  void labelTextChanged(juce::Label* label) override;
  void buttonClicked(juce::Button* button) override;

  int getLocalPort();
  int getTargetPort();
  juce::String getTargetIP();
  juce::String getLocalIP();
  // Shows the endpoint's state.
  void updateParametersFromFilter();
  void clearDisplay() {}

  // The addresses the local-address drop-down offers; the endpoint's own list when none is given.
  // Not owned; it must outlive the panel.
  void setLocalAddressList(const juce::StringArray* addresses);
  // Takes the endpoint's settings as those Cancel restores.
  void keepSettingsForCancel();

  // The children, for the owner's layout and for tests.
  juce::Label* localPortField() { return localPort.get(); }
  juce::Label* remotePortField() { return remotePort.get(); }
  juce::Label* remoteAddressField() { return remoteAddress.get(); }
  MyJucePopup* localAddressChooser() { return localAddress.get(); }
  MyJuceSimpleTextButton* okButton() { return ok.get(); }
  MyJuceSimpleTextButton* cancelButton() { return cancel.get(); }
  MyJuceSimpleTextButton* onOffButton() { return onOff.get(); }

 private:
  CodecOSCReceiver* endpoint();
  void fillLocalAddresses();
  void enableInputs(bool enabled);

  MyEditor* editor;
  const juce::StringArray* localAddressList = nullptr;
  bool onState = false;
  int savedLocalPort = 0;
  int savedTargetPort = 0;
  juce::String savedLocalIP;
  juce::String savedTargetIP;
  bool savedOn = false;

  std::unique_ptr<juce::Label> localCaption;
  std::unique_ptr<MyJucePopup> localAddress;
  std::unique_ptr<juce::Label> localAddressCaption;
  std::unique_ptr<juce::Label> localPortCaption;
  std::unique_ptr<juce::Label> localPort;
  std::unique_ptr<juce::Label> remoteCaption;
  std::unique_ptr<juce::Label> remoteAddress;
  std::unique_ptr<juce::Label> remoteAddressCaption;
  std::unique_ptr<juce::Label> remotePortCaption;
  std::unique_ptr<juce::Label> remotePort;
  std::unique_ptr<MyJuceSimpleTextButton> ok;
  std::unique_ptr<MyJuceSimpleTextButton> cancel;
  std::unique_ptr<MyJuceSimpleTextButton> onOff;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OSCConfigComponent)
};
