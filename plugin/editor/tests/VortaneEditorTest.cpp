// The plug-in editor and its main panel on a real product processor, driven through the GUI
// harness without a window: sizes, parameters both ways with their host gestures, the HRTF
// chooser and import, the tracker fields, the manuals and the camera record. The window, the
// OpenGL frames and the layout editor's window are in EditorWindowTest.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "Documentation.h"
#include "EditorTestEnvironment.h"
#include "GuiTestHarness.h"
#include "Vortane.h"
#include "VortaneEditor.h"

namespace {

using editortest::FakeFileChooser;
using editortest::HostRecorder;

// Records the editor's own calls without host notification.
struct RecordingVortane : Vortane {
  // Notes the call as "index=value" and then passes it on, so the processor still behaves as
  // usual. Only these four indices are noted; the others show up in HostRecorder when they are
  // sent with host notification.
  void setIndexedParameter(int index, float value) override {
    if (index == resetPosition || index == scanHeadset || index == headSelected || index == hrtfSet)
      quietCalls.add(juce::String(index) + "=" + juce::String(value));
    Vortane::setIndexedParameter(index, value);
  }
  juce::StringArray quietCalls;
};

// Shared set-up for the tests below. The editor is not built here, so that a test can first
// prepare the processor and then call openEditor(). Members are destroyed in reverse order, so the
// editor goes before the processor it refers to, and the environment goes last.
class EditorTest : public ::testing::Test {
 protected:
  void openEditor() {
    editor = std::make_unique<VortaneEditor>(&processor);
    // The panel takes over the fake chooser; the raw pointer stays behind so that tests can set
    // its answers and read its requests. It is valid only as long as this editor's panel keeps the
    // chooser, and a new openEditor() replaces it.
    auto fake = std::make_unique<FakeFileChooser>();
    chooser = fake.get();
    panel().setFileChooser(std::move(fake));
  }
  VortaneComponent& panel() { return editor->getPanel(); }
  // Pumps after the click so that work the click has queued is done before the test looks at the
  // results.
  void click(juce::Component& component, juce::ModifierKeys keys = {}) {
    guitest::MouseDriver mouse(component, &input);
    mouse.setKeys(keys);
    mouse.click({5, 5});
    guitest::pumpPending();
  }

  editortest::Environment environment{{"default", "alpha", "zeta"}};
  guitest::FakeInputState input;
  RecordingVortane processor;
  std::unique_ptr<VortaneEditor> editor;
  FakeFileChooser* chooser = nullptr;
};

}  // namespace

TEST(EditorSize, TheStoredSizeIsKeptWithinTheSmallestAndLargestEditor) {
  struct Case {
    std::int64_t width, height;
    int expectedWidth, expectedHeight;
  };
  // A width out of range discards the whole size: 5000 x 700 gives 600 x 500, not 4000 x 700. With
  // a good width, the height alone is moved to the nearest limit. The 64-bit extremes must be
  // compared before narrowing: the largest value cut to 32 bits would be -1 and come out as 500
  // instead of 4000.
  for (const auto& c : {Case{0, 0, 600, 500}, Case{5000, 700, 600, 500}, Case{800, 300, 800, 500},
                        Case{900, 700, 900, 700}, Case{1, 1, 600, 500}, Case{-5, 900, 600, 500},
                        Case{4000, 4000, 4000, 4000}, Case{800, 100000, 800, 4000},
                        Case{800, std::numeric_limits<std::int64_t>::max(), 800, 4000},
                        Case{800, std::numeric_limits<std::int64_t>::min(), 800, 500}}) {
    const auto size = VortaneEditor::chooseSize(c.width, c.height);
    EXPECT_EQ(size.width, c.expectedWidth) << c.width << " x " << c.height;
    EXPECT_EQ(size.height, c.expectedHeight) << c.width << " x " << c.height;
  }
}

