// The two-dimensional slider drawn by its own OpenGL context: the frame the context last showed,
// read back with glReadPixels on the context's render thread (component snapshots do not
// capture GL content), has the ball where its values place it and follows a new value.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "GuiTestHarness.h"
#include "MyJuceSlider2D.h"

using namespace juce::gl;

namespace {

constexpr int kWidth = 116, kHeight = 40;
const juce::Colour kBall{0xFFFF00FF};

bool isBall(juce::Colour c) { return guitest::coloursNear(c, kBall, 12); }

// The slider's last frame, rows from the top; empty when the render thread did not answer
// within the time-out. The job runs before the context's next frame, when the back buffer still
// holds the frame just swapped: Mesa's software rasteriser keeps it (its front buffer reads back
// empty under Xvfb). A driver that discarded it would fail the wait below, not pass it.
juce::Image readFrame(MyJuceSlider2D& pad) {
  std::vector<juce::uint8> rgba;
  std::atomic<bool> done{false};
  pad.getOpenGLContext().executeOnGLThread(
      [&](juce::OpenGLContext&) {
        rgba.resize((size_t)(kWidth * kHeight * 4));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        done = true;
      },
      false);
  if (!guitest::pumpUntil([&] { return done.load(); }, 10000)) return {};
  juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto* p = &rgba[(size_t)(((kHeight - 1 - y) * kWidth + x) * 4)];
      image.setPixelAt(x, y, juce::Colour(p[0], p[1], p[2], p[3]));
    }
  return image;
}

// Reads frames until the ball covers `ball` (clipped to the slider's inside), or time-out.
bool waitForBallAt(MyJuceSlider2D& pad, juce::Rectangle<int> ball, juce::Image& frame) {
  const auto inner = juce::Rectangle<int>(kWidth, kHeight).reduced(1);
  const auto expected = ball.getIntersection(inner);
  return guitest::pumpUntil(
      [&] {
        frame = readFrame(pad);
        if (!frame.isValid()) return false;
        return guitest::countPixels(frame, expected, isBall) ==
                   expected.getWidth() * expected.getHeight() &&
               guitest::countPixels(frame, inner, isBall) ==
                   expected.getWidth() * expected.getHeight();
      },
      20000);
}

TEST(MyJuceSlider2DInGL, ContextShowsTheBallWhereTheValuesPlaceItAndFollowsANewValue) {
  GUITEST_REQUIRE_DISPLAY();
  juce::Component window;
  window.setOpaque(true);
  window.setBounds(50, 50, kWidth + 20, kHeight + 20);
  MyJuceSlider2D pad("pad");
  juce::Image ball(juce::Image::ARGB, 16, 16, true);
  ball.clear(ball.getBounds(), kBall);
  pad.SetImage(ball);
  pad.setBounds(10, 10, kWidth, kHeight);
  pad.setXValue(1.0f);
  pad.setYValue(0.0f);
  window.addAndMakeVisible(pad);
  window.addToDesktop(0);
  window.setVisible(true);

  juce::Image frame;
  ASSERT_TRUE(waitForBallAt(pad, {100, 24, 16, 16}, frame)) << "the ball at the bottom right";
  EXPECT_TRUE(guitest::coloursNear(guitest::pixelAt(frame, 50, 20), juce::Colours::black))
      << "black elsewhere";

  pad.setXValue(0.0f);
  pad.setYValue(1.0f);
  EXPECT_TRUE(waitForBallAt(pad, {0, 0, 16, 16}, frame)) << "the ball moved to the top left";
}

}  // namespace
