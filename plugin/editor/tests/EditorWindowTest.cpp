// The editor in real windows under Xvfb, with OpenGL frames read back with glReadPixels at the
// end of each render (JUCE's snapshots do not capture OpenGL content): the panel and the 3D
// view showing the current layout's speakers where an independent projection puts them, hover
// and head turns on the drawn frame, the layout editor's window with OK, Cancel and Escape, and
// the editor closed and opened again ten times.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "AboutComponent.h"
#include "EditorTestEnvironment.h"
#include "GuiTestHarness.h"
#include "OpenGLWithGLU.h"
#include "ReferenceProjection.h"
#include "Vortane.h"
#include "VortaneEditor.h"

using namespace juce::gl;

namespace {

// In milliseconds; a wait for a frame that exceeds it makes nextFrame return false.
constexpr int kFrameTimeout = 30000;

// The last frame of a view, rows from the top.
struct Frame {
  // Size in physical pixels, taken from the OpenGL viewport. It is larger than the component's
  // size when the rendering scale is above 1.
  int width = 0, height = 0;
  // Four bytes per pixel in the order red, green, blue, alpha, with the bottom row first, as
  // glReadPixels delivers them.
  std::vector<juce::uint8> rgba;

  // Turns a row counted from the top into the stored order: with a height of 600, row 0 is read
  // from stored row 599. The position must lie inside the frame, so callers near an edge test it
  // first.
  juce::Colour at(int x, int yFromTop) const {
    const auto* p = &rgba[static_cast<size_t>(((height - 1 - yFromTop) * width + x) * 4)];
    return juce::Colour(p[0], p[1], p[2], p[3]);
  }
};

// Reads every frame a view draws, on its render thread, before the frame is swapped.
class FrameGrabber {
 public:
  // A template because the main view and the layout editor's view are both watched. The view is
  // kept by reference in `detach`, so it has to outlive the grabber; the tests declare the grabber
  // after the editor or give it an inner block.
  template <typename View>
  explicit FrameGrabber(View& view) {
    view.setFrameObserver([this] { grab(); });
    detach = [&view] { view.setFrameObserver({}); };
  }
  // Removes the observer before the members go, since the render thread would otherwise call into
  // a destroyed grabber.
  ~FrameGrabber() { detach(); }

  // Asks for frames until one drawn wholly after the call has been read (a frame already being
  // drawn may have copied the view's state before the caller's last change).
  template <typename View>
  bool nextFrame(View& view) {
    const int seen = frames.load();
    return guitest::pumpUntil(
        [&] {
          // Asks for a redraw at each poll, so the wait does not depend on the view repainting of
          // its own accord.
          view.update();
          // Two more frames are required, not one: with 5 seen, frame 6 may have been under way
          // already, so the wait ends at 7.
          return frames.load() > seen + 1;
        },
        kFrameTimeout);
  }
  // Returns a copy made under the lock, so the test can examine it while the render thread goes on
  // storing newer frames.
  Frame last() {
    const std::lock_guard<std::mutex> lock(mutex);
    return frame;
  }

 private:
  // Runs inside the view's rendering, where its OpenGL context is current. The pixels go into a
  // local frame first, so the lock is held only for the move and not during the readback.
  void grab() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Frame read;
    read.width = viewport[2];
    read.height = viewport[3];
    read.rgba.resize(static_cast<size_t>(read.width * read.height * 4));
    // Rows without padding are what the index arithmetic in Frame::at relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, read.width, read.height, GL_RGBA, GL_UNSIGNED_BYTE, read.rgba.data());
    {
      const std::lock_guard<std::mutex> lock(mutex);
      frame = std::move(read);
    }
    // Counted after the frame is stored. A test that sees the new count is therefore sure that
    // last() returns that frame or a later one.
    ++frames;
  }

