/*
 * Runs the layout editor as a modal dialog on a working copy of the speaker layouts and reports OK
 * or Cancel through a callback. The layout being edited exists twice in that copy: in its slot and
 * as the current set. Edits of a single speaker change the current set and are then stored into
 * the slot; edits of a whole layout address the slot, which is then loaded into the current set
 * again. Controls report through listener callbacks and text messages, which lead into one of
 * these two paths. The copy has to be filled before a slot is selected, because only selecting
 * refreshes the controls.
 */
#include "EditLayout3DComponent.h"

#include "EditorMenus.h"
#include "InputState.h"
#include "LabelColours.h"
#include "MyArialFont.h"
#include "SpeakerLayoutXml.h"
#include "ValueUnits.h"

namespace {

// Shown by sliderValueChanged() and dropped(), which both refuse to give the active slot another
// speaker count.
const char* const kActiveCountLocked =
    "You cannot change the number of channels of the active layout";

juce::Font arial11(bool bold) { return MyArialFont::sShared.getArialFont(11.0f, bold); }

// The slot a layout at `slot` occupies after the slot `from` was moved to `to`.
int slotAfterMove(int slot, int from, int to) {
  // Moving a slot shifts those between source and target by one. With from = 2 and to = 5, slot 2
  // becomes 5, slots 3 to 5 become 2 to 4, and slot 6 stays. With from = 5 and to = 2, slots 2 to
  // 4 become 3 to 5.
  if (slot == from) return to;
  if (from < to && slot > from && slot <= to) return slot - 1;
  if (to < from && slot >= to && slot < from) return slot + 1;
  return slot;
}

// The number after a message's first word.
int numberAfterWord(const juce::String& message) {
  // "Drag 12" gives 12. A message without a number gives 0, which is a valid slot and speaker
  // index, so the range checks of the callers do not catch it.
  return message.fromFirstOccurrenceOf(" ", false, false).getIntValue();
}

juce::File withDefaultExtension(const juce::File& file, const char* extension) {
  // "stage" becomes "stage.lay" for the extension ".lay"; "stage.xml" keeps the extension the user
  // typed.
  return file.getFileExtension().isEmpty() ? juce::File(file.getFullPathName() + extension) : file;
}

bool isLayoutFile(const juce::File& file) {
  // The size is tested first, so that an oversized file is never read into memory.
  return file.getSize() <= static_cast<juce::int64>(SpeakerLayoutXml::maxTextBytes) &&
         SpeakersManager::isLayoutStringValid(file.loadFileAsString());
}

}  // namespace

// The native frame around the dialog. Both ways of dismissing it go through finish(false), so the
// caller's callback runs for them just as for the Cancel button.
class EditLayout3DComponent::Window : public juce::DialogWindow {
 public:
  explicit Window(EditLayout3DComponent& dialog)
      : juce::DialogWindow("Layout Editor", juce::Colours::lightgrey, true, true), dialog(dialog) {}

  // Escape ends the dialog as Cancel does (the window's own answer would only hide it).
  bool escapeKeyPressed() override {
    dialog.finish(false);
    return true;
  }
  void closeButtonPressed() override { dialog.finish(false); }

 private:
  EditLayout3DComponent& dialog;
};

EditLayout3DComponent::SpeakerMenuLookAndFeel::SpeakerMenuLookAndFeel() {
  setColour(juce::PopupMenu::backgroundColourId, menuBackgroundColour);
  setColour(juce::PopupMenu::textColourId, normalColour);
  setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::darkred);
}

