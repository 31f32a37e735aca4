/*
 * Shows what the effect reports about the current parameter and turns button clicks into calls on
 * that effect. Text flows to the two display labels through updateParametersFromFilter(), and
 * clicks come back through buttonClicked(). The effect is looked up through the editor at each use
 * instead of being stored. The confirmation box and the binding window both live on after the
 * click that opened them, so they are tied to the panel by SafePointers.
 */
#include "MidiBindComponent.h"

#include "MidiView.h"
#include "MyEditor.h"
#include "MyEffect.h"
#include "MyJuceSimpleTextButton.h"
#include "PanelLabels.h"

namespace {

std::unique_ptr<MyJuceSimpleTextButton> pressButton(const juce::String& text) {
  auto button = std::make_unique<MyJuceSimpleTextButton>(text);
  button->setParams(text, text, false, true);
  button->textColours[0] = juce::Colours::white;
  button->textColours[1] = juce::Colours::black;
  return button;
}

}  // namespace

MidiBindComponent::MidiBindComponent(MyEditor* owner) : editor(owner) {
  parameterCaption = PanelLabels::caption("parameter caption", "Parameter :");
  messageCaption = PanelLabels::caption("message caption", "Message :");
  parameter = PanelLabels::field("parameter display", {}, false);
  message = PanelLabels::field("message display", "Gain", false);
  message->setText(TRANS("Gain"), juce::dontSendNotification);
  close = std::make_unique<MyJuceSimpleTextButton>("Close");
  close->setButtonText(TRANS("Close"));
  unbind = pressButton("UnBind");
  resetAll = pressButton("Reset All");
  viewBindings = pressButton("View");

  for (juce::Component* child : std::initializer_list<juce::Component*>{
           parameterCaption.get(), messageCaption.get(), parameter.get(), message.get(),
           close.get(), unbind.get(), resetAll.get(), viewBindings.get()})
    addAndMakeVisible(child);
  for (juce::Button* button : {close.get(), unbind.get(), resetAll.get(), viewBindings.get()})
    button->addListener(this);
  // setSize() calls resized(), which dereferences all eight children, so it has to stay after
  // their creation.
  setSize(274, 50);
}

MidiBindComponent::~MidiBindComponent() {
  // The modal manager owns the window, so it is told to end its modal state and is not deleted
  // here. The pointer is already null if the user closed it.
  if (auto* open = view.getComponent()) open->exitModalState(0);
}

MidiView* MidiBindComponent::getOpenView() const { return view.getComponent(); }

MyEffect* MidiBindComponent::processor() {
  // Null without an editor, or when the editor's processor is not a MyEffect.
  return editor != nullptr ? dynamic_cast<MyEffect*>(&editor->processor) : nullptr;
}

void MidiBindComponent::paint(juce::Graphics& g) {
  g.fillAll(juce::Colour(PanelLabels::panelGrey));
}

void MidiBindComponent::resized() {
  parameterCaption->setBounds(0, 9, 72, 16);
  messageCaption->setBounds(0, 27, 72, 13);
  parameter->setBounds(62, 9, 94, 16);
  message->setBounds(62, 27, 94, 16);
  close->setBounds(208, 9, 61, 16);
  unbind->setBounds(158, 9, 48, 16);
  resetAll->setBounds(208, 27, 61, 16);
  viewBindings->setBounds(158, 27, 48, 16);
}

void MidiBindComponent::updateParametersFromFilter() {
  auto* effect = processor();
  // Outside learn mode the labels keep their last text; clearDisplay() is what empties them.
  if (effect == nullptr || !effect->isMidiBind()) return;
  parameter->setText(effect->getCurrentParameterName(), juce::dontSendNotification);
  message->setText(effect->getCurrentControlMessage(), juce::dontSendNotification);
}

void MidiBindComponent::clearDisplay() {
  parameter->setText({}, juce::dontSendNotification);
  message->setText({}, juce::dontSendNotification);
}

void MidiBindComponent::buttonClicked(juce::Button* button) {
  auto* effect = processor();
  if (effect == nullptr) return;
  // Close comes before the isDown() test below, so it works whichever state the button reports.
  if (button == close.get()) {
    setVisible(false);
    effect->setMidiBind(false);
    return;
  }
  // The others act on the press (they report the release too).
  if (!button->isDown()) return;
  if (button == unbind.get())
    effect->unBindCurrentParameter();
  else if (button == resetAll.get())
    askToResetAll();
  else if (button == viewBindings.get())
    openView();
}

void MidiBindComponent::askToResetAll() {
  const juce::Component::SafePointer<MidiBindComponent> alive(this);
  // The box answers 1 for OK and 0 for Cancel.
  juce::NativeMessageBox::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon,
                                          "Reset All MIDI Bindings",
                                          "Press 'OK' to reset all MIDI Bindings", this,
                                          juce::ModalCallbackFunction::create([alive](int result) {
                                            // The answer arrives after this function has returned,
                                            // perhaps after the panel is gone; it is then dropped.
                                            if (alive != nullptr) alive->resetAllAnswered(result);
                                          }));
}

void MidiBindComponent::resetAllAnswered(int result) {
  auto* effect = processor();
  if (result == 1 && effect != nullptr) effect->ResetAllMidiBinding();
}

void MidiBindComponent::openView() {
  // Not tested for null, because buttonClicked(), the only caller, has already done so.
  auto* effect = processor();
  setVisible(false);
  effect->setMidiBind(false);
  if (view != nullptr) {
    // An open window is brought forward again, so a panel has at most one.
    view->toFront(true);
    return;
  }
  // The constructor enters the modal state that later deletes the window, so no owner is kept; the
  // SafePointer turns null at that moment.
  view = new MidiView(effect, this);
}
