/*
 * Draws the 3D room and turns mouse input into camera moves, listener moves and head-angle
 * parameters. The message thread owns the camera, switches, listener and hover flag; publish()
 * copies them with the speakers into the shared scene, and renderOpenGL() works from one copy of
 * it. The frame hands back the projected positions and scale through the shared measurements,
 * which mouseMove() uses to tell whether the pointer is near the head, so picking follows the last
 * drawn frame. Code that changes the view's state has to put it into the scene, or the render
 * thread keeps drawing the old one.
 */
#include "VortaneControl.h"

#include <cmath>

#include "EditorMenus.h"
#include "HeadTurn.h"
#include "InputState.h"
#include "LevelSphere.h"
#include "OpenGLDrawing.h"
#include "OpenGLWithGLU.h"
#include "RoomPointDrag.h"
#include "SpeakersManager.h"
#include "Vortane.h"

using namespace juce::gl;

namespace {

// The ids start at 1 because a popup menu answers 0 when it is dismissed. The camera presets share
// the same menu, so their ids must stay clear of these.
enum MenuId { kDisplayInfos = 1, kDisplayBox = 2, kFadeOut = 3, kProjectionOnPlanes = 4 };

// OpenGL transforms the position by the modelview matrix current at the call, so a light meant to
// stay fixed in the room has to be set after the camera is applied.
void setLightPosition(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  const GLfloat position[] = {x, y, z, w};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
}

// Objects fade to black from just in front of the point looked at to beyond the far side of the
// room.
void applyFog(const ViewCamera& camera, bool on) {
  if (!on) {
    glDisable(GL_FOG);
    return;
  }
  // The fog follows the camera: with the eye 2 units from the centre, fading starts at 1.6 and is
  // complete at 2.8.
  const float distance = std::hypot(camera.eyeX - camera.centreX, camera.eyeY - camera.centreY,
                                    camera.eyeZ - camera.centreZ);
  const GLfloat black[] = {0, 0, 0, 1};
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, black);
  glFogf(GL_FOG_DENSITY, 1.0f);
  glFogf(GL_FOG_START, distance - 0.4f);
  glFogf(GL_FOG_END, distance + 0.8f);
}

}  // namespace

VortaneControl::VortaneControl() {
  setOpaque(true);
  setWantsKeyboardFocus(true);
  // The scene is filled before the context is attached, so the render thread's first copy already
  // holds the starting camera and listener. The size follows from resized().
  publish();
  context.setRenderer(this);
  // The frame is drawn by renderOpenGL alone: painting components into the context would run
  // the render under the message-manager lock.
  context.setComponentPaintingEnabled(false);
  context.setContinuousRepainting(false);
  // Attaching comes last: the renderer has to be set before the context starts up.
  context.attachTo(*this);
}

VortaneControl::~VortaneControl() {
  // Closing the context runs openGLContextClosing on the render thread, which releases the head
  // model while its context is current.
  context.detach();
}

void VortaneControl::setSpeakersManager(SpeakersManager* newManager) {
  manager = newManager;
  publish();
}

// Atomic because the render thread loads the pointer too, for the levels, angles and channels.
void VortaneControl::setProcessor(Vortane* newProcessor) { processor.store(newProcessor); }

void VortaneControl::setListenerPosition(const speakerPoint& position) {
  listener = {position.x, position.y, position.z};
  publish();
}

void VortaneControl::setDimensionDisplay(int preset) {
  // An unknown preset stops here, before the box is switched on or anything is published.
  if (!applyCameraPreset(camera, preset)) return;
  switches.displayBox = true;
  publish();
}

void VortaneControl::getViewParameters(ViewParameters& record) const {
  record.eyeX = camera.eyeX;
  record.eyeY = camera.eyeY;
  record.eyeZ = camera.eyeZ;
  record.centreX = camera.centreX;
  record.centreY = camera.centreY;
  record.centreZ = camera.centreZ;
  record.rotationZ = camera.rotationZ;
  record.rotationX = camera.rotationX;
  record.fieldOfView = camera.fieldOfView;
  record.displayBox = switches.displayBox ? 1 : 0;
  record.displayInfos = switches.displayInfos ? 1 : 0;
  record.fadeOut = switches.fadeOut ? 1 : 0;
  record.projectionOnPlanes = switches.projectionOnPlanes ? 1 : 0;
}

void VortaneControl::setViewParameters(const ViewParameters& record) {
  if (!record.isAccepted()) return;
  // The values are matched by position, so their order has to follow ViewCamera's.
  camera = {record.eyeX,    record.eyeY,      record.eyeZ,      record.centreX,    record.centreY,
            record.centreZ, record.rotationZ, record.rotationX, record.fieldOfView};
  // getViewParameters() writes 1 or 0, but any positive value reads as on.
  switches = {record.displayBox > 0, record.displayInfos > 0, record.fadeOut > 0,
              record.projectionOnPlanes > 0};
  publish();
}