TEST_F(EditorTest, OpensAtTheStoredSizeAndStoresEveryNewSize) {
  processor.setEditorSize(800, 300);
  openEditor();
  EXPECT_EQ(editor->getWidth(), 800);
  EXPECT_EQ(editor->getHeight(), 500);
  EXPECT_EQ(processor.editorHeight, 500) << "the size opened at is stored";
  EXPECT_EQ(panel().getBounds(), editor->getLocalBounds());
  editor->setSize(900, 700);
  EXPECT_EQ(processor.editorWidth, 900);
  EXPECT_EQ(processor.editorHeight, 700);
  // Closing the first editor makes the second one take its size from what the processor has
  // stored.
  editor.reset();
  openEditor();
  EXPECT_EQ(editor->getWidth(), 900);
  EXPECT_EQ(editor->getHeight(), 700);
}

TEST_F(EditorTest, AStateWithAHugeStoredSizeNeitherOpensNorResizesAHugeEditor) {
  processor.setEditorSize(1000, 100000);
  juce::MemoryBlock state;
  processor.getStateInformation(state);

  RecordingVortane restored;
  // The processor hands out a raw pointer that the caller has to delete, hence the unique_ptr. The
  // editor is opened before the state is loaded, so this part tests the resizing of an open
  // editor; the one built after it tests opening from the same state.
  std::unique_ptr<juce::AudioProcessorEditor> open(restored.createEditorIfNeeded());
  ASSERT_NE(open, nullptr);
  restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
  guitest::pumpPending();
  EXPECT_EQ(open->getWidth(), 1000);
  EXPECT_EQ(open->getHeight(), Vortane::largestEditorSide);
  open.reset();
  VortaneEditor next(&restored);
  EXPECT_EQ(next.getWidth(), 1000);
  EXPECT_EQ(next.getHeight(), Vortane::largestEditorSide);
}

TEST_F(EditorTest, TheFirstUpdatePullsEveryParameter) {
  // Both values are set before there is an editor, so the panel can only get them by reading the
  // processor when it opens.
  processor.setParameterNotifyingHost(Vortane::distanceControl, 0.25f);
  processor.setParameterNotifyingHost(Vortane::listenerY, 0.9f);
  openEditor();
  EXPECT_FLOAT_EQ(static_cast<float>(panel().getAmplitudeSlider().getValue()), 0.25f);
  EXPECT_FLOAT_EQ(panel().getView().getListenerPosition().y, 0.9f);
  EXPECT_EQ(panel().getLayoutChooser().getCurrentIndex(), processor.speakers.getCurrentIndex());
  EXPECT_EQ(panel().getHrtfChooser().getText(), "default");
}

TEST_F(EditorTest, AParameterChangeReachesThePanelWithinOneTick) {
  openEditor();
  guitest::pumpPending();
  processor.setParameterNotifyingHost(Vortane::frequencyControl, 0.3f);
  EXPECT_NE(panel().getFrequencySlider().getValue(), 0.3) << "not before the tick";
  // The tick is called by hand, so the test does not wait for a real timer, and the pump then lets
  // the panel take up the change.
  processor.timerCallback();
  guitest::pumpPending();
  EXPECT_FLOAT_EQ(static_cast<float>(panel().getFrequencySlider().getValue()), 0.3f);
}

TEST_F(EditorTest, ListenerParametersMoveTheViewOnceAndLeaveTheLaterFlagsForLater) {
  openEditor();
  processor.setParameterNotifyingHost(Vortane::listenerY, 0.7f);
  panel().updateParametersFromFilter();
  EXPECT_FLOAT_EQ(panel().getView().getListenerPosition().y, 0.7f);

  // Two changes are pending, but one update moves the view to the whole new position. That is why
  // z is already right below although its own flag is still set.
  processor.setParameterNotifyingHost(Vortane::listenerX, 0.2f);
  processor.setParameterNotifyingHost(Vortane::listenerZ, 0.8f);
  panel().updateParametersFromFilter();
  const RoomPoint moved = panel().getView().getListenerPosition();
  EXPECT_FLOAT_EQ(moved.x, 0.2f);
  EXPECT_FLOAT_EQ(moved.z, 0.8f);
  EXPECT_TRUE(processor.isParameterChanged(Vortane::listenerZ))
      << "the short-cut leaves the flag of parameter 6 for the next call";
}