// Builds the controls first and sizes the component only afterwards, because setSize() calls
// resized() at once and that places every control through its pointer.
EditLayout3DComponent::EditLayout3DComponent(MyEditor*) {
  setName("EditLayout3DComponent");
  resizeCorner = std::make_unique<juce::ResizableCornerComponent>(this, &constrainer);

  layoutGroup = addGroup("Layout");
  view = own<EditLayout3DControl>();
  view->setName("theEditLayout3DControl");
  addAndMakeVisible(view);
  loadButton = addTextButton("Load", "Load", "Load XML File in selected Slot");
  saveButton = addTextButton("Save", "Save", "Save selected Slot in XML File");
  cancelButton = addTextButton("Cancel", "Cancel", "Cancel changes and exit");
  okButton = addTextButton("OK", "OK", "Save changes and exit");
  resetAllButton = addTextButton("Reset All", "Reset All", "Load all layouts to default");
  defaultButton = addTextButton("Default", "Default", "load default layout for number of channels");

  channelCount = own<MySliderValueBox>("new slider");
  channelCount->setRange(1, 64, 1);
  channelCount->setSliderStyle(juce::Slider::IncDecButtons);
  channelCount->setTextBoxStyle(juce::Slider::TextBoxLeft, false, 80, 20);
  channelCount->setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xFFFFD69C));
  channelCount->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::black);
  channelCount->addListener(this);
  addAndMakeVisible(channelCount);
  channelsCaption = addCaption("Channels", arial11(false));

  layoutName = addValueLabel("Layout name", {});
  // The last argument keeps a typed text when the field loses the focus, instead of discarding it.
  layoutName->setEditable(true, true, false);
  layoutName->addListener(this);

  layoutList = own<LayoutListComponent>();
  layoutList->setName("LayoutList");
  layoutList->getListBox().setColour(juce::ListBox::backgroundColourId, juce::Colours::black);
  addAndMakeVisible(layoutList);

  speakerGroup = addGroup("Speaker");
  speakerName = addValueLabel("speaker name", {});
  speakerName->setEditable(true, true, false);
  speakerName->addListener(this);
  speakerNumber = addValueLabel("1", "speaker number");
  const char* axes[] = {"X", "Y", "Z"};
  const char* tooltips[] = {"x coordinate / angle", "y coordinate / radius", ""};
  for (int axis = 0; axis < 3; ++axis) {
    axisCaptions[axis] = addCaption(axes[axis], arial11(true));
    coordinateFields[axis] = addValueLabel("0.52", tooltips[axis]);
    coordinateFields[axis]->setEditable(true, true, false);
    coordinateFields[axis]->addListener(this);
  }

  sizePad = addPad("SizeControl", "S");
  rotatePad = addPad("RotateControl", "R");
  translatePad = addPad("TranslateControl", "T");
  saveAllButton = addTextButton("Save All", "Save", "Save bank of layouts");
  loadAllButton = addTextButton("Load All", "Load", "Load bank of layouts");
  saveAsDefaultButton =
      addTextButton("Save as Default", "Save", "Save current bank of layout as default");

  setSize(600, 400);

  layoutName->numericOnly = false;
  speakerName->numericOnly = false;
  // The coordinate fields have two ways in: typed text arrives at labelTextChanged(), drag
  // gestures at changeListenerCallback(). The speaker number is not editable and is registered for
  // gestures only.
  speakerNumber->addChangeListener(this);
  for (MyJuceLabel* field : coordinateFields) {
    field->addChangeListener(this);
    field->init();
  }
  view->addActionListener(this);
  layoutList->addActionListener(this);
  layoutList->setOwner(this);
  // The view works on the dialog's own copy, the same object the buttons, pads and keys change, so
  // a view->update() is enough to show their edits.
  view->setSpeakersManager(&workingSpeakers);
  setPrompts(SpeakersManager::defaultPrompts());

  for (MyJuceLabel* label : {layoutName, speakerName, speakerNumber}) label->setFont(arial11(true));
  for (MyJuceLabel* field : coordinateFields) field->setFont(arial11(true));

  // Slot 1 is a starting point, so that the fields show something before setSelectedLayout() names
  // the real one.
  setItemClicked(1);
  layoutList->selectRow(1);

  setWantsKeyboardFocus(true);
  addAndMakeVisible(*resizeCorner);
  resizeCorner->setSize(12, 12);
  // Taken while the component is still 600 by 400, which makes that the smallest size; the 800 by
  // 600 set below is only the opening size.
  constrainer.setMinimumSize(getWidth(), getHeight());
  constrainer.setRatioComponent(view, this);
  constrainer.extraHeight = 0;
  setSize(800, 600);
}

EditLayout3DComponent::~EditLayout3DComponent() {
  // The window shows this component without owning it.
  dialogWindow.reset();
  for (MyJuceLabel* field : coordinateFields) field->removeChangeListener(this);
  speakerNumber->removeChangeListener(this);
  children.clear(true);
}

MyJuceSimpleTextButton* EditLayout3DComponent::addTextButton(const juce::String& text,
                                                             const juce::String& second,
                                                             const juce::String& tooltip) {
  auto* button = own<MyJuceSimpleTextButton>("new button");
  button->setParams(text, second, false, true);
  button->textColours[0] = juce::Colours::white;
  button->textColours[1] = juce::Colours::black;
  button->setTooltip(juce::translate(tooltip));
  button->addListener(this);
  addAndMakeVisible(button);
  return button;
}

MyJuceLabel* EditLayout3DComponent::addValueLabel(const juce::String& text,
                                                  const juce::String& tooltip) {
  auto* label = own<MyJuceLabel>("new label", juce::translate(text));
  valueLabelColours.applyTo(*label);
  label->setJustificationType(juce::Justification::centredBottom);
  if (tooltip.isNotEmpty()) label->setTooltip(juce::translate(tooltip));
  addAndMakeVisible(label);
  return label;
}

juce::Label* EditLayout3DComponent::addCaption(const juce::String& text, const juce::Font& font) {
  auto* caption = own<juce::Label>("new label", juce::translate(text));
  caption->setFont(font);
  caption->setJustificationType(juce::Justification::centredLeft);
  caption->setEditable(false, false, false);
  LabelColours{std::nullopt, std::nullopt, juce::Colours::black, juce::Colours::transparentBlack,
               std::nullopt}
      .applyTo(*caption);
  addAndMakeVisible(caption);
  return caption;
}