void VortaneControl::update() {
  publish();
  repaint();
}

void VortaneControl::magneticGrid(float& value) {
  if (InputState::isKeyCurrentlyDown('M')) value = snapToTenth(value);
}

// The speakers are copied into a local under the processor's lock, which is released before the
// scene's lock is taken. The two locks are therefore not nested here, and the render thread waits
// only for a short copy.
void VortaneControl::publish() {
  ViewSpeakers speakers;
  if (manager != nullptr) {
    // The processor changes its layouts under this lock, also from a host's thread.
    Vortane* owner = processor.load();
    const juce::ScopedLock lock(owner != nullptr ? owner->getConfigurationLock() : noOwnerLock);
    speakers.copyFrom(manager->getCurrentSet());
  }
  scene.change([&](Scene& s) {
    s.camera = camera;
    s.switches = switches;
    s.listener = listener;
    s.headHovered = headHovered;
    s.speakers = speakers;
    s.width = getWidth();
    s.height = getHeight();
  });
}

float VortaneControl::getRenderingScale() const { return measured.copy().scale; }

WindowPosition VortaneControl::getSpeakerWindowPosition(int index) const {
  const Measured m = measured.copy();
  // The count is 0 until a frame has been measured, so before that every index gets a default
  // position.
  return juce::isPositiveAndBelow(index, m.count) ? m.positions[static_cast<size_t>(index)]
                                                  : WindowPosition{};
}

WindowPosition VortaneControl::getHeadWindowPosition() const { return measured.copy().head; }

// ---- Mouse and keys ---------------------------------------------------------------------------

void VortaneControl::mouseMove(const juce::MouseEvent& e) {
  const Measured m = measured.copy();
  headHovered = isPointerNearHead(m.head, e.position, m.scale);
  // Only the flag changes, so this skips publish() and its wait for the processor's configuration
  // lock.
  scene.change([this](Scene& s) { s.headHovered = headHovered; });
}

void VortaneControl::mouseDown(const juce::MouseEvent& e) {
  lastMouse = e.position;
  // With ctrl held, the right button opens no menu and is left to the drag.
  if (e.mods.isRightButtonDown() && !e.mods.isCtrlDown()) showMenu();
}

// Away from the head a camera rule is tried first. Near it, alt turns the yaw and ctrl alone the
// roll; with both held, alt wins.
void VortaneControl::mouseDrag(const juce::MouseEvent& e) {
  const juce::Point<float> step = e.position - lastMouse;
  lastMouse = e.position;
  // A drag has no event of its own for keys pressed or let go during it.
  const juce::ModifierKeys keys = InputState::currentModifiers();
  const bool alt = keys.isAltDown(), ctrl = keys.isCtrlDown();
  if (!headHovered) {
    const CameraDrag rule = cameraDragFor(keys);
    if (rule != CameraDrag::none) {
      dragCamera(camera, rule, step.x, step.y);
      publish();
      return;
    }
  } else if (alt || ctrl) {
    turnHead(!alt, step);
    return;
  }
  // An alt or ctrl combination without a camera rule ends up here and must not move the listener.
  if (!alt && !ctrl) moveListener(keys, step);
}

void VortaneControl::turnHead(bool rollAxis, juce::Point<float> step) {
  Vortane* target = processor.load();
  if (target == nullptr) return;
  HeadAngles angles{};
  // Each step starts from the renderer's present angles, not from those at mouse-down, so a change
  // from elsewhere during the drag is built upon.
  target->renderer->getEulerAngle(angles.pitch, angles.yaw, angles.roll);
  const HeadTurnAxis axis = rollAxis ? HeadTurnAxis::roll : HeadTurnAxis::yaw;
  for (const ParameterChange& change :
       headTurnParameters(::turnHead(angles, axis, step.x, step.y), axis)) {
    // The gesture has to be open before the value changes, so that the host takes the change as
    // part of the drag.
    gestures.touch(*target, change.index);
    target->setParameterNotifyingHost(change.index, change.value);
  }
}

// Moves the view's own copy at once, then reports the position to the panel by message. The
// starting position would read "ListenerPosition 0.500000 0.500000 0.100000".
void VortaneControl::moveListener(const juce::ModifierKeys& keys, juce::Point<float> step) {
  const bool vertical = keys.isShiftDown() || keys.isRightButtonDown();
  listener = dragRoomPoint(listener, step.x, step.y, vertical, InputState::isKeyCurrentlyDown('M'));
  publish();
  if (Vortane* target = processor.load())
    for (int index : {Vortane::listenerX, Vortane::listenerY, Vortane::listenerZ})
      gestures.touch(*target, index);
  sendActionMessage("ListenerPosition " + juce::String(listener.x, 6) + " " +
                    juce::String(listener.y, 6) + " " + juce::String(listener.z, 6));
}

