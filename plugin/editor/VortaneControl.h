#pragma once

#include <juce_opengl/juce_opengl.h>

#include <atomic>

#include "FrameObserver.h"
#include "GestureSpan.h"
#include "HouseMenuLookAndFeel.h"
#include "RenderShared.h"
#include "ViewCamera.h"
#include "ViewParameters.h"
#include "ViewPicking.h"
#include "ViewRendering.h"
#include "ViewSpeakers.h"
#include "WavefrontObj.h"

class SpeakersManager;
class Vortane;
struct speakerPoint;

// The main panel's 3D view: the room as a unit cube, the current layout's speakers as orange
// spheres with blue spheres that grow with each speaker's level, the listener as the head model
// at the listener position turned by the head orientation, optionally the listener's projections
// on three walls and the speakers' labels.
//
// Mouse: alt and ctrl drags and the wheel move the camera (see ViewCamera); a plain drag moves
// the listener (x and y, or x and z with shift or the right button, snapped to tenths while M is
// held), reported as "ListenerPosition %f %f %f" action messages; with the pointer near the head,
// alt and ctrl drags turn the head instead, straight into parameters 9 to 11. The right button
// opens the view menu. Each drag opens one host gesture per parameter it changes.
//
// Frames are drawn when asked (update(), 20 times a second from the panel's timer), never
// continuously. The camera and switches are the processor's ViewParameters record.
//
// Threads: everything but the render callbacks runs on the message thread. The render thread
// copies what it draws (camera, switches, listener, hover, the speakers copied from the manager)
// from a snapshot under a lock of the view's own, reads the levels and the head angles from the
// processor, which any thread may ask, and hands back the projected positions the same way.
class VortaneControl : public juce::Component,
                       public juce::ActionBroadcaster,
                       public juce::OpenGLRenderer {
 public:
  struct Switches {
    bool displayBox = true;
    bool displayInfos = false;
    bool fadeOut = false;
    bool projectionOnPlanes = false;
  };

  VortaneControl();
  ~VortaneControl() override;

  // Neither is owned; both outlive the view.
  void setSpeakersManager(SpeakersManager* manager);
  void setProcessor(Vortane* processor);
  void setListenerPosition(const speakerPoint& position);
  // Preset 0, 1 or 2 of ViewCamera, which also switches the room grid on; other values do
  // nothing.
  void setDimensionDisplay(int preset);
  // The camera and switches, the switches as 1 or 0.
  void getViewParameters(ViewParameters& record) const;
  // Applies a record that ViewParameters::isAccepted takes; any other leaves the view as it was.
  void setViewParameters(const ViewParameters& record);
  // Takes the manager's current set again and draws a new frame.
  void update();
  // Snaps one coordinate to tenths while the M key is held (snapToTenth).
  static void magneticGrid(float& value);

  const ViewCamera& getCamera() const { return camera; }
  const Switches& getSwitches() const { return switches; }
  RoomPoint getListenerPosition() const { return listener; }
  bool isHeadHovered() const { return headHovered; }
  // What the last frame measured: the rendering scale and the window positions of the speakers
  // and the head, physical pixels from the top left.
  float getRenderingScale() const;
  WindowPosition getSpeakerWindowPosition(int index) const;
  WindowPosition getHeadWindowPosition() const;
  bool hasHeadModel() const { return headModelReady.load(); }

  // The view menu, built apart from showing it; menuItemChosen is its answer (0: dismissed).
  juce::PopupMenu buildMenu();
  void menuItemChosen(int menuId);

  void setFrameObserver(std::function<void()> observer) { frameObserver.set(std::move(observer)); }

  void mouseMove(const juce::MouseEvent&) override;
  void mouseDown(const juce::MouseEvent&) override;
  void mouseDrag(const juce::MouseEvent&) override;
  void mouseUp(const juce::MouseEvent&) override;
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
  bool keyPressed(const juce::KeyPress&) override;
  void resized() override;

  void newOpenGLContextCreated() override;
  void renderOpenGL() override;
  void openGLContextClosing() override;

 private:
  struct Scene {
    ViewCamera camera;
    Switches switches;
    RoomPoint listener{};
    bool headHovered = false;
    ViewSpeakers speakers;
    int width = 0, height = 0;
  };
  struct Measured {
    float scale = 1;
    int count = 0;
    std::array<WindowPosition, SpeakerSets::maxSpeakers> positions{};
    WindowPosition head;
  };

  void publish();
  void showMenu();
  void turnHead(bool rollAxis, juce::Point<float> step);
  void moveListener(const juce::ModifierKeys& keys, juce::Point<float> step);
  void drawLevelSpheres(const Scene& scene, const RoomPoint& listener);
  void drawHead(const Scene& scene);
  std::vector<ViewLabel> labelsFor(const Scene& scene, const Measured& measured) const;

  SpeakersManager* manager = nullptr;
  std::atomic<Vortane*> processor{nullptr};
  // Held in place of the processor's configuration lock while the view has no processor.
  juce::CriticalSection noOwnerLock;
  ViewCamera camera;
  Switches switches;
  RoomPoint listener{0.5f, 0.5f, 0.1f};
  bool headHovered = false;
  juce::Point<float> lastMouse;
  GestureSpan gestures;

  RenderShared<Scene> scene;
  RenderShared<Measured> measured;
  FrameObserver frameObserver;
  HouseMenuLookAndFeel menuLookAndFeel;
  // Render thread only.
  WavefrontObj head;
  std::atomic<bool> headModelReady{false};
  juce::OpenGLContext context;
};