TEST_F(EditorTest, EveryControlChangesItsParametersInsideOneGesturePair) {
  openEditor();
  editor->setSize(800, 600);
  guitest::pumpPending();
  HostRecorder host(processor);

  // Two drag steps in each press, so that a gesture opened for every move instead of every press
  // would be counted twice.
  for (auto* slider : {&panel().getAmplitudeSlider(), &panel().getFrequencySlider()}) {
    guitest::MouseDriver mouse(*slider, &input);
    mouse.press({20, 6});
    mouse.drag({60, 6});
    mouse.drag({80, 6});
    mouse.release({80, 6});
  }
  // Menu items count from 1, so this is slot 2.
  panel().getLayoutChooser().menuItemChosen(3);
  click(panel().getButton("Reset position"));

  auto& view = panel().getView();
  guitest::MouseDriver mouse(view, &input);
  // Far from the head: a plain drag moves the listener.
  view.mouseMove(guitest::mouseEvent(view, {300, 300}));
  mouse.press({300, 300});
  mouse.drag({320, 280});
  mouse.drag({340, 260});
  mouse.release({340, 260});
  guitest::pumpPending();

  // Over the head (where the last frame put it): alt turns pitch and yaw.
  const WindowPosition head = view.getHeadWindowPosition();
  const juce::Point<float> overHead(static_cast<float>(head.x), static_cast<float>(head.y));
  view.mouseMove(guitest::mouseEvent(view, overHead));
  // Stops the test here if the head is missed, since the next drag would then not be the head turn
  // whose gestures are counted below.
  ASSERT_TRUE(view.isHeadHovered());
  mouse.setKeys(juce::ModifierKeys::altModifier);
  mouse.press(overHead);
  mouse.drag(overHead + juce::Point<float>(30, 10));
  mouse.drag(overHead + juce::Point<float>(60, 20));
  mouse.release(overHead + juce::Point<float>(60, 20));
  guitest::pumpPending();

  const auto gestures = host.gesturesOrFailures();
  // The reset button accounts for one gesture on each of the six listener parameters. The plain
  // drag adds one to x, y and z, and the alt drag adds one to pitch and yaw, so roll stays at 1.
  // The layout and the two sliders are each changed once.
  const std::map<int, int> expected{
      {Vortane::speakersLayout, 1}, {Vortane::listenerX, 2},       {Vortane::listenerY, 2},
      {Vortane::listenerZ, 2},      {Vortane::distanceControl, 1}, {Vortane::frequencyControl, 1},
      {Vortane::listenerPitch, 2},  {Vortane::listenerYaw, 2},     {Vortane::listenerRoll, 1}};
  EXPECT_EQ(gestures, expected) << host.events.joinIntoString(" ");
}

TEST_F(EditorTest, AShiftDragRaisesTheListenerAndReportsItWithSixDecimals) {
  openEditor();
  auto& view = panel().getView();
  speakerPoint start{};
  start.x = 0.5f;
  start.y = 0.5f;
  start.z = 0.1f;
  view.setListenerPosition(start);
  // Attached after the starting position is set, so that it hears only the drag.
  guitest::ActionRecorder messages(view);
  guitest::MouseDriver mouse(view, &input);
  mouse.setKeys(juce::ModifierKeys::shiftModifier);
  mouse.press({300, 300});
  // 40 pixels up are 40 / 400 = 0.1, and with shift they go to the height: 0.1 becomes 0.2 while y
  // stays.
  mouse.drag({300, 260});
  mouse.release({300, 260});
  guitest::pumpPending();
  EXPECT_EQ(messages.messages.joinIntoString("|"), "ListenerPosition 0.500000 0.500000 0.200000");
  // The view itself only sends the text message; the processor's value shows that the panel has
  // read it and passed it on.
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(Vortane::listenerZ), 0.2f);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(Vortane::listenerY), 0.5f);
}

TEST_F(EditorTest, ResetPositionCentresTheListenerAndFacesTheHeadForward) {
  openEditor();
  HostRecorder host(processor);
  click(panel().getButton("Reset position"));
  // All six gestures are opened before the first value is set and closed after the last, so they
  // overlap and the host can take the reset as one change.
  EXPECT_EQ(host.events.joinIntoString(" "),
            "begin 4 begin 5 begin 6 begin 9 begin 10 begin 11 set 4 set 5 set 6 set 9 set 10 "
            "set 11 end 4 end 5 end 6 end 9 end 10 end 11");
  for (int index : {Vortane::listenerX, Vortane::listenerY, Vortane::listenerZ})
    EXPECT_FLOAT_EQ(processor.getIndexedParameter(index), 0.5f);
  for (int index : {Vortane::listenerPitch, Vortane::listenerYaw, Vortane::listenerRoll})
    EXPECT_FLOAT_EQ(processor.getIndexedParameter(index), 0.0f);
}