juce::GroupComponent* EditLayout3DComponent::addGroup(const juce::String& title) {
  auto* group = own<juce::GroupComponent>("new group", juce::translate(title));
  group->setTextLabelPosition(juce::Justification::centredLeft);
  addAndMakeVisible(group);
  return group;
}

MyXYControler* EditLayout3DComponent::addPad(const juce::String& name, const juce::String& text) {
  auto* pad = own<MyXYControler>(name);
  pad->addActionListener(this);
  pad->text = text;
  addAndMakeVisible(pad);
  return pad;
}

// Only replaces the working copy. No control is refreshed here, so setSelectedLayout() has to
// follow for the fields and the view to show the new layouts. A null source leaves the copy as it
// was.
void EditLayout3DComponent::setSpeakerManager(const SpeakersManager* source) {
  if (source != nullptr) workingSpeakers.copy(*source);
}

void EditLayout3DComponent::setSelectedLayout(float layoutValue) {
  const int slot = FloatToIndexPopup(layoutValue, SpeakersManager::numSlots);
  // The two slots start out equal but have different roles. selectedSlot is the one the controls
  // edit and changes with each click in the list; activeSlot is the one whose speaker count is
  // locked, and it changes only here or when a move in the list shifts it.
  selectedSlot = activeSlot = slot;
  layoutList->selectRow(slot);
  setItemClicked(slot);
}

// Opens the window around this component and returns while it is still open; the answer comes
// later through `closed`, with true for OK.
void EditLayout3DComponent::show(juce::Component* parent, std::function<void(bool)> closed) {
  closedCallback = std::move(closed);
  dialogWindow = std::make_unique<Window>(*this);
  // The window takes its size from this component but does not own it, so destroying the window
  // leaves the dialog and its controls alive.
  dialogWindow->setContentNonOwned(this, true);
  dialogWindow->setTitleBarHeight(20);
  dialogWindow->setTitleBarButtonsRequired(0, false);
  dialogWindow->setUsingNativeTitleBar(true);
  dialogWindow->centreAroundComponent(parent, getWidth(), getHeight() - 20);
  dialogWindow->setWantsKeyboardFocus(true);
  // Without a JUCE application object the code runs inside a host, whose windows could otherwise
  // cover the modal dialog.
  if (juce::JUCEApplicationBase::getInstance() == nullptr) dialogWindow->setAlwaysOnTop(true);
  dialogWindow->setVisible(true);
  dialogWindow->enterModalState(true);
  // Comes after the window is visible and modal, because a component that is not showing cannot
  // take the focus. keyPressed() depends on it for the arrow keys.
  grabKeyboardFocus();
}

bool EditLayout3DComponent::isOpen() const {
  return dialogWindow != nullptr && dialogWindow->isVisible();
}

void EditLayout3DComponent::finish(bool ok) {
  // Hiding the window below makes isOpen() false at once, so a second finish(), say from Escape
  // right after OK, does nothing and the callback is not scheduled twice.
  if (!isOpen()) return;
  dialogWindow->exitModalState(ok ? 1 : 0);
  dialogWindow->setVisible(false);
  // The caller may delete this dialog from the callback, which must therefore not run inside
  // one of the dialog's own handlers.
  juce::MessageManager::callAsync(
      [safe = juce::Component::SafePointer<EditLayout3DComponent>(this), ok] {
        if (safe == nullptr) return;
        // The callback is moved into a local first, so that it stays alive if it deletes the
        // dialog that held it.
        const auto closed = std::move(safe->closedCallback);
        if (closed) closed(ok);
      });
}

// Replacing the chooser also drops the answer of one still open, since a destroyed chooser never
// calls back. The new one must not be null: load(), loadAll() and save() use it directly.
void EditLayout3DComponent::setFileChooser(std::unique_ptr<AsyncFileChooser> chooser) {
  fileChooser = std::move(chooser);
}

void EditLayout3DComponent::setPrompts(SpeakersManager::Prompts newPrompts) {
  prompts = std::move(newPrompts);
  // The working copy's own questions come back here, so that a layout loaded on the answer is
  // shown at once.
  SpeakersManager::Prompts forWorkingCopy = prompts;
  // Only `ask` is wrapped; the working copy gets the other prompts unchanged. The wrapper forwards
  // to the dialog's own prompts and puts a refresh behind the answer.
  forWorkingCopy.ask = [safe = juce::Component::SafePointer<EditLayout3DComponent>(this)](
                           const juce::String& title, const juce::String& message,
                           const juce::String& yes, const juce::String& no,
                           std::function<void(bool)> answer) {
    if (safe == nullptr) return;
    safe->prompts.ask(title, message, yes, no, [safe, answer](bool yesChosen) {
      answer(yesChosen);
      // Tested again because the dialog may have gone while the question was open or during the
      // answer. The slot is read now, not when the question was asked, so the refresh shows
      // whichever slot is selected by then.
      if (safe != nullptr) safe->setItemClicked(safe->selectedSlot);
    });
  };
  workingSpeakers.setPrompts(forWorkingCopy);
}

