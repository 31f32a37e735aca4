/*
 * Builds the plug-in's main panel and keeps it in step with the processor in both directions.
 * Values come in through updateParametersFromFilter, which acts on changed parameters, and update,
 * which shows the headset's state. User actions arrive in the listener callbacks and go out as
 * parameter changes, in several places bracketed by gestures for the host. The speaker sets and
 * HRTF names are shared with the processor and are read or replaced here under its configuration
 * lock.
 */
#include "VortaneComponent.h"

#include "AboutComponent.h"
#include "Documentation.h"
#include "IOConfigDialogLauncher.h"
#include "LabelColours.h"
#include "MyArialFont.h"
#include "MyEditor.h"
#include "ValueUnits.h"
#include "Vortane.h"
#include "VortaneResources.h"

namespace {

const char* const kImport = "Import...";

juce::Image picture(const char* data, int size) {
  return juce::ImageCache::getFromMemory(data, size);
}

juce::Font houseFont(float height, bool bold) {
  return MyArialFont::sShared.getArialFont(height, bold);
}

}  // namespace

// The cast to a reference throws std::bad_cast when the editor's processor is of another type. The
// children must exist before setSize, because it leads to resized, which places them without null
// checks. The change listeners and the first fill from the processor come after that.
VortaneComponent::VortaneComponent(MyEditor* editor)
    : owner(editor), processor(dynamic_cast<Vortane&>(editor->processor)) {
  setName("VortaneComponent");

  layoutGroup = addGroup("Layout");
  layoutChooser = addDropDown("123", "speakers position", true);
  editLayoutButton = addTextButton("Edit Layout", "edit speakers layouts");
  trackerGroup = addGroup("Tracker");
  scanButton = addTextButton("Scan", {});
  trackerName = addDropDown("Kelvor", "speakers position", false);
  battery = addCaption({});
  resetDirectionButton = addTextButton("Reset direction", "Reset head orientation");
  distanceGroup = addGroup("Distance");
  amplitudeCaption = addCaption("Amplitude");
  amplitudeSlider = addSlider();
  frequencyCaption = addCaption("Frequency");
  frequencySlider = addSlider();
  hrtfGroup = addGroup("HRTF");
  hrtfChooser = addDropDown("default", "HRTF used", true);
  resetPositionButton = addTextButton("Reset position", "Reset head position");
  ioConfigButton = addTextButton("I/O Configuration", "I/O channels configuration");

  view = own<VortaneControl>();
  view->setName("theVortaneControl");

  aboutButton = own<juce::ImageButton>("About");
  aboutButton->setImages(
      false, true, true,
      picture(AboutComponent::logoVadoZelt_jpg, AboutComponent::logoVadoZelt_jpgSize), 1.0f,
      juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack, {}, 1.0f,
      juce::Colours::transparentBlack);
  aboutButton->addListener(this);
  documentationButton = own<juce::ImageButton>("documentation");
  // All three states are empty images at opacity 0: the button is an unseen click area, 158 pixels
  // wide, over the family logo that paint draws from x = 13 to 141.
  documentationButton->setImages(false, true, true, {}, 0.0f, juce::Colours::transparentBlack, {},
                                 0.0f, juce::Colours::transparentBlack, {}, 0.0f,
                                 juce::Colours::transparentBlack);
  documentationButton->setTooltip("open documentation");
  documentationButton->addListener(this);

  speakerName = own<MyJuceLabel>("speaker name", "speaker name");
  speakerNumber = own<MyJuceLabel>("speaker number", "1");
  speakerNumber->setTooltip("speaker number");
  for (MyJuceLabel* label : {speakerName, speakerNumber}) {
    valueLabelColours.applyTo(*label);
    label->setFont(houseFont(11, true));
    label->setJustificationType(juce::Justification::centredBottom);
  }
  speakerName->numericOnly = false;
  speakerName->setEditable(true, true, false);
  speakerName->addListener(this);

  productLogo = picture(VortaneResources::Vortane_png, VortaneResources::Vortane_pngSize);
  familyLogo = picture(VortaneResources::zelttoolsNew_png, VortaneResources::zelttoolsNew_pngSize);
  engineLogo = picture(VortaneResources::kelvorprologowhite_png,
                       VortaneResources::kelvorprologowhite_pngSize);

  setSize(panelWidth, panelHeight);
  resetDirectionButton->setEnabled(true);
  resetPositionButton->setEnabled(true);

  speakerNumber->addChangeListener(this);
  layoutChooser->addChangeListener(this);
  hrtfChooser->addChangeListener(this);
  trackerName->addChangeListener(this);
  view->addActionListener(this);

  view->setSpeakersManager(&processor.speakers);
  view->setProcessor(&processor);
  view->setDimensionDisplay(static_cast<int>(CameraPreset::top));

  // These actions are held as callables that can be replaced. openManual and openRoutingDialog may
  // be empty, as they are tested before use; userLanguage is called directly and must hold a
  // function.
  openManual = [](const juce::File& manual) { Documentation::openWithDesktop(manual); };
  userLanguage = [] { return juce::SystemStats::getUserLanguage(); };
  openRoutingDialog = [this] { launchIOConfigDialog(*this, processor); };

  initPopup();
  // An input count is not -1, so the first updateParametersFromFilter takes the count over and
  // fills the choosers once more. initPopup comes first so that layoutChooser has its entries when
  // its value is set.
  lastInputCount = -1;
  updateParametersFromFilter();
}