TEST_F(EditorTest, ScanAndResetDirectionActOncePerClickWithoutTellingTheHost) {
  openEditor();
  HostRecorder host(processor);
  click(panel().getButton("Scan"));
  click(panel().getButton("Reset direction"));
  // Scan gives index 3 and Reset direction index 2, each once and with the value 1. The loop then
  // makes sure that the host was told about neither.
  EXPECT_EQ(processor.quietCalls.joinIntoString(" "), "3=1 2=1");
  for (const auto& event : host.events)
    EXPECT_FALSE(event.endsWith(" 2") || event.endsWith(" 3")) << event;
}

TEST_F(EditorTest, TheRoutingButtonOpensTheRoutingDialogOnThePress) {
  openEditor();
  int opened = 0;
  // Replaces the real dialog with a counter. The count must be 1 already before the release, and
  // the release must not add to it.
  panel().openRoutingDialog = [&] { ++opened; };
  guitest::MouseDriver mouse(panel().getButton("I/O Configuration"), &input);
  mouse.press({5, 5});
  EXPECT_EQ(opened, 1);
  mouse.release({5, 5});
  EXPECT_EQ(opened, 1);
}

TEST_F(EditorTest, ASelectedSpeakerShowsItsNumberAndSelectsTheHead) {
  openEditor();
  // The message counts speakers from 0, so 4 is shown as "5", while the processor receives the 4
  // unchanged.
  panel().actionListenerCallback("Selected 4");
  EXPECT_EQ(panel().getSpeakerNumber().getText(), "5");
  EXPECT_TRUE(processor.quietCalls.contains("0=4"));
  panel().actionListenerCallback("ListenerPosition 0.250000 0.500000 0.750000");
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(Vortane::listenerX), 0.25f);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(Vortane::listenerZ), 0.75f);
}

TEST_F(EditorTest, TheLayoutChooserNamesTheSlotsAndEnablesThoseThatFitTheInputs) {
  openEditor();
  auto& chooser = panel().getLayoutChooser();
  ASSERT_EQ(chooser.size(), SpeakersManager::numSlots);
  // The processor starts with two inputs here, so only slots with at most two speakers can be
  // chosen.
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot)
    EXPECT_EQ(chooser.isItemEnabled(slot), processor.speakers.getNumSpeakersInSet(slot) <= 2)
        << slot;
  EXPECT_FALSE(chooser.isItemEnabled(4)) << "eight speakers on two inputs";

  juce::AudioProcessor::BusesLayout eight;
  // 7.1 serves only as a set of eight channels. The panel is updated by hand after the bus change,
  // so the chooser can compare its slots with the new number of inputs.
  eight.inputBuses.add(juce::AudioChannelSet::create7point1());
  eight.outputBuses.add(juce::AudioChannelSet::stereo());
  ASSERT_TRUE(processor.setBusesLayout(eight));
  processor.prepareToPlay(48000, 256);
  panel().updateParametersFromFilter();
  EXPECT_TRUE(chooser.isItemEnabled(4)) << "eight inputs take the octophonic layout";

  chooser.menuItemChosen(3);
  guitest::pumpPending();
  EXPECT_EQ(processor.speakers.getCurrentIndex(), 2);
  // The parameter holds the slot scaled to the range 0 to 1: slot 2 is 2 / 31.
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(Vortane::speakersLayout), 2.0f / 31);
}

TEST_F(EditorTest, TheHrtfChooserListsTheFolderSetsAndChoosesByIndex) {
  openEditor();
  auto& chooser = panel().getHrtfChooser();
  juce::StringArray items;
  // Steps through the values to collect the text of each one: the sets in alphabetical order, an
  // empty entry, and Import... at the end.
  for (int i = 0; i < chooser.size(); ++i) {
    chooser.setValue(static_cast<float>(i), true);
    items.add(chooser.getText());
  }
  EXPECT_EQ(items.joinIntoString("|"), "alpha|default|zeta||Import...");
  // Item 1 is the first entry, index 0, which the processor receives as "12=0".
  chooser.menuItemChosen(1);
  guitest::pumpPending();
  EXPECT_EQ(processor.currentHrtfName, "alpha");
  EXPECT_TRUE(processor.quietCalls.contains("12=0"));
}

