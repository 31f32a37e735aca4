/*
 * Builds and lays out the OSC panel and carries values between its fields and the endpoint, which
 * is the editor's processor. The endpoint holds the settings in force: updateParametersFromFilter
 * copies them into the fields, and the listener callbacks write each edit back. A second copy,
 * taken by keepSettingsForCancel, is what Cancel writes to the endpoint. Without an endpoint the
 * panel still shows, but refreshes and callbacks do nothing.
 */
#include "OSCConfigComponent.h"

#include "CodecOSCReceiver.h"
#include "MyEditor.h"
#include "MyEffect.h"
#include "MyJucePopup.h"
#include "MyJuceSimpleTextButton.h"
#include "PanelLabels.h"

namespace {

// The caller owns the button. OK and Cancel pass the same text twice, so their label does not
// depend on the toggle state; On/Off passes two texts and toggles.
std::unique_ptr<MyJuceSimpleTextButton> textButton(const juce::String& name,
                                                   const juce::String& text,
                                                   const juce::String& toggledText, bool toggles) {
  auto button = std::make_unique<MyJuceSimpleTextButton>(name);
  button->setParams(text, toggledText, toggles, true);
  button->textColours[0] = juce::Colours::white;
  button->textColours[1] = juce::Colours::black;
  return button;
}

}  // namespace

OSCConfigComponent::OSCConfigComponent(MyEditor* owner) : editor(owner) {
  localCaption = PanelLabels::caption("local caption", "Local");
  localAddress = std::make_unique<MyJucePopup>("local address", juce::String());
  localAddress->setFont(juce::Font(12.0f));
  localAddress->setJustificationType(juce::Justification::centredLeft);
  localAddress->setEditable(false, false, false);
  PanelLabels::colourAsField(*localAddress);
  localAddressCaption = PanelLabels::caption("local address caption", "IP :");
  localPortCaption = PanelLabels::caption("local port caption", "Port :");
  localPort = PanelLabels::field("local port", {}, true);
  remoteCaption = PanelLabels::caption("remote caption", "Remote");
  remoteAddress = PanelLabels::field("remote address", {}, true);
  remoteAddressCaption = PanelLabels::caption("remote address caption", "IP :");
  remotePortCaption = PanelLabels::caption("remote port caption", "Port :");
  remotePort = PanelLabels::field("remote port", {}, true);
  ok = textButton("OK", "OK", "OK", false);
  cancel = textButton("Cancel", "Cancel", "Cancel", false);
  onOff = textButton("On/Off", "Off", "On", true);

  // Adding a child does not hand over ownership; the unique_ptr members keep it.
  for (juce::Component* child : std::initializer_list<juce::Component*>{
           localCaption.get(), localAddress.get(), localAddressCaption.get(),
           localPortCaption.get(), localPort.get(), remoteCaption.get(), remoteAddress.get(),
           remoteAddressCaption.get(), remotePortCaption.get(), remotePort.get(), ok.get(),
           cancel.get(), onOff.get()})
    addAndMakeVisible(child);
  for (juce::Label* field : {localPort.get(), remoteAddress.get(), remotePort.get()})
    field->addListener(this);
  for (juce::Button* button : {ok.get(), cancel.get(), onOff.get()}) button->addListener(this);
  localAddress->addChangeListener(this);

  // Setting the size calls resized, which uses every child, so all of them must exist by now.
  setSize(274, 50);
  // Taken before the fields are filled and before an edit can reach the endpoint, so Cancel
  // returns to the settings found at construction.
  keepSettingsForCancel();
  updateParametersFromFilter();
}

OSCConfigComponent::~OSCConfigComponent() { localAddress->removeChangeListener(this); }

// Null when there is no editor or its processor is not a MyEffect; callers test for that before
// using the result.
CodecOSCReceiver* OSCConfigComponent::endpoint() {
  return editor != nullptr ? dynamic_cast<MyEffect*>(&editor->processor) : nullptr;
}

void OSCConfigComponent::paint(juce::Graphics& g) {
  g.fillAll(juce::Colour(PanelLabels::panelGrey));
}

void OSCConfigComponent::resized() {
  // Three rows with tops at 3, 19 and 36 in a panel 50 high. Captions are 8 high beside fields of
  // 12, so they start 2 lower to sit centred: 5 against 3, 21 against 19.
  localCaption->setBounds(0, 5, 40, 8);
  localAddress->setBounds(64, 3, 94, 12);
  localAddressCaption->setBounds(40, 5, 24, 8);
  localPortCaption->setBounds(168, 5, 40, 8);
  localPort->setBounds(208, 3, 56, 12);
  remoteCaption->setBounds(0, 21, 46, 8);
  remoteAddress->setBounds(64, 19, 94, 12);
  remoteAddressCaption->setBounds(40, 21, 24, 8);
  remotePortCaption->setBounds(168, 21, 40, 8);
  remotePort->setBounds(208, 19, 56, 12);
  ok->setBounds(64, 36, 94, 13);
  cancel->setBounds(171, 36, 94, 13);
  onOff->setBounds(7, 36, 48, 13);
}