// The layout editor goes first because it was given a pointer to the processor's speakers and a
// callback that captures this panel. The listeners on the view and the sliders are taken off while
// these still exist; children.clear then frees the controls, after which the raw pointers to them
// must not be used.
VortaneComponent::~VortaneComponent() {
  layoutEditor.reset();
  view->removeActionListener(this);
  for (MyJuceSlider* slider : {amplitudeSlider, frequencySlider}) slider->removeListener(this);
  children.clear(true);
}

// ---- Construction helpers ---------------------------------------------------------------------

juce::GroupComponent* VortaneComponent::addGroup(const juce::String& title) {
  auto* group = own<juce::GroupComponent>(title, title);
  group->setTextLabelPosition(juce::Justification::centredLeft);
  group->setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xFF464646));
  group->setColour(juce::GroupComponent::textColourId, juce::Colours::white);
  return group;
}

MyJuceSimpleTextButton* VortaneComponent::addTextButton(const juce::String& text,
                                                        const juce::String& tooltip) {
  auto* button = own<MyJuceSimpleTextButton>(text);
  button->setParams(text, text, false, true);
  button->textColours[0] = juce::Colours::white;
  button->textColours[1] = juce::Colours::black;
  if (tooltip.isNotEmpty()) button->setTooltip(tooltip);
  button->addListener(this);
  return button;
}

MyJucePopup* VortaneComponent::addDropDown(const juce::String& text, const juce::String& tooltip,
                                           bool bold) {
  auto* dropDown = own<MyJucePopup>(text, text);
  dropDown->setTooltip(tooltip);
  dropDown->setFont(houseFont(11, bold));
  dropDownColours.applyTo(*dropDown);
  dropDown->setJustificationType(juce::Justification::centredBottom);
  return dropDown;
}

juce::Label* VortaneComponent::addCaption(const juce::String& text) {
  auto* caption = own<juce::Label>(text, text);
  caption->setFont(houseFont(12, false));
  captionColours.applyTo(*caption);
  caption->setJustificationType(juce::Justification::centredLeft);
  return caption;
}

// The range 0 to 1 is that of the normalised parameters, so values pass between slider and
// processor without conversion; an interval of 0 leaves the slider continuous.
MyJuceSlider* VortaneComponent::addSlider() {
  auto* slider = own<MyJuceSlider>("slider");
  slider->setRange(0, 1, 0);
  slider->setSliderStyle(juce::Slider::LinearHorizontal);
  slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 80, 20);
  slider->setColour(juce::Slider::thumbColourId, juce::Colour(0xFFDCFDFD));
  slider->addListener(this);
  return slider;
}

// Finds a text button by its exact label. An unknown label stops a debug build at the assertion; a
// release build returns the Scan button, so the caller still gets a valid reference.
MyJuceSimpleTextButton& VortaneComponent::getButton(const juce::String& text) {
  for (MyJuceSimpleTextButton* button :
       {editLayoutButton, scanButton, resetDirectionButton, resetPositionButton, ioConfigButton})
    if (button->getButtonText() == text) return *button;
  jassertfalse;
  return *scanButton;
}

// ---- From the processor -----------------------------------------------------------------------

void VortaneComponent::initPopup() {
  // The lock covers both the names and the active flags, so that they describe the same state of
  // the sets. fillHrtfChooser takes it again, which works because a JUCE CriticalSection can be
  // re-entered by the thread that holds it.
  const juce::ScopedLock lock(processor.getConfigurationLock());
  juce::StringArray names;
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot)
    names.add(processor.speakers.getSpeakersSetName(slot));
  layoutChooser->init(&names);
  const auto active = processor.speakers.getActiveList();
  layoutChooser->setActive(juce::Array<bool>(active.data(), static_cast<int>(active.size())));
  fillHrtfChooser();
}