TEST_F(EditorTest, ImportGoesThroughTheChooserAndShowsTheImportedSet) {
  openEditor();
  const juce::File outside = environment.folder("downloads").getChildFile("imported.hrtf");
  binaural_test::writeSyntheticSet(outside, binaural_test::testRates());
  auto& hrtf = panel().getHrtfChooser();
  chooser->answers = {outside};
  // Items count from 1, so the item numbered size() is the last one, Import...
  hrtf.menuItemChosen(hrtf.size());
  guitest::pumpPending();
  ASSERT_EQ(chooser->requests.size(), 1u);
  EXPECT_EQ(chooser->requests[0].title, "Import HRTF File");
  EXPECT_EQ(chooser->requests[0].patterns, "*.hrtf");
  EXPECT_FALSE(chooser->requests[0].save);
  EXPECT_TRUE(environment.hrtfFolder().getChildFile("imported.hrtf").existsAsFile());
  EXPECT_EQ(processor.currentHrtfName, "imported");
  EXPECT_FALSE(processor.quietCalls.joinIntoString(" ").contains("12="))
      << "choosing Import... sets no HRTF index";
  // The chooser's text and list are checked only after a tick: three sets, the imported one, the
  // empty entry and Import... make six.
  processor.timerCallback();
  guitest::pumpPending();
  EXPECT_EQ(hrtf.getText(), "imported");
  EXPECT_EQ(hrtf.size(), 6);
}

TEST_F(EditorTest, ACancelledOrRefusedImportShowsTheSetInUseAgain) {
  openEditor();
  auto& hrtf = panel().getHrtfChooser();
  // An empty answer stands for a cancelled dialog. The chooser must not stay on Import... but go
  // back to the set in use.
  chooser->answers = {};
  hrtf.menuItemChosen(hrtf.size());
  guitest::pumpPending();
  EXPECT_EQ(hrtf.getText(), "default");

  const juce::File bad = environment.folder("downloads").getChildFile("broken.hrtf");
  // The text begins like a set but is not one, so the import has to look further than the first
  // letters. Nothing may be left in the folder, and the list keeps its three names.
  bad.replaceWithText("HRTF but not really");
  chooser->answers = {bad};
  hrtf.menuItemChosen(hrtf.size());
  guitest::pumpPending();
  EXPECT_EQ(hrtf.getText(), "default");
  EXPECT_FALSE(environment.hrtfFolder().getChildFile("broken.hrtf").exists());
  EXPECT_EQ(processor.hrtfNames.size(), 3);
}

TEST_F(EditorTest, WithoutATrackerTheFieldsSayNoTracker) {
  openEditor();
  panel().update();
  EXPECT_EQ(panel().getTrackerName().getText(), "no tracker");
  EXPECT_EQ(panel().getBattery().getText(), "");
}

TEST_F(EditorTest, TheDocumentationButtonOpensTheManualInTheUsersLanguageOrEnglish) {
  openEditor();
  juce::Array<juce::File> opened;
  // Both hooks are replaced so that no viewer starts and the language does not depend on the
  // machine. The language is captured by reference, so assigning it later changes what the next
  // click sees.
  panel().openManual = [&](const juce::File& manual) { opened.add(manual); };
  juce::String language = "FRA";
  panel().userLanguage = [&] { return language; };
  const juce::File folder = Documentation::manualFolder();

  click(panel().getDocumentationButton());
  EXPECT_TRUE(opened.isEmpty()) << "no manual, nothing happens";

  folder.createDirectory();
  // Only the English manual exists now, so a French user gets that one. Once the French file is
  // added it is preferred, and "de", which has no file here, falls back to English again.
  folder.getChildFile("Zelt Tools Vortane_Eng.pdf").replaceWithText("%PDF");
  click(panel().getDocumentationButton());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].getFileName(), "Zelt Tools Vortane_Eng.pdf");

  folder.getChildFile("Zelt Tools Vortane_Fr.pdf").replaceWithText("%PDF");
  click(panel().getDocumentationButton());
  EXPECT_EQ(opened.getLast().getFileName(), "Zelt Tools Vortane_Fr.pdf");
  language = "de";
  click(panel().getDocumentationButton());
  EXPECT_EQ(opened.getLast().getFileName(), "Zelt Tools Vortane_Eng.pdf");
}

