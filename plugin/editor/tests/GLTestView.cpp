/*
 * Carries drawing work from a test to JUCE's render callback and the pixels back. renderFrame
 * wraps the draw in a job that makes an off-screen target, draws and reads it back.
 * runInRenderCallback parks that job under the lock, asks for a repaint and pumps messages until
 * renderOpenGL has taken and finished it. pendingJob and jobDone, both guarded by lock, tell a
 * waiting job from a running and a finished one.
 */
#include "GLTestView.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <cstdlib>

#include "GuiTestHarness.h"

using namespace juce::gl;

namespace {

constexpr int kFrameTimeoutMilliseconds = 20000;

// A framebuffer object with colour and depth renderbuffers, bound while it lives.
class OffscreenTarget {
 public:
  // Needs a current context. GL_FRAMEBUFFER binds for drawing and reading alike, so a later
  // glReadPixels reads what was drawn here.
  OffscreenTarget(int width, int height) {
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glGenRenderbuffers(2, renderBuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderBuffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderBuffers[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~OffscreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, renderBuffers);
    glDeleteFramebuffers(1, &frameBuffer);
  }
  bool isComplete() const { return complete; }

 private:
  GLuint frameBuffer = 0;
  GLuint renderBuffers[2] = {};
  bool complete = false;
};

}  // namespace

juce::Colour Pixels::at(int x, int y) const {
  // Four bytes a pixel: with width 120, x 3 and y 2 start at byte (2 * 120 + 3) * 4 = 972. Both
  // coordinates must lie inside the picture.
  const auto* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
  return juce::Colour(p[0], p[1], p[2], p[3]);
}

void Pixels::saveForViewing(const juce::String& name) const {
  const auto folder = juce::SystemStats::getEnvironmentVariable("VORTANE_TEST_PICTURES", {});
  if (folder.isEmpty()) return;
  juce::Image image(juce::Image::ARGB, width, height, true);
  // Image rows run from the top, so row 0 lands at height - 1. Alpha is forced to opaque, which
  // shows the cleared background as black.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixelAt(x, height - 1 - y, at(x, y).withAlpha(1.0f));
  juce::File file = juce::File(folder).getChildFile(name + ".png");
  // FileOutputStream appends to an existing file, so a picture from an earlier run has to go
  // first.
  file.deleteFile();
  juce::FileOutputStream out(file);
  juce::PNGImageFormat().writeImageToStream(image, out);
}

GLTestView::GLTestView(std::function<void()> created, std::function<void()> closing)
    : onContextCreated(std::move(created)), onContextClosing(std::move(closing)) {
  setSize(64, 64);
  setOpaque(true);
  addToDesktop(0);
  setVisible(true);
  context.setRenderer(this);
  context.setComponentPaintingEnabled(false);
  context.setContinuousRepainting(false);
  // Attaching comes last because the renderer has to be set before it.
  context.attachTo(*this);
}

// Detaching here, while the members still exist, lets the closing hook run on a whole object.
GLTestView::~GLTestView() { context.detach(); }

void GLTestView::newOpenGLContextCreated() {
  if (onContextCreated) onContextCreated();
}

void GLTestView::openGLContextClosing() {
  if (onContextClosing) onContextClosing();
}

void GLTestView::renderOpenGL() {
  std::function<void()> job;
  {
    const juce::ScopedLock sl(lock);
    // Taking the job out under the lock makes an empty pendingJob mean "started". It then runs
    // unlocked, so the waiting side can keep polling jobDone.
    job.swap(pendingJob);
  }
  if (!job) return;
  job();
  const juce::ScopedLock sl(lock);
  jobDone = true;
}

bool GLTestView::runInRenderCallback(std::function<void()> job) {
  {
    const juce::ScopedLock sl(lock);
    pendingJob = std::move(job);
    jobDone = false;
  }
  context.triggerRepaint();
  if (guitest::pumpUntil(
          [this] {
            const juce::ScopedLock sl(lock);
            return jobDone;
          },
          kFrameTimeoutMilliseconds))
    return true;
  const juce::ScopedLock sl(lock);
  // The job may have finished between the last poll and taking the lock.
  if (jobDone) return true;
  if (pendingJob) {
    pendingJob = nullptr;  // never started; the caller may go on
    return false;
  }
  // The job is still running with references into the caller's frame: stop here rather than
  // let it write into a dead stack.
  std::fprintf(stderr, "a render job hung past %d ms\n", kFrameTimeoutMilliseconds);
  std::abort();
}

bool GLTestView::renderFrame(int width, int height, std::function<void()> draw, Pixels& result) {
  bool complete = false;
  Pixels pixels;
  const bool ran = runInRenderCallback([&] {
    OffscreenTarget target(width, height);
    complete = target.isComplete();
    if (!complete) return;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
  });
  // An incomplete target still ends the job normally, so both flags count. On failure the caller's
  // result stays untouched.
  if (!ran || !complete) return false;
  result = std::move(pixels);
  return true;
}
