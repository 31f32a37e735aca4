#pragma once

#include <juce_opengl/juce_opengl.h>

#include "FrameObserver.h"
#include "HouseMenuLookAndFeel.h"
#include "RenderShared.h"
#include "ViewCamera.h"
#include "ViewPicking.h"
#include "ViewRendering.h"
#include "ViewSpeakers.h"

class SpeakersManager;

// The layout editor's 3D view of the layout being edited: the working copy's current set inside
// the room, each speaker numbered, and the selected one (or all, on request) labelled with its
// name and coordinates. Moving the mouse within 4 pixels of a speaker selects it ("Selected %d");
// a plain drag moves the selected speaker, shift or the right button moving it up and down
// instead of to the front and back, snapped to tenths while M is held; the release sends
// "Speakers update". Alt and ctrl drags and the wheel move the camera, which starts at the
// "3D view" preset and is never saved.
//
// Threads: everything but the render callbacks runs on the message thread. The render copies
// what it draws (camera, switches, selection, speakers) from a snapshot that update() and every
// change refresh, and hands the projected speaker positions back the same way; it never reads
// the SpeakersManager.
class EditLayout3DControl : public juce::Component,
                            public juce::ActionBroadcaster,
                            public juce::OpenGLRenderer {
 public:
  struct DisplayFlags {
    bool box = true;
    bool infos = true;
    bool allInfos = false;
    bool projectionOnPlanes = true;
  };

  EditLayout3DControl();
  ~EditLayout3DControl() override;

  // The working copy whose current set is drawn and dragged; not owned.
  void setSpeakersManager(SpeakersManager* manager);
  // Takes the current set again and draws a new frame. The layout editor calls it after every
  // change of the current set or of the selection.
  void update();
  // Preset 0, 1 or 2 of ViewCamera, which also switches the box on; other values do nothing.
  void setDimensionDisplay(int preset);
  // Mode 2 toggles the polar display (clearing the grid), mode 1 the grid (clearing the polar
  // display); other values do nothing.
  void setGrid(int mode);
  // 1 with the grid, else 2 with the polar display, else 0.
  int getCurrentGrid() const;
  // Snaps one coordinate to tenths while the M key is held (snapToTenth).
  void magneticGrid(float& value) const;

  // -1 for none.
  void setSelectedSpeaker(int index);
  int getSelectedSpeaker() const { return selectedSpeaker; }
  const ViewCamera& getCamera() const { return camera; }
  const DisplayFlags& getDisplayFlags() const { return flags; }
  // What the last frame measured: the rendering scale and the speakers' window positions.
  float getRenderingScale() const;
  WindowPosition getSpeakerWindowPosition(int index) const;

  // The right-click menu, built apart from showing it; menuItemChosen is its answer (0 when it
  // was dismissed).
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
  void openGLContextClosing() override {}

 private:
  struct Scene {
    ViewCamera camera;
    DisplayFlags flags;
    int selectedSpeaker = -1;
    ViewSpeakers speakers;
    int width = 0, height = 0;
  };
  struct Measured {
    float scale = 1;
    int count = 0;
    std::array<WindowPosition, SpeakerSets::maxSpeakers> positions{};
  };

  // Copies the message thread's state into the render snapshot.
  void publish();
  void redraw();
  void showMenu();
  std::vector<ViewLabel> labelsFor(const Scene& scene, const Measured& measured) const;

  SpeakersManager* manager = nullptr;
  ViewCamera camera;
  DisplayFlags flags;
  int selectedSpeaker = -1;
  bool gridShown = false, polarShown = false;
  juce::Point<float> lastMouse;

  RenderShared<Scene> scene;
  RenderShared<Measured> measured;
  FrameObserver frameObserver;
  HouseMenuLookAndFeel menuLookAndFeel;
  juce::OpenGLContext context;
};