TEST_F(EditorTest, TheCameraComesFromTheProcessorUnlessItIsOutOfRangeAndGoesBackOnClose) {
  struct Case {
    const char* name;
    ViewParameters record;
    bool accepted;
  };
  // The last four values are switches, where above 0 is on: 2 and -1 test that other numbers than
  // 0 and 1 are understood. A rotationZ of 90.5 is accepted, although an orbit drag stops at 90.
  ViewParameters good{0.1f, -2, 0.2f, 0, 0, 0, 90.5f, 10, 40, 2, -1, 1, 0};
  ViewParameters narrow = good;
  narrow.fieldOfView = 15;
  ViewParameters turned = good;
  turned.rotationX = 91;
  ViewParameters far = good;
  far.eyeY = -10;
  ViewParameters nan = good;
  nan.centreZ = std::numeric_limits<float>::quiet_NaN();
  // 15 degrees and -10 are the limits themselves and are already refused. The NaN needs a check
  // that it cannot slip through, as every ordered comparison with it is false. One bad value
  // rejects the whole record.
  for (const Case& c : {Case{"in range", good, true}, Case{"field of view 15", narrow, false},
                        Case{"rotation 91", turned, false}, Case{"eye at -10", far, false},
                        Case{"a NaN", nan, false}, Case{"zeros", ViewParameters{}, false}}) {
    processor.viewParameters = c.record;
    openEditor();
    const ViewCamera& camera = panel().getView().getCamera();
    if (c.accepted) {
      EXPECT_FLOAT_EQ(camera.rotationZ, 90.5f) << c.name;
      EXPECT_TRUE(panel().getView().getSwitches().displayBox) << "2 is on";
      EXPECT_FALSE(panel().getView().getSwitches().displayInfos) << "-1 is off";
    } else {
      EXPECT_FLOAT_EQ(camera.fieldOfView, 49) << c.name << ": the top view stays";
      EXPECT_FLOAT_EQ(camera.rotationX, 90) << c.name;
    }
    // The item toggles. The accepted record had fade out on, so it is written back as 0; after a
    // refused record it was off and is written back as 1.
    panel().getView().menuItemChosen(3);  // fade out on
    editor.reset();
    EXPECT_EQ(processor.viewParameters.fadeOut, c.accepted ? 0 : 1) << c.name;
    if (c.accepted) {
      EXPECT_EQ(processor.viewParameters.displayBox, 1) << "written back as 1";
      EXPECT_FLOAT_EQ(processor.viewParameters.rotationZ, 90.5f);
    }
  }
}

TEST_F(EditorTest, TheViewMenuShowsTheSwitchesAndThe3DViewTurnsTheGridOn) {
  openEditor();
  auto& view = panel().getView();
  // Item 2 turns the box off and item 1 turns the infos on, so the menu text below has a star, the
  // mark for a tick, only after Display Infos.
  view.menuItemChosen(2);
  EXPECT_FALSE(view.getSwitches().displayBox);
  view.menuItemChosen(1);
  const juce::PopupMenu menu = view.buildMenu();
  juce::PopupMenu::MenuItemIterator items(menu);
  juce::StringArray texts;
  while (items.next())
    texts.add(items.getItem().isSeparator
                  ? juce::String("-")
                  : items.getItem().text + (items.getItem().isTicked ? "*" : ""));
  EXPECT_EQ(texts.joinIntoString("|"),
            "Display Infos*|Display Box|Fade out|Projection on planes|-|Top view|Front view|3D "
            "view");
  // Item 10 is the 3D view: it switches the box back on and sets the camera of preset 2, whose
  // field of view is 30.
  view.menuItemChosen(10);
  EXPECT_TRUE(view.getSwitches().displayBox);
  EXPECT_FLOAT_EQ(view.getCamera().fieldOfView, 30);
}