void EditLayout3DComponent::alert(const juce::String& title, const juce::String& message) {
  if (prompts.alert) prompts.alert(title, message);
}

juce::String EditLayout3DComponent::getRowString(int slot) const {
  return workingSpeakers.getSpeakersSetName(slot);
}

MyJuceLabel& EditLayout3DComponent::getCoordinateField(CoordinateField field) {
  return *coordinateFields[static_cast<int>(field)];
}

// Finds a pad by its component name, the first word of the messages it sends. An unknown name
// stops a debug build; a release build gets the size pad, since a reference has to refer to
// something.
MyXYControler& EditLayout3DComponent::getPad(const juce::String& name) {
  for (MyXYControler* pad : {sizePad, rotatePad, translatePad})
    if (pad->getName() == name) return *pad;
  jassertfalse;
  return *sizePad;
}

MyJuceSimpleTextButton& EditLayout3DComponent::getButton(const juce::String& text) {
  for (MyJuceSimpleTextButton* button :
       {loadButton, saveButton, cancelButton, okButton, resetAllButton, defaultButton,
        saveAllButton, loadAllButton, saveAsDefaultButton})
    if (button->getButtonText() == text) return *button;
  jassertfalse;
  return *okButton;
}

// While no file has been saved, lastFile is empty and so is the result, which lets the chooser
// open in its default folder.
juce::File EditLayout3DComponent::chooserFolder() const {
  return lastFile == juce::File() ? juce::File() : lastFile.getParentDirectory();
}

// Every conversion between the coordinate fields and a room point asks here, so that texts written
// in polar form are also read as polar. A change of grid without setCoordinatesDisplay() would
// leave texts of the other form in the fields.
bool EditLayout3DComponent::isPolarDisplay() const { return view->getCurrentGrid() == 2; }

// ---- The edited slot and speaker --------------------------------------------------------------

void EditLayout3DComponent::setItemClicked(int slot) {
  if (!juce::isPositiveAndBelow(slot, SpeakersManager::numSlots)) return;
  // selectedSlot is set before the calls below, which load and display whatever slot it names.
  selectedSlot = slot;
  setSpeakerSet();
  // Without a notification, because sliderValueChanged() would take the new value for a user's
  // edit: it would raise the alert on the active slot and change the channel count on another.
  channelCount->setValue(workingSpeakers.getNumSpeakersInSet(slot), juce::dontSendNotification);
  selectSpeaker(0);
}

// Loads the selected slot into the current set and shows its name. The two belong together, since
// storeCurrentSet() writes the set back under the name in the field; a name left from another slot
// would be stored with this one.
void EditLayout3DComponent::setSpeakerSet() {
  workingSpeakers.setCurrentSpeakersSet(selectedSlot);
  view->update();
  layoutName->setText(workingSpeakers.getSpeakersSetName(selectedSlot), juce::dontSendNotification);
}

// Takes an index from 0 and shows it from 1: index 0 appears as "1". selectedSpeaker is set first
// because setCoordinatesDisplay() reads it.
void EditLayout3DComponent::selectSpeaker(int index) {
  selectedSpeaker = index;
  speakerNumber->setText(juce::String(index + 1), juce::dontSendNotification);
  setCoordinatesDisplay();
  view->setSelectedSpeaker(index);
  view->update();
}

// Follows an operation that addressed the slot by number. Unlike setItemClicked(), it keeps the
// selected speaker, so a drag on a pad or a held arrow key does not jump back to speaker 1.
// Without the reload, the next storeCurrentSet() would write the old positions over the new ones.
void EditLayout3DComponent::refreshEditedSlot() {
  workingSpeakers.setCurrentSpeakersSet(selectedSlot);
  view->update();
  setCoordinatesDisplay();
}

// The opposite direction of refreshEditedSlot(): the current set goes into the slot. It has to
// follow each change made through getCurrentSetForEditing(), or selecting another slot would lose
// the change.
void EditLayout3DComponent::storeCurrentSet() {
  workingSpeakers.saveCurrentSpeakersSet(layoutName->getText(), selectedSlot);
}

void EditLayout3DComponent::setCoordinatesDisplay() {
  if (!juce::isPositiveAndBelow(selectedSpeaker, SpeakerSets::maxSpeakers)) return;
  const speakerPoint& speaker = workingSpeakers.getCurrentSet().speakers[selectedSpeaker];
  // At most 32 bytes are read, so a name that fills them without a terminating zero is still shown
  // correctly.
  speakerName->setText(
      juce::String::fromUTF8(speaker.name, static_cast<int>(strnlen(speaker.name, 32))),
      juce::dontSendNotification);
  const CoordinateTexts texts =
      coordinateTexts({speaker.x, speaker.y, speaker.z}, isPolarDisplay());
  coordinateFields[0]->setText(texts.x, juce::dontSendNotification);
  coordinateFields[1]->setText(texts.y, juce::dontSendNotification);
  coordinateFields[2]->setText(texts.z, juce::dontSendNotification);
}