void VortaneComponent::fillHrtfChooser() {
  const juce::ScopedLock lock(processor.getConfigurationLock());
  juce::StringArray items = processor.hrtfNames;
  // The rows are the set names, a blank row as a gap, and the import entry last;
  // changeListenerCallback relies on that last place.
  items.add({});
  items.add(kImport);
  hrtfChooser->clear();
  hrtfChooser->init(&items);
  hrtfChooser->setValue(processor.currentHrtfName);
}

void VortaneComponent::updateParametersFromFilter() {
  // Asking isParameterChanged consumes the flag, so a true answer has to be acted on at once, or
  // the change is lost to the panel.
  if (processor.isParameterChanged(Vortane::speakersLayout)) {
    layoutChooser->setValue(processor.getIndexedParameter(Vortane::speakersLayout), false);
    view->update();
  }
  if (processor.isParameterChanged(Vortane::distanceControl))
    amplitudeSlider->setValue(processor.getIndexedParameter(Vortane::distanceControl), false,
                              false);
  if (processor.isParameterChanged(Vortane::frequencyControl))
    frequencySlider->setValue(processor.getIndexedParameter(Vortane::frequencyControl), false,
                              false);
  // One moved coordinate is enough to take all three; the flags the short-cut leaves set are
  // consumed by a later call.
  if (processor.isParameterChanged(Vortane::listenerX) ||
      processor.isParameterChanged(Vortane::listenerY) ||
      processor.isParameterChanged(Vortane::listenerZ)) {
    speakerPoint position{};
    position.x = processor.getIndexedParameter(Vortane::listenerX);
    position.y = processor.getIndexedParameter(Vortane::listenerY);
    position.z = processor.getIndexedParameter(Vortane::listenerZ);
    view->setListenerPosition(position);
  }
  if (processor.isParameterChanged(Vortane::hrtfSet)) fillHrtfChooser();
  const int inputs = processor.numInputs.load();
  if (inputs != lastInputCount) {
    lastInputCount = inputs;
    initPopup();
  }
}

// Without a headset the battery text is emptied, so no old charge stays beside "no tracker". The
// texts are set without notification, since they are not user input.
void VortaneComponent::update() {
  const Binaural& renderer = *processor.renderer;
  if (renderer.isHeadsetConnected()) {
    trackerName->setText(renderer.getHeadsetName(), juce::dontSendNotification);
    battery->setText(renderer.getBatteryString(), juce::dontSendNotification);
  } else {
    trackerName->setText("no tracker", juce::dontSendNotification);
    battery->setText({}, juce::dontSendNotification);
  }
  view->update();
}

// ---- User actions -----------------------------------------------------------------------------

void VortaneComponent::buttonClicked(juce::Button* button) {
  // The two picture buttons are handled before the isDown test below: a JUCE button reports an
  // ordinary click on release, when it is no longer down, so the test would drop them.
  if (button == aboutButton) {
    (new AboutComponent())->show(&processor);
    return;
  }
  if (button == documentationButton) {
    openDocumentation();
    return;
  }
  // The text buttons report the press and again the release; they act on the press.
  if (!button->isDown()) return;
  if (button == scanButton)
    processor.setIndexedParameter(Vortane::scanHeadset, 1.0f);
  else if (button == resetDirectionButton)
    processor.setIndexedParameter(Vortane::resetPosition, 1.0f);
  else if (button == resetPositionButton)
    resetPosition();
  else if (button == ioConfigButton && openRoutingDialog)
    openRoutingDialog();
  else if (button == editLayoutButton)
    openLayoutEditor();
}

void VortaneComponent::resetPosition() {
  // The centre of the room, and each angle at -180 degrees: three half turns together are no
  // turn at all, so the head faces straight ahead.
  const int position[] = {Vortane::listenerX, Vortane::listenerY, Vortane::listenerZ};
  const int angles[] = {Vortane::listenerPitch, Vortane::listenerYaw, Vortane::listenerRoll};
  // Every gesture opens before the first value and closes after the last, so the six changes reach
  // the host as overlapping parts of one user action.
  for (int index : position) processor.beginParameterChangeGesture(index);
  for (int index : angles) processor.beginParameterChangeGesture(index);
  for (int index : position) processor.setParameterNotifyingHost(index, 0.5f);
  for (int index : angles) processor.setParameterNotifyingHost(index, 0.0f);
  for (int index : position) processor.endParameterChangeGesture(index);
  for (int index : angles) processor.endParameterChangeGesture(index);
}

