// The head model on a real context: its GLSL 1.20 program compiles on the compatibility
// context JUCE gets from Mesa, the embedded mesh draws as a grey, symmetric head, a frame like
// the main view's shows it among the grid and the speakers, and its GL objects go while the
// closing context is still current.

#include <gtest/gtest.h>

#include <atomic>

#include "GLTestView.h"
#include "GuiTestHarness.h"
#include "OpenGLDrawing.h"
#include "OpenGLWithGLU.h"
#include "WavefrontObj.h"

using namespace juce::gl;

namespace {

bool isGrey(juce::Colour c) {
  return c.getAlpha() != 0 && std::abs(c.getRed() - c.getGreen()) <= 1 &&
         std::abs(c.getGreen() - c.getBlue()) <= 1;
}

// Builds the model when the context comes and releases it while the context closes, as the
// main view does.
struct HeadOnContext {
  void created() {
    initResult = model.init(view.context);
    model.loadObject();
    buffers.clear();
    if (const auto* shape = model.getShape())
      for (const auto* b : shape->getVertexBuffers())
        buffers.insert(buffers.end(), {b->vertexBuffer, b->indexBuffer});
    ++contextsCreated;
  }
  void closing() {
    model.release();
    buffersLeftAfterRelease = 0;
    for (GLuint name : buffers) buffersLeftAfterRelease += glIsBuffer(name) ? 1 : 0;
    programLeftAfterRelease = model.hasProgram();
    ++contextsClosed;
  }

  WavefrontObj model;
  juce::Result initResult = juce::Result::fail("no context yet");
  std::vector<GLuint> buffers;
  int buffersLeftAfterRelease = -1;
  bool programLeftAfterRelease = true;
  std::atomic<int> contextsCreated{0}, contextsClosed{0};
  GLTestView view{[this] { created(); }, [this] { closing(); }};  // last: detached first
};

// The head straight from the front in an orthographic frame of 120 × 120 pixels of 0.001 model
// units (the vertex buffer holds mesh units × 0.15, so the head is about 60 × 95 pixels).
bool renderHeadFront(GLTestView& view, WavefrontObj& model, Pixels& pixels) {
  return view.renderFrame(
      120, 120,
      [&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.06, 0.06, -0.06, 0.06, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        model.draw();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
      },
      pixels);
}

}  // namespace

TEST(HeadModelInGL, ShaderCompilesAndTheHeadDrawsGreyAndSymmetric) {
  GUITEST_REQUIRE_DISPLAY();
  HeadOnContext head;
  GLTestView& view = head.view;
  Pixels pixels;
  ASSERT_TRUE(renderHeadFront(view, head.model, pixels));
  ASSERT_TRUE(head.initResult.wasOk()) << head.initResult.getErrorMessage();
  ASSERT_TRUE(head.model.hasProgram());
  ASSERT_EQ(head.model.getShape()->getVertexBuffers().size(), 2);
  for (const auto* buffer : head.model.getShape()->getVertexBuffers())
    EXPECT_GT(buffer->numIndices, 0);
  pixels.saveForViewing("head_front");

  int covered = 0, left = 0, right = 0, darkest = 255, brightest = 0;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const auto c = pixels.at(x, y);
      if (c.getARGB() == 0) continue;
      ++covered;
      ASSERT_TRUE(isGrey(c)) << c.toDisplayString(true) << " at " << x << ", " << y;
      // The mesh lies within x ±0.21 and y -0.32..0.32, so ±32 and ±48 pixels around the middle.
      ASSERT_TRUE(std::abs(x - 59.5) <= 33 && std::abs(y - 59.5) <= 49) << x << ", " << y;
      (x < 60 ? left : right)++;
      darkest = std::min(darkest, static_cast<int>(c.getRed()));
      brightest = std::max(brightest, static_cast<int>(c.getRed()));
    }
  EXPECT_GT(covered, 3000) << "a head-sized area";
  EXPECT_NEAR(left, right, covered * 0.03) << "left and right halves alike";
  EXPECT_GT(brightest - darkest, 40) << "the light shades it";
}

TEST(HeadModelInGL, ReleasesItsObjectsWhileTheContextClosesAndBuildsThemAgainForTheNext) {
  GUITEST_REQUIRE_DISPLAY();
  HeadOnContext head;
  GLTestView& view = head.view;
  Pixels pixels;
  ASSERT_TRUE(renderHeadFront(view, head.model, pixels));
  ASSERT_EQ(head.buffers.size(), 4u);

  view.context.detach();
  EXPECT_EQ(head.contextsClosed, 1);
  EXPECT_EQ(head.buffersLeftAfterRelease, 0) << "glIsBuffer after release, context current";
  EXPECT_FALSE(head.programLeftAfterRelease);
  EXPECT_EQ(head.model.getShape(), nullptr);

  view.context.attachTo(view);
  Pixels again;
  ASSERT_TRUE(renderHeadFront(view, head.model, again));
  EXPECT_EQ(head.contextsCreated, 2);
  EXPECT_EQ(again.rgba, pixels.rgba) << "the new context draws the same head";
}

// Steps of the main view's frame: the room turned and moved so that it spans 0 to 1, the
// grid, two speakers, and the head at the listener position stood up and turned to face the
// front of the room. The "3D view" camera of the view's presets.
TEST(HeadModelInGL, AFrameLikeTheMainViewsShowsGridSpeakersAndHead) {
  GUITEST_REQUIRE_DISPLAY();
  constexpr int kWidth = 320, kHeight = 240;
  HeadOnContext head;
  GLTestView& view = head.view;
  Pixels pixels;
  ASSERT_TRUE(view.renderFrame(
      kWidth, kHeight,
      [&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(30, static_cast<double>(kWidth) / kHeight, 0.01, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0.05, -2.58, -0.06, -0.05, 0, -0.06, 0, 0, 1);
        glRotated(13, 1, 0, 0);
        glRotated(-27, 0, 0, 1);
        glTranslated(-0.5, -0.5, -0.5);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        DisplayBox(1);
        glDisable(GL_LIGHTING);
        for (auto [x, y] : {std::pair{0.2, 0.8}, {0.8, 0.8}}) {
          glPushMatrix();
          glColor3ub(250, 180, 0);
          glTranslated(x, y, 0.5);
          mySolidSphere(0.01f, 40, 40);
          glPopMatrix();
        }
        glPushMatrix();
        glTranslated(0.5, 0.5, 0.1);
        glScalef(1.5f, 1.5f, 1.5f);
        glRotated(90, 1, 0, 0);
        glRotated(180, 0, 1, 0);
        head.model.draw();
        myBoundingBox(0.028f, 0.05f, 0);
        glPopMatrix();
      },
      pixels));
  pixels.saveForViewing("main_view_frame");

  int grid = 0, speaker = 0, headPixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto c = pixels.at(x, y);
      if (c.getARGB() == 0) continue;
      if (c.getGreen() > c.getRed() + 10)
        ++grid;
      else if (c.getRed() > 200 && c.getBlue() < 20)
        ++speaker;
      else if (isGrey(c))
        ++headPixels;
    }
  EXPECT_GT(grid, 500);
  EXPECT_GT(speaker, 4);
  EXPECT_GT(headPixels, 100);
}
