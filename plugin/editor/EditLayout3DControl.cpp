/*
 * Draws the speakers of a layout as small spheres in a 3D room and lets the mouse select them,
 * move them or steer the camera. Message thread and OpenGL thread trade copies: publish() puts
 * camera, flags, selection, speakers and size into `scene`, and a frame works from one copy of it,
 * then leaves the projected speaker positions and the scale in `measured`. Picking reads
 * `measured`, so it goes by the last drawn frame. Drags write straight into the manager's current
 * set, and listeners learn of them through action messages.
 */
#include "EditLayout3DControl.h"

#include "EditorMenus.h"
#include "InputState.h"
#include "OpenGLDrawing.h"
#include "OpenGLWithGLU.h"
#include "SpeakersManager.h"

using namespace juce::gl;

namespace {

// These ids share one menu with the camera preset items; menuItemChosen takes any other id for a
// preset.
enum MenuId { kDisplayAllInfos = 9, kProjectionOnPlanes = 4 };

// Maps a room coordinate from 0..1 to the displayed -1..1 with two decimals: 0.75 on x gives " x :
// 0.50".
juce::String coordinateLine(const char* axis, float normalised) {
  return juce::String(" ") + axis + " : " + juce::String(2 * normalised - 1, 2);
}

}  // namespace

EditLayout3DControl::EditLayout3DControl() {
  setWantsKeyboardFocus(true);
  setOpaque(false);
  applyCameraPreset(camera, static_cast<int>(CameraPreset::threeD));
  publish();
  context.setRenderer(this);
  // The frame is drawn by renderOpenGL alone: painting components into the context would run
  // the render under the message-manager lock.
  context.setComponentPaintingEnabled(false);
  // Frames are drawn on request, so a change shows up after a repaint(), not by itself.
  context.setContinuousRepainting(false);
  // Attached last, because rendering may start from here on and needs the renderer and a published
  // scene.
  context.attachTo(*this);
}

// Detaching stops the rendering before the members that renderOpenGL uses are destroyed.
EditLayout3DControl::~EditLayout3DControl() { context.detach(); }

// The manager is not owned and may be null; the scene then gets a default ViewSpeakers and drags
// move no speaker.
void EditLayout3DControl::setSpeakersManager(SpeakersManager* newManager) {
  manager = newManager;
  publish();
}

// Runs on the message thread, so the render thread never reads the manager or the component's size
// itself. It requests no frame; redraw() does both.
void EditLayout3DControl::publish() {
  ViewSpeakers speakers;
  if (manager != nullptr) speakers.copyFrom(manager->getCurrentSet());
  scene.change([&](Scene& s) {
    s.camera = camera;
    s.flags = flags;
    s.selectedSpeaker = selectedSpeaker;
    s.speakers = speakers;
    s.width = getWidth();
    s.height = getHeight();
  });
}

void EditLayout3DControl::redraw() {
  publish();
  repaint();
}

void EditLayout3DControl::update() { redraw(); }

void EditLayout3DControl::setDimensionDisplay(int preset) {
  if (!applyCameraPreset(camera, preset)) return;
  flags.box = true;
  redraw();
}

// Each mode toggles its own grid and hides the other: mode 2 twice ends with none. Other modes
// change nothing.
void EditLayout3DControl::setGrid(int mode) {
  if (mode == 2) {
    gridShown = false;
    polarShown = !polarShown;
  } else if (mode == 1) {
    polarShown = false;
    gridShown = !gridShown;
  }
}

int EditLayout3DControl::getCurrentGrid() const {
  if (gridShown) return 1;
  return polarShown ? 2 : 0;
}

void EditLayout3DControl::magneticGrid(float& value) const {
  if (InputState::isKeyCurrentlyDown('M')) value = snapToTenth(value);
}

void EditLayout3DControl::setSelectedSpeaker(int index) {
  selectedSpeaker = index;
  publish();
}

float EditLayout3DControl::getRenderingScale() const { return measured.copy().scale; }

WindowPosition EditLayout3DControl::getSpeakerWindowPosition(int index) const {
  const Measured m = measured.copy();
  return juce::isPositiveAndBelow(index, m.count) ? m.positions[static_cast<size_t>(index)]
                                                  : WindowPosition{};
}

// Hovering is enough to select; over empty space the previous selection stays, so a drag can begin
// beside the speaker.
void EditLayout3DControl::mouseMove(const juce::MouseEvent& e) {
  const Measured m = measured.copy();
  const int speaker = speakerUnderPointer(m.positions.data(), m.count, e.position, m.scale);
  if (speaker < 0) return;
  selectedSpeaker = speaker;
  redraw();
  sendActionMessage("Selected " + juce::String(speaker));
}

void EditLayout3DControl::mouseDown(const juce::MouseEvent& e) {
  lastMouse = e.position;
  publish();
  if (e.mods.isRightButtonDown() && !e.mods.isCtrlDown()) showMenu();
}