void VortaneControl::mouseUp(const juce::MouseEvent&) {
  // Camera drags touch no parameter, so there is nothing to close after them.
  if (!gestures.isOpen()) return;
  // The panel applies the last position from a message still queued; the gestures end after it.
  juce::MessageManager::callAsync([safe = juce::Component::SafePointer<VortaneControl>(this)] {
    // The view may be deleted before this message arrives; the safe pointer is then null.
    if (safe != nullptr) safe->gestures.closeAll();
  });
}

void VortaneControl::mouseWheelMove(const juce::MouseEvent& e,
                                    const juce::MouseWheelDetails& wheel) {
  wheelCamera(camera, e.mods, wheel.deltaY);
  publish();
}

// Both cases of the letter match; other keys return false and pass on to the parent.
bool VortaneControl::keyPressed(const juce::KeyPress& key) {
  // Holding M snaps drags; consuming it keeps the host from seeing it as a shortcut.
  return juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode())) ==
         'M';
}

void VortaneControl::resized() { publish(); }

// ---- Menu -------------------------------------------------------------------------------------

juce::PopupMenu VortaneControl::buildMenu() {
  juce::PopupMenu menu;
  menu.addItem(kDisplayInfos, "Display Infos", true, switches.displayInfos);
  menu.addItem(kDisplayBox, "Display Box", true, switches.displayBox);
  menu.addItem(kFadeOut, "Fade out", true, switches.fadeOut);
  menu.addItem(kProjectionOnPlanes, "Projection on planes", true, switches.projectionOnPlanes);
  addCameraPresetItems(menu);
  menu.setLookAndFeel(&menuLookAndFeel);
  return menu;
}

void VortaneControl::menuItemChosen(int menuId) {
  switch (menuId) {
    case kDisplayInfos:
      switches.displayInfos = !switches.displayInfos;
      break;
    case kDisplayBox:
      switches.displayBox = !switches.displayBox;
      break;
    case kFadeOut:
      switches.fadeOut = !switches.fadeOut;
      break;
    case kProjectionOnPlanes:
      switches.projectionOnPlanes = !switches.projectionOnPlanes;
      break;
    default:
      // A dismissed menu (0) arrives here as well as the presets; setDimensionDisplay() drops what
      // is no preset and publishes by itself otherwise.
      setDimensionDisplay(cameraPresetOfMenuItem(menuId));
      return;
  }
  publish();
}

void VortaneControl::showMenu() {
  showEditorMenu(buildMenu(), this, &VortaneControl::menuItemChosen, kDisplayInfos);
}

// ---- Rendering --------------------------------------------------------------------------------

void VortaneControl::newOpenGLContextCreated() {
  const Scene s = scene.copy();
  setUpViewContext(s.width, s.height);
  // A head model that cannot be built leaves the frame without a head.
  headModelReady = head.init(context).wasOk();
  head.loadObject();
}

// JUCE may close and recreate a context during the view's life; newOpenGLContextCreated() then
// builds the model again.
void VortaneControl::openGLContextClosing() {
  head.release();
  headModelReady = false;
}

void VortaneControl::drawLevelSpheres(const Scene& s, const RoomPoint& at) {
  Vortane* source = processor.load();
  const float* levels = source != nullptr ? source->getSpeakersLevels() : nullptr;
  const GLfloat white[] = {1, 1, 1, 1};
  const GLfloat grey[] = {0.5f, 0.5f, 0.5f, 1};
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, grey);
  // The fourth component divides the others, so halves over 0.5 put the light at the listener
  // itself: (0.25, 0.25, 0.05) becomes (0.5, 0.5, 0.1).
  setLightPosition(at.x / 2, at.y / 2, at.z / 2, 0.5f);
  const GLint ones[] = {1, 1, 1, 1};
  glMaterialiv(GL_FRONT, GL_SPECULAR, ones);
  glMaterialiv(GL_FRONT, GL_DIFFUSE, ones);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100);
  glColorMaterial(GL_FRONT, GL_SPECULAR);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  for (int i = 0; i < s.speakers.count; ++i) {
    const RoomPoint& p = s.speakers.positions[static_cast<size_t>(i)];
    glPushMatrix();
    glColor4ub(0, 100, 250, 150);
    glTranslated(p.x, p.y, p.z);
    // Without a processor the level counts as 0.
    mySolidSphere(levelSphereRadius(levels != nullptr ? levels[i] : 0), 40, 40);
    glPopMatrix();
  }
}