  // Guards `frame`, which the render thread writes and the test thread reads. The counter is
  // atomic, so polling it needs no lock.
  std::mutex mutex;
  Frame frame;
  std::atomic<int> frames{0};
  std::function<void()> detach;
};

// The shaded orange of a speaker's sphere, within two pixels of where it should be.
bool hasSpeakerNear(const Frame& frame, WindowPosition at) {
  const int cx = juce::roundToInt(at.x), cy = juce::roundToInt(at.y);
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x) {
      // The five by five square may reach over the edge of the frame, where Frame::at must not be
      // called.
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      const juce::Colour c = frame.at(x, y);
      // Tests the relation between the channels because shading changes the brightness: (200, 120,
      // 40) passes, while a grey such as (150, 150, 150) fails for lack of red over green.
      if (c.getRed() > 80 && c.getRed() > c.getGreen() + 20 && c.getBlue() < c.getGreen())
        return true;
    }
  return false;
}

// A PNG in $VORTANE_TEST_PICTURES, when that is set, for a person to look at.
void saveForViewing(const Frame& frame, const juce::String& name) {
  const auto folder = juce::SystemStats::getEnvironmentVariable("VORTANE_TEST_PICTURES", {});
  if (folder.isEmpty()) return;
  juce::Image image(juce::Image::ARGB, frame.width, frame.height, true);
  // Alpha is set to opaque because the value read from the framebuffer need not be, and the
  // picture would then look partly transparent.
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) image.setPixelAt(x, y, frame.at(x, y).withAlpha(1.0f));
  const juce::File file = juce::File(folder).getChildFile(name + ".png");
  // A JUCE FileOutputStream appends to an existing file, so the picture of an earlier run has to
  // go first.
  file.deleteFile();
  juce::FileOutputStream out(file);
  juce::PNGImageFormat().writeImageToStream(image, out);
}

// The panel's painting and the view's frames need a window on the X server.
class EditorWindowTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so no window is opened without a display.
  void SetUp() override {
    if (!guitest::hasDisplay()) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
  // The editor holds a pointer to the fixture's processor, which outlives it because the editor is
  // local to a test. It has to be on the desktop and visible before its OpenGL views can draw.
  std::unique_ptr<VortaneEditor> openWindow() {
    auto editor = std::make_unique<VortaneEditor>(&processor);
    editor->addToDesktop(0);
    editor->setVisible(true);
    return editor;
  }

  // Declared before the processor so that the data folders exist when it is constructed and remain
  // until it is destroyed.
  editortest::Environment environment;
  guitest::FakeInputState input;
  Vortane processor;
};

}  // namespace