// Text that does not start with a number reads as 0, and anything after the digits is ignored:
// "9000x" gives 9000.
int OSCConfigComponent::getLocalPort() { return localPort->getText().getIntValue(); }

int OSCConfigComponent::getTargetPort() { return remotePort->getText().getIntValue(); }

juce::String OSCConfigComponent::getTargetIP() { return remoteAddress->getText(); }

juce::String OSCConfigComponent::getLocalIP() { return localAddress->getCurrentText(); }

// Only the pointer is kept. Null goes back to the endpoint's own list, and the display is
// refreshed at once either way.
void OSCConfigComponent::setLocalAddressList(const juce::StringArray* addresses) {
  localAddressList = addresses;
  updateParametersFromFilter();
}

void OSCConfigComponent::keepSettingsForCancel() {
  auto* osc = endpoint();
  if (osc == nullptr) return;
  savedLocalPort = osc->getLocalPort();
  savedTargetPort = osc->getTargetPort();
  savedLocalIP = osc->getLocalIP();
  savedTargetIP = osc->getTargetIP();
  savedOn = osc->isOSCOn();
}

// Expects an endpoint: updateParametersFromFilter, its caller, has already returned if there is
// none.
void OSCConfigComponent::fillLocalAddresses() {
  auto* osc = endpoint();
  const juce::StringArray& addresses =
      localAddressList != nullptr ? *localAddressList : osc->getLocalAddressList();
  localAddress->clear();
  localAddress->init(&addresses);
  const int index = addresses.indexOf(osc->getLocalIP());
  // An endpoint address that is not in the list has index -1, and then no entry is chosen here.
  if (index >= 0) localAddress->setValue(static_cast<float>(index), true);
}

void OSCConfigComponent::updateParametersFromFilter() {
  auto* osc = endpoint();
  if (osc == nullptr) return;
  // The labels are set without notification; otherwise labelTextChanged would write the values
  // just read straight back to the endpoint.
  localPort->setText(juce::String(osc->getLocalPort()), juce::dontSendNotification);
  remotePort->setText(juce::String(osc->getTargetPort()), juce::dontSendNotification);
  remoteAddress->setText(osc->getTargetIP(), juce::dontSendNotification);
  fillLocalAddresses();
  onState = osc->isOSCOn();
  enableInputs(onState);
  onOff->setToggleState(onState, juce::dontSendNotification);
}

// The inputs can be used only while OSC is on. The buttons are left out, so On/Off can enable the
// inputs again and the panel can still be closed.
void OSCConfigComponent::enableInputs(bool enabled) {
  for (juce::Component* input : std::initializer_list<juce::Component*>{
           localPort.get(), remotePort.get(), remoteAddress.get(), localAddress.get()})
    input->setEnabled(enabled);
}

void OSCConfigComponent::changeListenerCallback(juce::ChangeBroadcaster* source) {
  auto* osc = endpoint();
  if (osc != nullptr && source == localAddress.get()) osc->setLocalIP(getLocalIP());
}

// Sends only the field that was edited, so the other settings of the endpoint are not set again.
void OSCConfigComponent::labelTextChanged(juce::Label* label) {
  auto* osc = endpoint();
  if (osc == nullptr) return;
  if (label == localPort.get())
    osc->setLocalPort(getLocalPort());
  else if (label == remoteAddress.get())
    osc->setTargetIP(getTargetIP());
  else if (label == remotePort.get())
    osc->setTargetPort(getTargetPort());
}

void OSCConfigComponent::buttonClicked(juce::Button* button) {
  auto* osc = endpoint();
  if (osc == nullptr) return;
  if (button == onOff.get()) {
    onState = onOff->getToggleState();
    enableInputs(onState);
    osc->setOSCOn(onState);
    // Reads the state back from the endpoint, so button and inputs show what it reports after the
    // switch and not merely what was asked for.
    updateParametersFromFilter();
    return;
  }
  // OK and Cancel close the panel, so they act on the release, as every closing button does.
  if (button->isDown()) return;
  if (button == ok.get()) {
    setVisible(false);
    // Writes all settings again, then the on state, and announces last, so that the announcement
    // goes out with the final addresses and ports.
    osc->setLocalIP(getLocalIP());
    osc->setTargetIP(getTargetIP());
    osc->setLocalPort(getLocalPort());
    osc->setTargetPort(getTargetPort());
    osc->setOSCOn(onState);
    osc->sendAlive();
  } else if (button == cancel.get()) {
    setVisible(false);
    // Undoes edits that have already reached the endpoint, with the on state last and no
    // announcement. The fields are not refilled here; that takes a call of
    // updateParametersFromFilter.
    osc->setLocalIP(savedLocalIP);
    osc->setTargetIP(savedTargetIP);
    osc->setLocalPort(savedLocalPort);
    osc->setTargetPort(savedTargetPort);
    osc->setOSCOn(savedOn);
  }
}