// Reads the three fields back into a room point, whichever form they are displayed in.
RoomPoint EditLayout3DComponent::getCoordinatesDisplay() const {
  return pointFromTexts({coordinateFields[0]->getText(), coordinateFields[1]->getText(),
                         coordinateFields[2]->getText()},
                        isPolarDisplay());
}

// ---- Messages ---------------------------------------------------------------------------------

void EditLayout3DComponent::sliderValueChanged(juce::Slider* slider) {
  if (slider != channelCount) return;
  // The active layout keeps its speaker count. The box is set back to the stored count, again
  // without a notification, which would call this handler once more and repeat the alert.
  if (selectedSlot == activeSlot) {
    alert("Edit Layout", kActiveCountLocked);
    channelCount->setValue(workingSpeakers.getNumSpeakersInSet(activeSlot),
                           juce::dontSendNotification);
    return;
  }
  workingSpeakers.changeNumChannels(selectedSlot, static_cast<int>(channelCount->getValue()));
  setSpeakerSet();
  // The selection may lie beyond the new count.
  selectSpeaker(0);
  repaint();
}

void EditLayout3DComponent::labelTextChanged(juce::Label* label) {
  if (!juce::isPositiveAndBelow(selectedSpeaker, SpeakerSets::maxSpeakers)) return;
  speakerPoint& speaker = workingSpeakers.getCurrentSetForEditing().speakers[selectedSpeaker];
  for (int axis = 0; axis < 3; ++axis) {
    // Only the field that was edited leads to a change, but the texts of all three go along with
    // the speaker's present position, and the result is a complete point.
    if (label != coordinateFields[axis]) continue;
    placeSelectedSpeaker(
        typedCoordinate({speaker.x, speaker.y, speaker.z}, static_cast<CoordinateField>(axis),
                        {coordinateFields[0]->getText(), coordinateFields[1]->getText(),
                         coordinateFields[2]->getText()},
                        isPolarDisplay()));
    return;
  }
  if (label == speakerName) {
    setSpeakerName(speaker, speakerName->getText().toRawUTF8());
    storeCurrentSet();
    view->setSelectedSpeaker(selectedSpeaker);
    view->update();
  } else if (label == layoutName) {
    // The list draws its rows through getRowString(), which reads the stored name, so the name is
    // saved before the list is repainted.
    workingSpeakers.saveCurrentSpeakersSet(layoutName->getText(), selectedSlot);
    layoutList->repaint();
    repaint();
  }
}

// Handles gestures on the labels, told apart by dragState: 2 on the speaker number opens the menu
// of speakers, 1 or -1 on a coordinate field moves the speaker one step up or down.
void EditLayout3DComponent::changeListenerCallback(juce::ChangeBroadcaster* source) {
  if (source == speakerNumber) {
    if (speakerNumber->dragState == 2)
      showEditorMenu(buildSpeakerMenu(), this, &EditLayout3DComponent::speakerMenuItemChosen,
                     selectedSpeaker + 1, speakerNumber);
    return;
  }
  for (int axis = 0; axis < 3; ++axis)
    if (source == coordinateFields[axis])
      stepCoordinateField(static_cast<CoordinateField>(axis), coordinateFields[axis]->dragState);
}

void EditLayout3DComponent::stepCoordinateField(CoordinateField field, float dragState) {
  // A press or a release alone moves nothing.
  if (dragState != 1 && dragState != -1) return;
  if (!juce::isPositiveAndBelow(selectedSpeaker, SpeakerSets::maxSpeakers)) return;
  // With the command key held the steps are ten times finer: a dragState of -1 then moves by -0.01
  // instead of -0.1.
  const float step = InputState::currentModifiers().isCommandDown() ? 0.01f : 0.1f;
  speakerPoint& speaker = workingSpeakers.getCurrentSetForEditing().speakers[selectedSpeaker];
  placeSelectedSpeaker(
      stepCoordinate({speaker.x, speaker.y, speaker.z}, field, step * dragState, isPolarDisplay()));
}

// The common end of typed and dragged coordinates. The point is in room coordinates even when the
// display is polar, and the callers have already checked selectedSpeaker. The fields are rewritten
// from the stored point, so a typed text ends up in the display's own format.
void EditLayout3DComponent::placeSelectedSpeaker(RoomPoint point) {
  speakerPoint& speaker = workingSpeakers.getCurrentSetForEditing().speakers[selectedSpeaker];
  speaker.x = point.x;
  speaker.y = point.y;
  speaker.z = point.z;
  storeCurrentSet();
  setCoordinatesDisplay();
  view->update();
}

juce::PopupMenu EditLayout3DComponent::buildSpeakerMenu() {
  juce::PopupMenu menu;
  // Items are numbered from 1, as the speakers are shown, because JUCE reports 0 for a menu
  // dismissed without a choice.
  const int count = workingSpeakers.getCurrentSet().count;
  for (int number = 1; number <= count; ++number)
    menu.addItem(number, juce::String(number), true, number == selectedSpeaker + 1);
  menu.setLookAndFeel(&speakerMenuLookAndFeel);
  return menu;
}