TEST_F(EditorWindowTest, ThePanelAndTheViewShowTheLayoutsSpeakersWhereTheProjectionPutsThem) {
  auto editor = openWindow();
  auto& panel = editor->getPanel();
  auto& view = panel.getView();
  FrameGrabber grabber(view);
  ASSERT_TRUE(grabber.nextFrame(view)) << "no frame within " << kFrameTimeout << " ms";
  const Frame frame = grabber.last();
  saveForViewing(frame, "editor-main-view");
  const float scale = view.getRenderingScale();
  // The component's size is in logical pixels and the frame's in physical ones, so they agree only
  // after multiplying by the scale.
  ASSERT_EQ(frame.width, juce::roundToInt(view.getWidth() * scale));
  ASSERT_EQ(frame.height, juce::roundToInt(view.getHeight() * scale));

  const SpeakerSets& layout = processor.speakers.getCurrentSet();
  ASSERT_GT(layout.count, 0);
  for (int i = 0; i < layout.count; ++i) {
    const speakerPoint& s = layout.speakers[i];
    // Three things have to agree for each speaker: the independent projection, the position the
    // view reports, to half a pixel, and orange pixels in the drawn frame. The last one catches a
    // view that calculates correctly but draws elsewhere.
    const WindowPosition expected = editortest::projectRoomPoint(
        view.getCamera(), s.x, s.y, s.z, view.getWidth(), view.getHeight(), scale);
    const WindowPosition measured = view.getSpeakerWindowPosition(i);
    EXPECT_NEAR(measured.x, expected.x, 0.5) << "speaker " << i;
    EXPECT_NEAR(measured.y, expected.y, 0.5) << "speaker " << i;
    EXPECT_TRUE(hasSpeakerNear(frame, expected)) << "speaker " << i;
  }
  EXPECT_EQ(frame.at(1, 1), juce::Colours::black) << "outside the room";
  // Counts pixels in which green leads, by more than 10 over red, so the orange spheres and greys
  // do not add to it.
  const int gridPixels = [&] {
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const juce::Colour c = frame.at(x, y);
        count += c.getGreen() > 40 && c.getGreen() > c.getRed() + 10 && c.getGreen() > c.getBlue();
      }
    return count;
  }();
  EXPECT_GT(gridPixels, 1000) << "the room grid";

  // Labels: "1: <name>" and "In: 1" beside each speaker, light grey.
  view.menuItemChosen(1);
  // A new frame is needed, since the one read before was drawn without the labels.
  ASSERT_TRUE(grabber.nextFrame(view));
  const Frame labelled = grabber.last();
  saveForViewing(labelled, "editor-main-view-labels");
  const WindowPosition first = view.getSpeakerWindowPosition(0);
  int labelPixels = 0;
  // Searches a box that starts 15 pixels to the right of the sphere's centre, which keeps the
  // sphere itself out of the count. Light grey means bright red with blue within 20 of it.
  for (int y = static_cast<int>(first.y) - 12; y < static_cast<int>(first.y) + 20; ++y)
    for (int x = static_cast<int>(first.x) + 15; x < static_cast<int>(first.x) + 80; ++x)
      if (x < labelled.width && y >= 0 && y < labelled.height) {
        const juce::Colour c = labelled.at(x, y);
        labelPixels += c.getRed() > 150 && std::abs(c.getRed() - c.getBlue()) < 20;
      }
  EXPECT_GT(labelPixels, 20) << "the first speaker's label";

  // The snapshot holds what JUCE paints itself, without the OpenGL content, so it serves for the
  // panel's background, titles and outlines only.
  const juce::Image panelPicture = editor->createComponentSnapshot(editor->getLocalBounds());
  const int w = editor->getWidth(), h = editor->getHeight();
  EXPECT_TRUE(
      guitest::coloursNear(guitest::pixelAt(panelPicture, 370, h - 46), juce::Colour(0xFF4F4F55)));
  EXPECT_TRUE(
      guitest::coloursNear(guitest::pixelAt(panelPicture, w - 5, 420), juce::Colours::black));
  EXPECT_GT(guitest::countPixels(panelPicture, {w - 121, 4, 60, 16},
                                 [](juce::Colour c) { return c.getBrightness() > 0.8f; }),
            5)
      << "the white title of the Layout group";
  EXPECT_GT(
      guitest::countPixelsNear(panelPicture, {w - 125, 4, 130, 70}, juce::Colour(0xFF464646), 12),
      60)
      << "its outline";
}

