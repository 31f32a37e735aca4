#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "AsyncFileChooser.h"
#include "EditLayout3DControl.h"
#include "HouseMenuLookAndFeel.h"
#include "LayoutListComponent.h"
#include "MyBoundsConstrainer.h"
#include "MyJuceLabel.h"
#include "MyJuceSimpleTextButton.h"
#include "MySliderValueBox.h"
#include "MyXYControler.h"
#include "SpeakerCoordinateFields.h"
#include "SpeakersManager.h"

class MyEditor;

// The "Layout Editor" window's content: the 32 layout slots of a working copy of the processor's
// layouts, with the slot list, a 3D view of the edited slot, its name and speaker count, three
// pads that scale, rotate and move the layout, the selected speaker's name and coordinates, and
// the file, reset and exit buttons. Arrow keys move the layout (with shift up and down, with alt
// they rotate it) and C centres it.
//
// The processor's layouts are never touched: the caller copies them in (setSpeakerManager),
// shows the dialog, and copies getWorkingSpeakers() back when it reports OK. File actions act on
// the working copy at once; Save, Save All and Save as Default write their files whatever the
// outcome.
//
// The slot the processor plays when the dialog opens (the active slot) keeps its speaker count
// while the dialog is open: count changes, loads, copies and pastes onto it that would change it
// are refused, and it follows its layout when slots are moved, so that getActiveSlot() names the
// slot the processor should play afterwards.
//
// Without modal loops (JUCE 7 in a plug-in): show() puts the dialog in a window of its own and
// returns; OK, Cancel or Escape close the window and call the callback later, from the message
// loop, so that it may delete the dialog. File choosers and message boxes are asynchronous and
// replaceable for tests.
//
// Thread: message thread; the 3D view renders on its own OpenGL thread.
class EditLayout3DComponent : public juce::Component,
                              public juce::ChangeListener,
                              public juce::ActionListener,
                              public juce::Button::Listener,
                              public juce::Slider::Listener,
                              public juce::Label::Listener {
 public:
  // The editor is not kept.
  explicit EditLayout3DComponent(MyEditor* editor);
  ~EditLayout3DComponent() override;

  void setSpeakerManager(const SpeakersManager* source);
  // The processor's layout parameter (index / 31): its slot becomes the edited and the active
  // slot.
  void setSelectedLayout(float layoutValue);
  // Shows the dialog in its own window centred on `parent`, always on top, taking keyboard
  // focus. `closed` is called once, with true for OK, after the window has closed.
  void show(juce::Component* parent, std::function<void(bool ok)> closed);
  // True from show() until the window closes.
  bool isOpen() const;

  // Makes a slot the edited one: the view shows it, the count slider and the fields follow, the
  // first speaker is selected.
  void setItemClicked(int slot);
  void setSpeakerSet();
  void setCoordinatesDisplay();
  // The fields read back into a point, as pointFromTexts.
  RoomPoint getCoordinatesDisplay() const;
  juce::String getRowString(int slot) const;

  SpeakersManager& getWorkingSpeakers() { return workingSpeakers; }
  int getSelectedSlot() const { return selectedSlot; }
  int getActiveSlot() const { return activeSlot; }
  int getSelectedSpeaker() const { return selectedSpeaker; }

  // Replaceable for tests: the file chooser, and the alert and question boxes (also given to
  // the working copy for its file warnings).
  void setFileChooser(std::unique_ptr<AsyncFileChooser> chooser);
  void setPrompts(SpeakersManager::Prompts prompts);
  void alert(const juce::String& title, const juce::String& message);

  // The speaker number menu, built apart from showing it; the answer is the speaker number
  // (1-based), 0 when dismissed.
  juce::PopupMenu buildSpeakerMenu();
  void speakerMenuItemChosen(int number);

  // Children, for tests and the window.
  EditLayout3DControl& getView() { return *view; }
  LayoutListComponent& getLayoutList() { return *layoutList; }
  juce::Slider& getChannelCount() { return *channelCount; }
  MyJuceLabel& getLayoutName() { return *layoutName; }
  MyJuceLabel& getSpeakerName() { return *speakerName; }
  MyJuceLabel& getSpeakerNumber() { return *speakerNumber; }
  MyJuceLabel& getCoordinateField(CoordinateField field);
  MyXYControler& getPad(const juce::String& name);
  MyJuceSimpleTextButton& getButton(const juce::String& text);

  void paint(juce::Graphics&) override;
  bool keyPressed(const juce::KeyPress&) override;
  void resized() override;
  void changeListenerCallback(juce::ChangeBroadcaster*) override;
  void actionListenerCallback(const juce::String& message) override;
  void buttonClicked(juce::Button*) override;
  void sliderValueChanged(juce::Slider*) override;
  void labelTextChanged(juce::Label*) override;

 private:
  class Window;

  // Creates a child owned by `children`.
  template <typename Child, typename... Arguments>
  Child* own(Arguments&&... arguments) {
    auto* child = new Child(std::forward<Arguments>(arguments)...);
    children.add(child);
    return child;
  }
  MyJuceSimpleTextButton* addTextButton(const juce::String& text, const juce::String& second,
                                        const juce::String& tooltip);
  MyJuceLabel* addValueLabel(const juce::String& text, const juce::String& tooltip);
  juce::Label* addCaption(const juce::String& text, const juce::Font& font);
  juce::GroupComponent* addGroup(const juce::String& title);
  MyXYControler* addPad(const juce::String& name, const juce::String& text);

  void finish(bool ok);
  // After any change of the edited slot itself: the current set, the view and the fields.
  void refreshEditedSlot();
  void selectSpeaker(int index);
  void storeCurrentSet();
  void stepCoordinateField(CoordinateField field, float dragState);
  // The selected speaker of the current set moves there, and the edited slot takes the set.
  void placeSelectedSpeaker(RoomPoint point);
  void padStep(const juce::String& pad, int dx, int dy);
  void dropped(int target, bool copy);
  bool isPolarDisplay() const;
  // Where the file choosers open: the folder of the last file saved.
  juce::File chooserFolder() const;

  void load();
  void save(bool bank);
  void loadAll();
  void saveAsDefault();
  void resetAll();
  // Writes `file` after asking when it exists.
  void writeAfterAsking(const juce::File& file, const juce::String& title,
                        std::function<bool(const juce::File&)> write);

  SpeakersManager workingSpeakers{2};
  MyBoundsConstrainer constrainer;
  std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
  std::unique_ptr<Window> dialogWindow;
  std::function<void(bool)> closedCallback;
  std::unique_ptr<AsyncFileChooser> fileChooser = AsyncFileChooser::native();
  SpeakersManager::Prompts prompts = SpeakersManager::defaultPrompts();
  juce::File lastFile;
  int selectedSpeaker = 0;
  int selectedSlot = 0;
  int activeSlot = 0;

  juce::OwnedArray<juce::Component> children;
  juce::GroupComponent* layoutGroup = nullptr;
  juce::GroupComponent* speakerGroup = nullptr;
  EditLayout3DControl* view = nullptr;
  LayoutListComponent* layoutList = nullptr;
  MySliderValueBox* channelCount = nullptr;
  juce::Label* channelsCaption = nullptr;
  MyJuceLabel* layoutName = nullptr;
  MyJuceLabel* speakerName = nullptr;
  MyJuceLabel* speakerNumber = nullptr;
  juce::Label* axisCaptions[3] = {};
  MyJuceLabel* coordinateFields[3] = {};
  MyXYControler* sizePad = nullptr;
  MyXYControler* rotatePad = nullptr;
  MyXYControler* translatePad = nullptr;
  MyJuceSimpleTextButton *loadButton = nullptr, *saveButton = nullptr, *cancelButton = nullptr,
                         *okButton = nullptr, *resetAllButton = nullptr, *defaultButton = nullptr,
                         *saveAllButton = nullptr, *loadAllButton = nullptr,
                         *saveAsDefaultButton = nullptr;
  struct SpeakerMenuLookAndFeel : juce::LookAndFeel_V3 {
    SpeakerMenuLookAndFeel();
  } speakerMenuLookAndFeel;
};