void VortaneControl::drawHead(const Scene& s) {
  HeadAngles angles{};
  if (Vortane* source = processor.load())
    source->renderer->getEulerAngle(angles.pitch, angles.yaw, angles.roll);
  glDisable(GL_LIGHTING);
  glPushMatrix();
  glTranslated(s.listener.x, s.listener.y, s.listener.z);
  // OpenGL applies the last rotation listed to the mesh first, so the head is yawed, then pitched,
  // then rolled. Reordering these lines changes the pose whenever more than one angle is set.
  glRotated(-angles.roll, 0, 1, 0);
  glRotated(angles.pitch, 1, 0, 0);
  glRotated(angles.yaw, 0, 0, 1);
  glColor3ub(255, 255, 255);
  glScalef(1.5f, 1.5f, 1.5f);
  // The mesh is modelled upright facing +z: a quarter turn about x and a half turn about y
  // stand it on the floor facing the front of the room.
  glRotated(90, 1, 0, 0);
  glRotated(180, 0, 1, 0);
  head.draw();
  // Drawn inside the same matrix, so the box follows the head's position, turn and scale.
  if (s.headHovered) myBoundingBox(0.028f, 0.05f, 0);
  glPopMatrix();
  glEnable(GL_LIGHTING);
}

std::vector<ViewLabel> VortaneControl::labelsFor(const Scene& s, const Measured& m) const {
  std::vector<ViewLabel> labels;
  if (!s.switches.displayInfos) return labels;
  Vortane* source = processor.load();
  // The smaller count keeps the index within both the names and the measured positions.
  const int count = std::min(s.speakers.count, m.count);
  for (int i = 0; i < count; ++i) {
    const int channel = source != nullptr ? source->getChannelForSpeaker(i) : 0;
    // Speakers and channels count from 0 inside and from 1 on screen: speaker 0 on channel 2 is
    // labelled "1:" with "In: 3".
    juce::String text;
    text << (i + 1) << ": " << s.speakers.names[static_cast<size_t>(i)] << "\nIn: " << (channel + 1)
         << "\n";
    labels.push_back({m.positions[static_cast<size_t>(i)], text, juce::Colours::lightgrey});
  }
  return labels;
}

void VortaneControl::renderOpenGL() {
  // One copy serves the whole frame, so a drag on the message thread cannot mix two states in it.
  const Scene s = scene.copy();
  const float scale = static_cast<float>(context.getRenderingScale());
  beginViewFrame(scale);
  applyFog(s.camera, s.switches.fadeOut);
  applyViewCamera(s.camera, s.width, s.height, scale);
  if (s.switches.displayBox) DisplayBox(scale);

  glEnable(GL_LIGHTING);
  setLightPosition(2, -2, 2, 1);
  for (int i = 0; i < s.speakers.count; ++i) {
    const RoomPoint& p = s.speakers.positions[static_cast<size_t>(i)];
    glPushMatrix();
    glColor3ub(250, 180, 0);
    glTranslated(p.x, p.y, p.z);
    mySolidSphere(0.01f, 40, 40);
    glPopMatrix();
  }
  drawLevelSpheres(s, s.listener);
  // drawLevelSpheres() left the light at the listener; the wall discs need the room's light back.
  setLightPosition(2, -2, 2, 1);

  Measured m;
  m.scale = scale;
  m.count = s.speakers.count;
  // OpenGL counts window rows from the bottom and the view from the top, so the projection needs
  // the height in physical pixels: 500 at scale 2 is 1000.
  const double physicalHeight = s.height * scale;
  projectRoomPoints(s.speakers.positions.data(), m.count, physicalHeight, m.positions.data());
  projectRoomPoints(&s.listener, 1, physicalHeight, &m.head);
  // Shared only once complete, so the message thread never sees a half-filled set of positions.
  measured.change([&](Measured& shared) { shared = m; });

  glLineWidth(scale);
  drawHead(s);

  if (s.switches.projectionOnPlanes) {
    glColor3ub(0, 144, 88);
    drawWallDiscs(s.listener);
    glDisable(GL_LIGHTING);
    glColor3ub(80, 80, 90);
    drawWallLines(s.listener);
    glEnable(GL_LIGHTING);
  }

  glDisable(GL_CULL_FACE);
  // Labels come last and without the depth test, so nothing in the room hides them.
  glDisable(GL_DEPTH_TEST);
  drawViewLabels(context, s.width, s.height, scale, labelsFor(s, m));
  frameObserver.frameDone();
}