TEST_F(EditorWindowTest, ALoudSpeakersLevelSphereGrowsAroundIt) {
  juce::AudioProcessor::BusesLayout stereo;
  stereo.inputBuses.add(juce::AudioChannelSet::stereo());
  stereo.outputBuses.add(juce::AudioChannelSet::stereo());
  // The layout of the buses has to be set before prepareToPlay, and both before the block is
  // processed.
  ASSERT_TRUE(processor.setBusesLayout(stereo));
  processor.prepareToPlay(48000, 256);
  auto editor = openWindow();
  auto& view = editor->getPanel().getView();
  FrameGrabber grabber(view);
  ASSERT_TRUE(grabber.nextFrame(view));

  juce::AudioBuffer<float> block(2, 256);
  block.clear();
  block.getWritePointer(0)[100] = 1.0f;  // a full-scale peak on the first input only
  juce::MidiBuffer midi;
  processor.processBlock(block, midi);
  // The held peak halves with each frame, so waiting for further frames here would shrink the
  // sphere that is about to be measured.
  ASSERT_TRUE(grabber.nextFrame(view));
  const Frame frame = grabber.last();
  saveForViewing(frame, "editor-level-sphere");
  // Counts clearly blue pixels in a square of 51 by 51 around the speaker, leaving out what lies
  // beyond the frame.
  auto bluePixelsAround = [&](int speaker) {
    const WindowPosition at = view.getSpeakerWindowPosition(speaker);
    int count = 0;
    for (int y = static_cast<int>(at.y) - 25; y <= static_cast<int>(at.y) + 25; ++y)
      for (int x = static_cast<int>(at.x) - 25; x <= static_cast<int>(at.x) + 25; ++x)
        if (x >= 0 && y >= 0 && x < frame.width && y < frame.height) {
          const juce::Colour c = frame.at(x, y);
          count += c.getBlue() > 90 && c.getBlue() > c.getGreen() + 30 && c.getRed() < 60;
        }
    return count;
  };
  const int routedSpeaker = 0;  // input 0 feeds speaker 0 with the identity routing
  // Each frame halves the held peak: two frames on, the sphere still has a radius of 0.048.
  EXPECT_GT(bluePixelsAround(routedSpeaker), 100);
  EXPECT_LT(bluePixelsAround(1), 40) << "the silent speaker keeps the smallest sphere";
}

TEST_F(EditorWindowTest, DraggingNearTheDrawnHeadTurnsItInsideOneGesture) {
  auto editor = openWindow();
  auto& view = editor->getPanel().getView();
  FrameGrabber grabber(view);
  ASSERT_TRUE(grabber.nextFrame(view));
  const WindowPosition head = view.getHeadWindowPosition();
  const float scale = view.getRenderingScale();
  // The head's position is in physical pixels and mouse events are in logical ones, hence the
  // division by the scale.
  const juce::Point<float> overHead(static_cast<float>(head.x / scale),
                                    static_cast<float>(head.y / scale));
  // 25 pixels straight to the side is too far, while 15 right and 15 up, about 21 pixels along the
  // diagonal, still counts as over the head.
  view.mouseMove(guitest::mouseEvent(view, overHead + juce::Point<float>(25, 0)));
  EXPECT_FALSE(view.isHeadHovered());
  view.mouseMove(guitest::mouseEvent(view, overHead + juce::Point<float>(15, -15)));
  ASSERT_TRUE(view.isHeadHovered());

  const float pitch = processor.getIndexedParameter(Vortane::listenerPitch);
  const float roll = processor.getIndexedParameter(Vortane::listenerRoll);
  // Attached after the hovering and just before the drag, so that it records the drag's events
  // alone.
  editortest::HostRecorder host(processor);
  guitest::MouseDriver mouse(view, &input);
  mouse.setKeys(juce::ModifierKeys::ctrlModifier);
  mouse.press(overHead);
  mouse.drag(overHead + juce::Point<float>(-100, 50));
  mouse.release(overHead + juce::Point<float>(-100, 50));
  guitest::pumpPending();
  // Each parameter's change lies between its own begin and end, and both gestures stay open until
  // the drag is over.
  EXPECT_EQ(host.events.joinIntoString(" "), "begin 9 set 9 begin 11 set 11 end 9 end 11");
  // A pixel turns the head by a tenth of a degree, and the parameters span 360 degrees: 50 pixels
  // down take 5 / 360 from the pitch, and 100 to the left add 10 / 360 to the roll.
  EXPECT_NEAR(processor.getIndexedParameter(Vortane::listenerPitch), pitch - 5.0f / 360, 1e-5);
  EXPECT_NEAR(processor.getIndexedParameter(Vortane::listenerRoll), roll + 10.0f / 360, 1e-5);
  EXPECT_TRUE(grabber.nextFrame(view)) << "the turned head draws";
}