void EditLayout3DControl::mouseDrag(const juce::MouseEvent& e) {
  const juce::Point<float> step = e.position - lastMouse;
  lastMouse = e.position;
  // A drag has no event of its own for keys pressed or let go during it.
  const juce::ModifierKeys keys = InputState::currentModifiers();
  // Camera modifiers win over moving a speaker, and are read anew at each step, so one drag can
  // switch between the two.
  const CameraDrag rule = cameraDragFor(keys);
  if (rule != CameraDrag::none) {
    dragCamera(camera, rule, step.x, step.y);
  } else if (manager != nullptr &&
             juce::isPositiveAndBelow(selectedSpeaker, manager->getCurrentSet().count)) {
    // The range check above matters here: the selection can be negative or outlast a drop in the
    // speaker count.
    speakerPoint& speaker = manager->getCurrentSetForEditing().speakers[selectedSpeaker];
    const bool vertical = keys.isShiftDown() || keys.isRightButtonDown();
    const RoomPoint moved = dragRoomPoint({speaker.x, speaker.y, speaker.z}, step.x, step.y,
                                          vertical, InputState::isKeyCurrentlyDown('M'));
    speaker.x = moved.x;
    speaker.y = moved.y;
    speaker.z = moved.z;
    sendActionMessage("Selected " + juce::String(selectedSpeaker));
  }
  redraw();
}

// Sent on any release while a speaker is selected, also after a plain click or a camera drag.
void EditLayout3DControl::mouseUp(const juce::MouseEvent&) {
  if (selectedSpeaker >= 0) sendActionMessage("Speakers update");
}

void EditLayout3DControl::mouseWheelMove(const juce::MouseEvent& e,
                                         const juce::MouseWheelDetails& wheel) {
  wheelCamera(camera, e.mods, wheel.deltaY);
  redraw();
}

bool EditLayout3DControl::keyPressed(const juce::KeyPress& key) {
  // Holding M snaps drags; consuming it keeps the host from seeing it as a shortcut.
  return juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode())) ==
         'M';
}

// The frame takes its size from the scene, so a new size has to be published.
void EditLayout3DControl::resized() { publish(); }

juce::PopupMenu EditLayout3DControl::buildMenu() {
  juce::PopupMenu menu;
  menu.addItem(kDisplayAllInfos, "Display All Infos", true, flags.allInfos);
  menu.addItem(kProjectionOnPlanes, "Projection on planes", true, flags.projectionOnPlanes);
  addCameraPresetItems(menu);
  menu.setLookAndFeel(&menuLookAndFeel);
  return menu;
}

void EditLayout3DControl::menuItemChosen(int menuId) {
  switch (menuId) {
    case kDisplayAllInfos:
      flags.allInfos = !flags.allInfos;
      break;
    case kProjectionOnPlanes:
      flags.projectionOnPlanes = !flags.projectionOnPlanes;
      break;
    default:
      setDimensionDisplay(cameraPresetOfMenuItem(menuId));
      break;
  }
  redraw();
}

void EditLayout3DControl::showMenu() {
  showEditorMenu(buildMenu(), this, &EditLayout3DControl::menuItemChosen, kDisplayAllInfos);
}

std::vector<ViewLabel> EditLayout3DControl::labelsFor(const Scene& s, const Measured& m) const {
  std::vector<ViewLabel> labels;
  if (!s.flags.allInfos && !s.flags.infos) return labels;
  // The smaller count keeps the index valid in both the speakers and the measured positions.
  const int count = std::min(s.speakers.count, m.count);
  for (int i = 0; i < count; ++i) {
    const bool selected = i == s.selectedSpeaker;
    juce::String text(i + 1);
    if (s.flags.allInfos || selected) {
      const RoomPoint& p = s.speakers.positions[static_cast<size_t>(i)];
      text << ": " << s.speakers.names[static_cast<size_t>(i)] << "\n"
           << coordinateLine("x", p.x) << "\n"
           << coordinateLine("y", p.y) << "\n"
           << coordinateLine("z", p.z);
    }
    labels.push_back({m.positions[static_cast<size_t>(i)], text,
                      selected ? juce::Colours::white : juce::Colours::grey});
  }
  return labels;
}

void EditLayout3DControl::newOpenGLContextCreated() {
  const Scene s = scene.copy();
  setUpViewContext(s.width, s.height);
}

// Runs on the OpenGL thread; the single copy keeps speakers, selection and camera consistent
// through the frame.
void EditLayout3DControl::renderOpenGL() {
  const Scene s = scene.copy();
  const float scale = static_cast<float>(context.getRenderingScale());
  beginViewFrame(scale);
  applyViewCamera(s.camera, s.width, s.height, scale);

  glLineWidth(scale);
  const GLfloat lightPosition[] = {2, -2, 2, 1};
  // OpenGL transforms the light position by the modelview matrix current at this call, so its
  // place after the camera setup matters.
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  for (int i = 0; i < s.speakers.count; ++i) {
    const RoomPoint& p = s.speakers.positions[static_cast<size_t>(i)];
    glColor3ub(250, 180, 0);
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    mySolidSphere(0.01f, 40, 40);
    glPopMatrix();
    if (i == s.selectedSpeaker && s.flags.projectionOnPlanes) {
      // Lighting is off for the lines so that they show their plain grey, and back on for the
      // discs and the next spheres.
      glDisable(GL_LIGHTING);
      glColor3ub(180, 180, 180);
      drawWallLines(p);
      glEnable(GL_LIGHTING);
      glColor3ub(250, 180, 0);
      drawWallDiscs(p);
    }
  }
  if (s.flags.box) DisplayBox(scale);

  Measured m;
  m.scale = scale;
  m.count = s.speakers.count;
  // The height goes in as physical pixels: 400 at scale 2 gives 800.
  projectRoomPoints(s.speakers.positions.data(), m.count, s.height * scale, m.positions.data());
  measured.change([&](Measured& shared) { shared = m; });

  glDisable(GL_CULL_FACE);
  // Without the depth test, labels stay visible in front of spheres nearer to the camera.
  glDisable(GL_DEPTH_TEST);
  drawViewLabels(context, s.width, s.height, scale, labelsFor(s, m));
  frameObserver.frameDone();
}
