#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "AsyncFileChooser.h"
#include "EditLayout3DComponent.h"
#include "MyJuceLabel.h"
#include "MyJucePopup.h"
#include "MyJuceSimpleTextButton.h"
#include "MyJuceSlider.h"
#include "VortaneControl.h"

class MyEditor;
class Vortane;

// The main panel, 600 x 500 at least: the 3D view on the left and a column of controls on the
// right, grouped under "Layout" (the layout chooser, "Edit Layout"), "Tracker" ("Scan", the
// tracker's name and battery, "Reset direction"), "Distance" (amplitude and frequency sliders)
// and "HRTF" (the set chooser with "Import..."), then "Reset position" and "I/O Configuration";
// the product, family and engine logos along the bottom, with the About button on the right and
// an invisible documentation button over the family logo.
//
// It turns the user's actions into the processor's parameters (with host notification and one
// gesture per change, except Scan, Reset direction, the speaker selection and the HRTF choice,
// which the processor takes without telling the host) and pulls the changed parameters back
// when the processor says something changed (updateParametersFromFilter).
//
// Dialogs and choosers are asynchronous (no modal loops in a plug-in under JUCE 7): the layout
// editor lives on the heap until it reports OK or Cancel; the HRTF chooser, the manual opener
// and the routing dialog are replaceable for tests.
//
// Thread: message thread.
class VortaneComponent : public juce::Component,
                         public juce::ChangeListener,
                         public juce::ActionListener,
                         public juce::Button::Listener,
                         public juce::Label::Listener,
                         public juce::Slider::Listener {
 public:
  static constexpr int panelWidth = 600, panelHeight = 500;

  explicit VortaneComponent(MyEditor* owner);
  ~VortaneComponent() override;

  // The two choosers from the processor: the 32 layout names with the layouts that fit the
  // input channels enabled, and the HRTF sets followed by a separator and "Import...".
  void initPopup();
  // Pulls the parameters whose changed flags are set into the controls.
  void updateParametersFromFilter();
  // 20 times a second: the tracker's name and battery, and a new frame of the 3D view.
  void update();

  VortaneControl& getView() { return *view; }
  // The open layout editor, null when none is open.
  EditLayout3DComponent* getLayoutEditor() { return layoutEditor.get(); }

  // Replaceable for tests.
  void setFileChooser(std::unique_ptr<AsyncFileChooser> chooser) {
    fileChooser = std::move(chooser);
  }
  std::function<void(const juce::File&)> openManual;
  std::function<juce::String()> userLanguage;
  std::function<void()> openRoutingDialog;

  // Controls, for tests.
  MyJucePopup& getLayoutChooser() { return *layoutChooser; }
  MyJucePopup& getHrtfChooser() { return *hrtfChooser; }
  MyJucePopup& getTrackerName() { return *trackerName; }
  juce::Label& getBattery() { return *battery; }
  MyJuceSlider& getAmplitudeSlider() { return *amplitudeSlider; }
  MyJuceSlider& getFrequencySlider() { return *frequencySlider; }
  MyJuceLabel& getSpeakerNumber() { return *speakerNumber; }
  MyJuceSimpleTextButton& getButton(const juce::String& text);
  juce::Button& getAboutButton() { return *aboutButton; }
  juce::Button& getDocumentationButton() { return *documentationButton; }

  void paint(juce::Graphics&) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress&) override { return false; }
  void buttonClicked(juce::Button*) override;
  void labelTextChanged(juce::Label*) override {}
  void sliderValueChanged(juce::Slider*) override;
  void sliderDragStarted(juce::Slider*) override;
  void sliderDragEnded(juce::Slider*) override;
  void changeListenerCallback(juce::ChangeBroadcaster*) override;
  void actionListenerCallback(const juce::String& message) override;

 private:
  template <typename Child, typename... Arguments>
  Child* own(Arguments&&... arguments) {
    auto* child = new Child(std::forward<Arguments>(arguments)...);
    children.add(child);
    addAndMakeVisible(child);
    return child;
  }
  juce::GroupComponent* addGroup(const juce::String& title);
  MyJuceSimpleTextButton* addTextButton(const juce::String& text, const juce::String& tooltip);
  MyJucePopup* addDropDown(const juce::String& text, const juce::String& tooltip, bool bold);
  juce::Label* addCaption(const juce::String& text);
  MyJuceSlider* addSlider();

  void fillHrtfChooser();
  void importHrtf();
  void resetPosition();
  void openLayoutEditor();
  void layoutEditorClosed(bool ok);
  void openDocumentation();
  int parameterOfSlider(juce::Slider* slider) const;

  MyEditor* const owner;
  Vortane& processor;
  int lastSpeakerNumber = 0;
  int lastInputCount = -1;
  std::unique_ptr<AsyncFileChooser> fileChooser = AsyncFileChooser::native();
  std::unique_ptr<EditLayout3DComponent> layoutEditor;

  juce::OwnedArray<juce::Component> children;
  juce::GroupComponent *layoutGroup = nullptr, *trackerGroup = nullptr, *distanceGroup = nullptr,
                       *hrtfGroup = nullptr;
  MyJucePopup *layoutChooser = nullptr, *trackerName = nullptr, *hrtfChooser = nullptr;
  MyJuceSimpleTextButton *editLayoutButton = nullptr, *scanButton = nullptr,
                         *resetDirectionButton = nullptr, *resetPositionButton = nullptr,
                         *ioConfigButton = nullptr;
  juce::Label *battery = nullptr, *amplitudeCaption = nullptr, *frequencyCaption = nullptr;
  MyJuceSlider *amplitudeSlider = nullptr, *frequencySlider = nullptr;
  VortaneControl* view = nullptr;
  juce::ImageButton *aboutButton = nullptr, *documentationButton = nullptr;
  MyJuceLabel *speakerName = nullptr, *speakerNumber = nullptr;
  juce::Image productLogo, familyLogo, engineLogo;
};