void EditLayout3DComponent::speakerMenuItemChosen(int number) {
  // Refuses the 0 of a dismissed menu, and a number beyond the speakers the current set has now.
  if (number <= 0 || number > workingSpeakers.getCurrentSet().count) return;
  selectSpeaker(number - 1);
  repaint();
}

// Sorts the text messages of the view, the list and the pads by their first words. The fixed
// prefixes are tested before the pad messages, which start with the pad's name and are split into
// words.
void EditLayout3DComponent::actionListenerCallback(const juce::String& message) {
  if (message == "Speakers update") {
    storeCurrentSet();
    repaint();
  } else if (message.startsWith("Selected")) {
    const int index = numberAfterWord(message);
    if (!juce::isPositiveAndBelow(index, SpeakerSets::maxSpeakers)) return;
    // The same steps as in selectSpeaker(), except that the selection is not passed on to the
    // view.
    selectedSpeaker = index;
    speakerNumber->setText(juce::String(index + 1), juce::dontSendNotification);
    setCoordinatesDisplay();
    repaint();
  } else if (message.startsWith("Drag")) {
    dropped(numberAfterWord(message), false);
  } else if (message.startsWith("Copy")) {
    dropped(numberAfterWord(message), true);
  } else {
    const auto words = juce::StringArray::fromTokens(message, " ", "");
    // "RotateControl XYControler 5 -3" becomes padStep("RotateControl", 5, -3). The two-word
    // messages mark the start and the end of a drag and only change the pad's cursor.
    if (words.size() >= 4 && words[1] == "XYControler") {
      padStep(words[0], words[2].getIntValue(), words[3].getIntValue());
    } else if (words.size() == 2) {
      MyXYControler& pad = getPad(words[0]);
      if (words[1] == "StartDragXYControler")
        pad.setMouseCursor(&pad == sizePad ? juce::MouseCursor::UpDownResizeCursor
                                           : juce::MouseCursor::UpDownLeftRightResizeCursor);
      else if (words[1] == "EndDragXYControler")
        pad.setMouseCursor(juce::MouseCursor::NormalCursor);
    }
  }
}

// Finishes a drag in the layout list. The source is always the selected slot, and the target
// becomes the selected one afterwards.
void EditLayout3DComponent::dropped(int target, bool copy) {
  if (!juce::isPositiveAndBelow(target, SpeakersManager::numSlots)) return;
  if (copy) {
    // A copy onto the active slot is allowed only with an equal speaker count: 8 speakers over 8
    // pass, 12 over 8 raise the alert. A move needs no such test, as the active layout keeps its
    // speakers and merely changes place.
    if (target == activeSlot && workingSpeakers.getNumSpeakersInSet(selectedSlot) !=
                                    workingSpeakers.getNumSpeakersInSet(activeSlot)) {
      alert("Edit Layout", kActiveCountLocked);
      return;
    }
    workingSpeakers.copySet(selectedSlot, target);
  } else {
    workingSpeakers.moveSet(selectedSlot, target);
    // Has to come before setItemClicked(), which overwrites the source still held in selectedSlot.
    // With slot 4 active, a move from 2 to 5 makes slot 3 the active one.
    activeSlot = slotAfterMove(activeSlot, selectedSlot, target);
  }
  setItemClicked(target);
  layoutList->selectRow(target);
  repaint();
}

void EditLayout3DComponent::padStep(const juce::String& pad, int dx, int dy) {
  if (pad == sizePad->getName()) {
    // D is tested before H and H before W, so with several keys held the first of them decides;
    // with none the mode is 0.
    int mode = 0;
    if (InputState::isKeyCurrentlyDown('D'))
      mode = 3;
    else if (InputState::isKeyCurrentlyDown('H'))
      mode = 2;
    else if (InputState::isKeyCurrentlyDown('W'))
      mode = 1;
    // The factor is relative to the present size: a dy of 10 scales by 0.9, a dy of -10 by 1.1.
    // Successive steps therefore multiply.
    workingSpeakers.resizeSpeakersSet(selectedSlot, static_cast<float>(1.0 - dy / 100.0), mode);
  } else if (pad == rotatePad->getName()) {
    workingSpeakers.rotateSpeakersSet(selectedSlot, dx / 100.0f, dy / 100.0f);
  } else if (pad == translatePad->getName()) {
    // Horizontal movement always shifts x. Vertical movement shifts y, or z while Shift or the
    // right button is held: dx = 5 and dy = -20 give 0.05 in x and 0.2 in y or z.
    const juce::ModifierKeys keys = InputState::currentModifiers();
    if (keys.isShiftDown() || keys.isRightButtonDown())
      workingSpeakers.translateSpeakersSet(selectedSlot, dx / 100.0f, 0, -dy / 100.0f);
    else
      workingSpeakers.translateSpeakersSet(selectedSlot, dx / 100.0f, -dy / 100.0f, 0);
  } else {
    return;
  }
  refreshEditedSlot();
}

