#pragma once

// A window with an OpenGL context for tests, whose render callback runs the frames a test hands
// it, drawn into an off-screen framebuffer of the test's size and read back with glReadPixels
// (JUCE's component snapshots do not capture GL content).

#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <vector>

// RGBA bytes of a width × height read-back, rows from the bottom as GL returns them.
struct Pixels {
  int width = 0, height = 0;
  std::vector<juce::uint8> rgba;

  juce::Colour at(int x, int y) const;  // x from the left, y from the bottom
  // Writes a PNG into $VORTANE_TEST_PICTURES when that is set, for a person to look at.
  void saveForViewing(const juce::String& name) const;
};

class GLTestView : public juce::Component, public juce::OpenGLRenderer {
 public:
  // The hooks run on the thread JUCE calls them on, with the context current.
  explicit GLTestView(std::function<void()> onContextCreated = {},
                      std::function<void()> onContextClosing = {});
  ~GLTestView() override;

  // Runs draw in the next render callback with a width × height framebuffer (colour and 24-bit
  // depth, cleared to transparent black) bound as target and its viewport set, then reads the
  // framebuffer back. False when the frame did not happen within the time-out or the
  // framebuffer could not be made.
  bool renderFrame(int width, int height, std::function<void()> draw, Pixels& result);
  // Runs job in the next render callback with the context current; false on time-out.
  bool runInRenderCallback(std::function<void()> job);

  void newOpenGLContextCreated() override;
  void renderOpenGL() override;
  void openGLContextClosing() override;

  juce::OpenGLContext context;

 private:
  const std::function<void()> onContextCreated, onContextClosing;
  juce::CriticalSection lock;
  std::function<void()> pendingJob;
  bool jobDone = false;
};