TEST_F(EditorWindowTest, TheLayoutEditorOpensInItsOwnWindowAndOnlyOkChangesTheProcessor) {
  auto editor = openWindow();
  auto& panel = editor->getPanel();
  const juce::String before = processor.speakers.getSpeakersSetName(5);
  struct Case {
    const char* name;
    std::function<void(EditLayout3DComponent&)> close;
    bool applied;
  };
  // OK has to stay last. It renames slot 5 in the processor, and the cases that discard their
  // edits compare with the name read before the loop.
  const Case cases[] = {
      {"Cancel",
       [&](EditLayout3DComponent& d) {
         guitest::MouseDriver mouse(d.getButton("Cancel"), &input);
         mouse.press({5, 5});
         guitest::pumpPending();
         EXPECT_TRUE(d.isOpen()) << "Cancel closes on the release";
         mouse.release({5, 5});
       },
       false},
      {"Escape",
       [](EditLayout3DComponent& d) {
         // Sent to the top-level window, not to the dialog, which declines Escape.
         d.getTopLevelComponent()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
       },
       false},
      {"OK",
       [&](EditLayout3DComponent& d) {
         guitest::MouseDriver mouse(d.getButton("OK"), &input);
         mouse.press({5, 5});
         guitest::pumpPending();
         EXPECT_TRUE(d.isOpen()) << "OK closes on the release";
         mouse.release({5, 5});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guitest::MouseDriver button(panel.getButton("Edit Layout"), &input);
    button.click({5, 5});
    EditLayout3DComponent* dialog = panel.getLayoutEditor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->getTopLevelComponent()->getName(), "Layout Editor");
    // The slot is chosen first, because a typed name goes to whichever slot is being edited.
    dialog->setItemClicked(5);
    dialog->getLayoutName().setText("Renamed", juce::sendNotificationSync);
    c.close(*dialog);
    // The panel lets go of the dialog while messages are pumped, not within the click, and
    // `dialog` must not be used after this point.
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.getLayoutEditor() == nullptr; }));
    EXPECT_EQ(processor.speakers.getSpeakersSetName(5), c.applied ? "Renamed" : before);
  }
  // Selects slot 5 by its index; the text shows whether the chooser took over the names that OK
  // applied.
  panel.getLayoutChooser().setValue(5.0f, true);
  EXPECT_EQ(panel.getLayoutChooser().getText(), "Renamed") << "the chooser shows the new names";
}

TEST_F(EditorWindowTest, AfterOkTheLayoutParameterFollowsTheActiveLayoutToItsNewSlot) {
  auto editor = openWindow();
  auto& panel = editor->getPanel();
  const int active = processor.speakers.getCurrentIndex();
  const juce::String activeName = processor.speakers.getSpeakersSetName(active);
  // Attached once the editor is open, so the expected events are those of the layout editor alone.
  editortest::HostRecorder host(processor);
  guitest::MouseDriver button(panel.getButton("Edit Layout"), &input);
  button.click({5, 5});
  EditLayout3DComponent* dialog = panel.getLayoutEditor();
  ASSERT_NE(dialog, nullptr);
  // "Drag 9" moves the edited slot, so this ensures that it is the active layout that moves.
  ASSERT_EQ(dialog->getSelectedSlot(), active);
  dialog->actionListenerCallback("Drag 9");
  guitest::MouseDriver ok(dialog->getButton("OK"), &input);
  ok.click({5, 5});
  ASSERT_TRUE(guitest::pumpUntil([&] { return panel.getLayoutEditor() == nullptr; }));
  EXPECT_EQ(processor.speakers.getCurrentIndex(), 9);
  EXPECT_EQ(processor.speakers.getSpeakersSetName(9), activeName);
  // Slot 9 of 0 to 31 is 9 / 31 as a parameter value. The host must see this change as a single
  // complete gesture.
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(Vortane::speakersLayout), 9.0f / 31);
  EXPECT_EQ(host.events.joinIntoString(" "), "begin 1 set 1 end 1");
}