// Moves, turns or centres the whole layout, not the selected speaker. Returning false for any
// other key lets JUCE offer it to the parent components.
bool EditLayout3DComponent::keyPressed(const juce::KeyPress& key) {
  const juce::ModifierKeys keys = key.getModifiers();
  const int code = key.getKeyCode();
  constexpr float kStep = 0.01f, kTurn = 0.035f;
  if (code == 'C' || code == 'c') {
    workingSpeakers.centerSpeakersSet(selectedSlot);
  } else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) {
    const float sign = code == juce::KeyPress::upKey ? 1.0f : -1.0f;
    // Alt is tested before Shift, so both together turn the layout. For the left and right keys
    // Shift makes no difference.
    if (keys.isAltDown())
      workingSpeakers.rotateSpeakersSet(selectedSlot, 0, -sign * kTurn);
    else if (keys.isShiftDown())
      workingSpeakers.translateSpeakersSet(selectedSlot, 0, 0, sign * kStep);
    else
      workingSpeakers.translateSpeakersSet(selectedSlot, 0, sign * kStep, 0);
  } else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) {
    const float sign = code == juce::KeyPress::rightKey ? 1.0f : -1.0f;
    if (keys.isAltDown())
      workingSpeakers.rotateSpeakersSet(selectedSlot, -sign * kTurn, 0);
    else
      workingSpeakers.translateSpeakersSet(selectedSlot, sign * kStep, 0, 0);
  } else {
    return false;
  }
  refreshEditedSlot();
  return true;
}

// ---- Buttons and files ------------------------------------------------------------------------

void EditLayout3DComponent::buttonClicked(juce::Button* button) {
  // The text buttons report the press and again the release: OK and Cancel close the window on
  // the release, everything else acts on the press.
  const bool pressed = button->isDown();
  if (button == okButton || button == cancelButton) {
    if (!pressed) finish(button == okButton);
    return;
  }
  if (!pressed) return;
  if (button == loadButton)
    load();
  else if (button == saveButton)
    save(false);
  else if (button == loadAllButton)
    loadAll();
  else if (button == saveAllButton)
    save(true);
  else if (button == saveAsDefaultButton)
    saveAsDefault();
  else if (button == resetAllButton)
    resetAll();
  else if (button == defaultButton) {
    // The box shows the slot's own count, and sliderValueChanged() keeps it from changing on the
    // active slot, so the default layout loaded there has the same number of speakers.
    workingSpeakers.initSetToDefault(selectedSlot, static_cast<int>(channelCount->getValue()));
    setSpeakerSet();
    repaint();
  }
}

void EditLayout3DComponent::load() {
  fileChooser->choose(
      {"Load Channels Layout", chooserFolder(), "*.xml;*.lay", false},
      [safe = juce::Component::SafePointer<EditLayout3DComponent>(this)](const juce::File& file) {
        if (safe == nullptr || file == juce::File()) return;
        // The slot selected when the answer arrives receives the layout; save() in contrast fixes
        // its slot before the chooser opens.
        const int slot = safe->selectedSlot;
        // The alert needs both failures. When a layout was not loaded although its file is valid,
        // calling the file invalid would be wrong.
        if (!safe->workingSpeakers.loadXMLSpeakersSet(file, slot, safe->activeSlot) &&
            !isLayoutFile(file))
          safe->alert("Load Channels Layout",
                      "\"" + file.getFileName() + "\" is not a valid layout file");
        // A loaded layout may have another speaker count: the slot is selected anew.
        safe->setItemClicked(slot);
        safe->repaint();
      });
}

void EditLayout3DComponent::loadAll() {
  fileChooser->choose(
      {"Load All Layout", chooserFolder(), "*.ala", false},
      [safe = juce::Component::SafePointer<EditLayout3DComponent>(this)](const juce::File& file) {
        if (safe == nullptr || file == juce::File()) return;
        if (!safe->workingSpeakers.loadAllSpeakersSet(file, safe->activeSlot))
          safe->alert("Load All Layout",
                      "\"" + file.getFileName() + "\" is not a valid bank of 32 layouts");
        // Otherwise the edited slot would show, and store back, the layout from before the load.
        safe->setItemClicked(safe->selectedSlot);
        // The rows show the stored names, and a loaded bank may have replaced any of them.
        safe->layoutList->repaint();
        safe->repaint();
      });
}

// Saves one layout or the whole bank, as the working copy holds it now, including edits not yet
// confirmed with OK.
void EditLayout3DComponent::save(bool bank) {
  const juce::String title = bank ? "Save All Layout" : "Save Channels Layout";
  // Fixed before the chooser opens, so that a later selection does not change which layout is
  // written.
  const int slot = selectedSlot;
  fileChooser->choose({title, chooserFolder(), bank ? "*.ala" : "*.lay", true},
                      [safe = juce::Component::SafePointer<EditLayout3DComponent>(this), title,
                       bank, slot](const juce::File& file) {
                        if (safe == nullptr || file == juce::File()) return;
                        // The extension is added before the overwrite question, so that it names
                        // the file really written. The file is remembered even if the user then
                        // declines, and its folder is where the next chooser starts.
                        safe->lastFile = withDefaultExtension(file, bank ? ".ala" : ".lay");
                        safe->writeAfterAsking(
                            safe->lastFile, title, [safe, bank, slot](const juce::File& f) {
                              // True here means that there is no failure to report, as nothing was
                              // written.
                              if (safe == nullptr) return true;
                              return bank ? safe->workingSpeakers.saveAllSpeakersSet(f)
                                          : safe->workingSpeakers.saveXMLSpeakersSet(f, slot);
                            });
                      });
}