void VortaneComponent::openLayoutEditor() {
  // One editor at a time: layoutEditor stays set until layoutEditorClosed resets it, and further
  // clicks do nothing meanwhile.
  if (layoutEditor != nullptr) return;
  layoutEditor = std::make_unique<EditLayout3DComponent>(owner);
  {
    const juce::ScopedLock lock(processor.getConfigurationLock());
    layoutEditor->setSpeakerManager(&processor.speakers);
  }
  layoutEditor->setSelectedLayout(processor.getIndexedParameter(Vortane::speakersLayout));
  layoutEditor->show(this, [this](bool ok) { layoutEditorClosed(ok); });
}

// An accepted edit is copied back under the lock, which is released before the parameter is set,
// so the host is not notified with it held. The choosers are then refilled, as slot names or
// active flags may have changed. Without acceptance nothing is copied; in both cases the editor is
// destroyed.
void VortaneComponent::layoutEditorClosed(bool ok) {
  if (ok && layoutEditor != nullptr) {
    {
      const juce::ScopedLock lock(processor.getConfigurationLock());
      processor.speakers.copy(layoutEditor->getWorkingSpeakers());
    }
    const int activeSlot = layoutEditor->getActiveSlot();
    const float layout = processor.getIndexedParameter(Vortane::speakersLayout);
    if (FloatToIndexPopup(layout, SpeakersManager::numSlots) == activeSlot) {
      // The same slot again: the processor takes the edited layout and places its sources.
      processor.setIndexedParameter(Vortane::speakersLayout, layout);
    } else {
      // The playing layout was moved to another slot: the parameter follows it.
      processor.beginParameterChangeGesture(Vortane::speakersLayout);
      processor.setParameterNotifyingHost(Vortane::speakersLayout,
                                          IndexPopupToFloat(activeSlot, SpeakersManager::numSlots));
      processor.endParameterChangeGesture(Vortane::speakersLayout);
    }
    initPopup();
  }
  // Destroys the editor whose callback is running, so its speakers and active slot have to be read
  // before this point.
  layoutEditor.reset();
}

void VortaneComponent::openDocumentation() {
  const juce::File manual =
      Documentation::chooseManual(Documentation::manualFolder(), userLanguage());
  if (manual != juce::File() && openManual) openManual(manual);
}

// Maps a slider to its parameter; the -1 for any other slider makes the three callbacks below do
// nothing.
int VortaneComponent::parameterOfSlider(juce::Slider* slider) const {
  if (slider == amplitudeSlider) return Vortane::distanceControl;
  if (slider == frequencySlider) return Vortane::frequencyControl;
  return -1;
}

void VortaneComponent::sliderValueChanged(juce::Slider* slider) {
  const int index = parameterOfSlider(slider);
  if (index >= 0)
    processor.setParameterNotifyingHost(index, static_cast<float>(slider->getValue()));
}

// Starts the host gesture that sliderDragEnded closes, so that the value changes of one drag
// belong together.
void VortaneComponent::sliderDragStarted(juce::Slider* slider) {
  const int index = parameterOfSlider(slider);
  if (index >= 0) processor.beginParameterChangeGesture(index);
}

void VortaneComponent::sliderDragEnded(juce::Slider* slider) {
  const int index = parameterOfSlider(slider);
  if (index >= 0) processor.endParameterChangeGesture(index);
}

// A layout choice goes to the host as a complete gesture around one value. Messages from
// speakerNumber and trackerName match neither branch and have no effect.
void VortaneComponent::changeListenerCallback(juce::ChangeBroadcaster* source) {
  if (source == layoutChooser) {
    processor.beginParameterChangeGesture(Vortane::speakersLayout);
    processor.setParameterNotifyingHost(Vortane::speakersLayout, layoutChooser->getValue(false));
    processor.endParameterChangeGesture(Vortane::speakersLayout);
  } else if (source == hrtfChooser) {
    const int chosen = hrtfChooser->getCurrentIndex();
    // With three sets the rows are 0 to 2, the blank is 3 and the import entry is 4, which equals
    // size() - 1. A set is passed as its row index, not as a value from 0 to 1.
    if (chosen < hrtfChooser->size() - 1)
      processor.setIndexedParameter(Vortane::hrtfSet, static_cast<float>(chosen));
    else
      importHrtf();
  }
}