TEST_F(EditorWindowTest, TheLayoutViewSelectsTheSpeakerUnderThePointerOnItsFrame) {
  auto editor = openWindow();
  auto& panel = editor->getPanel();
  guitest::MouseDriver button(panel.getButton("Edit Layout"), &input);
  button.click({5, 5});
  EditLayout3DComponent* dialog = panel.getLayoutEditor();
  ASSERT_NE(dialog, nullptr);
  dialog->setItemClicked(4);  // eight speakers
  auto& view = dialog->getView();
  FrameGrabber grabber(view);
  ASSERT_TRUE(grabber.nextFrame(view));
  const float scale = view.getRenderingScale();
  const SpeakerSets& layout = dialog->getWorkingSpeakers().getCurrentSet();
  for (int i = 0; i < layout.count; ++i) {
    const speakerPoint& s = layout.speakers[i];
    const WindowPosition expected = editortest::projectRoomPoint(
        view.getCamera(), s.x, s.y, s.z, view.getWidth(), view.getHeight(), scale);
    EXPECT_NEAR(view.getSpeakerWindowPosition(i).x, expected.x, 0.5) << i;
    EXPECT_NEAR(view.getSpeakerWindowPosition(i).y, expected.y, 0.5) << i;
  }
  const WindowPosition third = view.getSpeakerWindowPosition(2);
  // 3.5 physical pixels to the right of the centre, converted to logical ones: the pointer need
  // not hit the centre exactly to select the speaker.
  const juce::Point<float> pointer(static_cast<float>(third.x / scale) + 3.5f / scale,
                                   static_cast<float>(third.y / scale));
  view.mouseMove(guitest::mouseEvent(view, pointer));
  // The view selects at once, but the dialog learns of it through a posted message, so its number
  // field changes only after pumping.
  guitest::pumpPending();
  EXPECT_EQ(view.getSelectedSpeaker(), 2);
  EXPECT_EQ(dialog->getSpeakerNumber().getText(), "3");
  EXPECT_TRUE(grabber.nextFrame(view)) << "the selected speaker's label and projections draw";
}

TEST_F(EditorWindowTest, TheAboutButtonShowsTheAboutWindow) {
  auto editor = openWindow();
  // Goes through all desktop windows and counts the About ones. Comparing the count before and
  // after the click allows for one that is already open.
  auto countAbout = [] {
    int count = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
      count +=
          dynamic_cast<AboutComponent*>(juce::Desktop::getInstance().getComponent(i)) != nullptr;
    return count;
  };
  const int before = countAbout();
  guitest::MouseDriver mouse(editor->getPanel().getAboutButton(), &input);
  mouse.click({10, 10});
  EXPECT_EQ(countAbout(), before + 1);
}

TEST_F(EditorWindowTest, TheEditorClosesAndOpensAgainTenTimes) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    auto editor = openWindow();
    auto& view = editor->getPanel().getView();
    {
      // The grabber has its own block because the editor is destroyed by hand below, and its
      // destructor still calls the view.
      FrameGrabber grabber(view);
      ASSERT_TRUE(grabber.nextFrame(view));
    }
    EXPECT_TRUE(view.hasHeadModel());
    // Runs through the entries 1 to 4 in turn and closes straight afterwards without waiting for a
    // frame, so the editor also goes away with a change still to be drawn.
    view.menuItemChosen(1 + round % 4);
    editor.reset();
    // Handles messages left over from the closing before the next editor is opened.
    guitest::pumpPending();
  }
}