// Writes at once when the file is new, otherwise only after the user agrees to replace it. The
// answer may come after this method has returned, so the lambda holds its own copies of the file,
// the title and the write function.
void EditLayout3DComponent::writeAfterAsking(const juce::File& file, const juce::String& title,
                                             std::function<bool(const juce::File&)> write) {
  auto writeAndReport = [safe = juce::Component::SafePointer<EditLayout3DComponent>(this), file,
                         title, write] {
    if (!write(file) && safe != nullptr)
      safe->alert(title, "Cannot write \"" + file.getFullPathName() + "\"");
  };
  if (!file.exists()) {
    writeAndReport();
    return;
  }
  prompts.ask(title, "\"" + file.getFileName() + "\" already exists.\nDo you want to replace it ?",
              "Replace", "Cancel", [writeAndReport](bool replace) {
                if (replace) writeAndReport();
              });
}

// Writes the bank as soon as the question is confirmed; a later Cancel of the dialog does not undo
// it.
void EditLayout3DComponent::saveAsDefault() {
  prompts.ask("Save as Default", "Are you sure to use the current layouts bank as default ?", "OK",
              "Cancel",
              [safe = juce::Component::SafePointer<EditLayout3DComponent>(this)](bool ok) {
                if (safe == nullptr || !ok) return;
                if (!safe->workingSpeakers.SaveDefaultSpeakersSet())
                  safe->alert("Save as Default", "Cannot write the default layouts bank");
              });
}

// Resets the working copy without asking. The selection goes back to slot 1, as after
// construction, while activeSlot stays as it was.
void EditLayout3DComponent::resetAll() {
  workingSpeakers.initSpeakersSets();
  setItemClicked(1);
  layoutList->selectRow(1);
}

// ---- Layout and painting ----------------------------------------------------------------------

void EditLayout3DComponent::paint(juce::Graphics& g) {
  g.fillAll(juce::Colours::gainsboro);
  g.setColour(juce::Colours::black);
  g.fillRect(view->getBounds());
}

void EditLayout3DComponent::resized() {
  // The list on the left and the column on the right have fixed widths, and the view takes the
  // rest: at a width of 800 it covers 112 to 672. The layout and speaker groups hang from the top
  // edge, the bank and closing buttons from the bottom. At the minimum height of 400 the first of
  // these buttons starts at 271, just below the last coordinate field, which ends at 259.
  const int w = getWidth(), h = getHeight();
  layoutList->setBounds(8, 8, 96, h - 16);
  view->setBounds(112, 8, w - 240, h - 16);
  layoutGroup->setBounds(w - 121, 0, 120, 158);
  layoutName->setBounds(w - 111, 18, 100, 14);
  channelsCaption->setBounds(w - 115, 39, 63, 16);
  channelCount->setBounds(w - 60, 41, 51, 12);
  sizePad->setBounds(w - 113, 61, 30, 30);
  rotatePad->setBounds(w - 76, 61, 30, 30);
  translatePad->setBounds(w - 39, 61, 30, 30);
  defaultButton->setBounds(w - 111, 98, 100, 14);
  loadButton->setBounds(w - 111, 118, 100, 14);
  saveButton->setBounds(w - 111, 138, 100, 14);
  speakerGroup->setBounds(w - 121, 163, 120, 109);
  speakerNumber->setBounds(w - 113, 181, 18, 14);
  speakerName->setBounds(w - 92, 181, 83, 14);
  axisCaptions[0]->setBounds(w - 112, 202, 18, 16);
  coordinateFields[0]->setBounds(w - 90, 202, 79, 14);
  axisCaptions[1]->setBounds(w - 111, 223, 18, 16);
  coordinateFields[1]->setBounds(w - 89, 223, 79, 14);
  axisCaptions[2]->setBounds(w - 111, 245, 18, 16);
  coordinateFields[2]->setBounds(w - 89, 245, 79, 14);
  resetAllButton->setBounds(w - 112, h - 129, 100, 14);
  loadAllButton->setBounds(w - 112, h - 108, 100, 13);
  saveAllButton->setBounds(w - 112, h - 87, 100, 14);
  saveAsDefaultButton->setBounds(w - 112, h - 66, 100, 14);
  cancelButton->setBounds(w - 111, h - 45, 100, 14);
  okButton->setBounds(w - 111, h - 24, 100, 14);
  if (resizeCorner != nullptr) resizeCorner->setTopLeftPosition(w - 12, h - 12);
}