void VortaneComponent::importHrtf() {
  fileChooser->choose(
      {"Import HRTF File", {}, "*.hrtf", false},
      [safe = juce::Component::SafePointer<VortaneComponent>(this)](const juce::File& file) {
        // The answer can come after the panel is gone; the safe pointer is then null and the
        // result is dropped. A cancelled choice arrives as a default File and skips the import.
        if (safe == nullptr) return;
        if (file != juce::File()) safe->processor.importHRTF(file);
        // A cancelled or refused import leaves the chooser on "Import...": show the set in use.
        const juce::ScopedLock lock(safe->processor.getConfigurationLock());
        safe->hrtfChooser->setValue(safe->processor.currentHrtfName);
      });
}

void VortaneComponent::actionListenerCallback(const juce::String& message) {
  // Messages are a keyword and numbers parted by blanks. The size tests guard the later words, and
  // words[0] of an empty message is an empty string that matches no branch. "Selected 2" stores 2,
  // shows 3 in speakerNumber and sets headSelected to 2; "ListenerPosition 0.5 0.25 0.5" sets x, y
  // and z in turn.
  const auto words = juce::StringArray::fromTokens(message, " ", "");
  if (words[0] == "MouseUp" && words.size() >= 2) {
    lastSpeakerNumber = words[1].getIntValue();
  } else if (words[0] == "Selected" && words.size() >= 2) {
    lastSpeakerNumber = words[1].getIntValue();
    speakerNumber->setText(juce::String(lastSpeakerNumber + 1), juce::dontSendNotification);
    processor.setIndexedParameter(Vortane::headSelected, static_cast<float>(lastSpeakerNumber));
    repaint();
  } else if (words[0] == "ListenerPosition" && words.size() >= 4) {
    const int indices[] = {Vortane::listenerX, Vortane::listenerY, Vortane::listenerZ};
    for (int axis = 0; axis < 3; ++axis)
      processor.setParameterNotifyingHost(indices[axis], words[axis + 1].getFloatValue());
  }
}

// ---- Layout and painting ----------------------------------------------------------------------

void VortaneComponent::resized() {
  // The right column hangs on the width and the bottom strip on the height; the view takes the
  // rest, so a panel of 800 by 500 gives it 664 by 436 at (8, 8).
  const int w = getWidth(), h = getHeight();
  layoutGroup->setBounds(w - 121, 6, 120, 64);
  layoutChooser->setBounds(w - 111, 26, 100, 14);
  editLayoutButton->setBounds(w - 111, 48, 100, 14);
  trackerGroup->setBounds(w - 120, 71, 120, 112);
  scanButton->setBounds(w - 110, 93, 100, 14);
  trackerName->setBounds(w - 110, 116, 100, 14);
  battery->setBounds(w - 110, 136, 100, 14);
  resetDirectionButton->setBounds(w - 110, 159, 100, 14);
  distanceGroup->setBounds(w - 120, 185, 120, 104);
  amplitudeCaption->setBounds(w - 114, 202, 79, 16);
  amplitudeSlider->setBounds(w - 112, 222, 104, 12);
  frequencyCaption->setBounds(w - 114, 242, 79, 16);
  frequencySlider->setBounds(w - 112, 262, 104, 12);
  hrtfGroup->setBounds(w - 120, 290, 120, 46);
  hrtfChooser->setBounds(w - 110, 310, 100, 14);
  resetPositionButton->setBounds(w - 112, 344, 100, 14);
  ioConfigButton->setBounds(w - 112, 368, 100, 14);
  speakerName->setBounds(w - 299, 250, 0, 14);
  speakerNumber->setBounds(w - 299, 250, 0, 14);
  view->setBounds(8, 8, w - 136, h - 64);
  aboutButton->setBounds(w - 47, h - 46, 47, 46);
  documentationButton->setBounds(0, h - 46, 158, 46);
}

void VortaneComponent::paint(juce::Graphics& g) {
  const int w = getWidth(), h = getHeight();
  const auto placement =
      juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
  // The order layers the picture: grey everywhere, two logos, then black down to h - 48, which
  // leaves a grey strip of 48 pixels. Those logos start at h - 36 and h - 40, so the black does
  // not cover them.
  g.fillAll(juce::Colour(0xFF4F4F55));
  g.setColour(juce::Colours::black);
  g.drawImageWithin(productLogo, w / 2 - 84, h - 36, 135, 24, placement);
  g.drawImageWithin(familyLogo, 13, h - 40, 128, 27, placement);
  g.fillRect(0, 0, w, h - 48);
  g.drawImageWithin(engineLogo, w - 224, h - 36, 159, 24, placement);
  g.fillRect(view->getBounds());
}
