// The product's editor in a host window, through the test host under Xvfb: it opens at its
// smallest size, the panel and the OpenGL 3D view (speakers and head) are drawn in the window the
// X server shows, and it closes and opens again ten times. The plug-in's data folders lie in a
// temporary folder; the update check is pointed at a closed local port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "PrivateDataFolder.h"

namespace {

using vortane::testhost::HostedPlugin;

struct Capture {
  std::vector<std::uint32_t> argb;
  int width = 0, height = 0;

  std::uint32_t at(int x, int y) const {
    return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // Pixels of the area whose red, green and blue satisfy `test`.
  template <typename Test>
  int count(int left, int top, int right, int bottom, Test test) const {
    int n = 0;
    for (int y = top; y < bottom && y < height; ++y)
      for (int x = left; x < right && x < width; ++x) {
        const std::uint32_t p = at(x, y);
        n += test(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                  static_cast<int>(p & 0xFF));
      }
    return n;
  }
};

bool isSpeakerOrange(int r, int g, int b) { return r > 80 && r > g + 20 && b < g; }
bool isHeadGrey(int r, int g, int b) {
  return r > 40 && std::abs(r - g) <= 2 && std::abs(g - b) <= 2;
}

class VortaneEditorBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "needs an X display (xvfb-run)";
    std::string error;
    plugin = HostedPlugin::load(VORTANE_BUNDLE, &error);
    ASSERT_NE(plugin, nullptr) << error;
  }

  bool openAtSmallestSize() {
    if (!plugin->openEditor()) return false;
    int width = 0, height = 0;
    return HostedPlugin::waitFor(
        [&] { return plugin->editorSize(width, height) && width == 600 && height == 500; }, 5000);
  }

  // Declared first, so that the plug-in is gone before its folder is.
  PrivateDataFolder data{"vortane_editor_bundle_"};
  std::unique_ptr<HostedPlugin> plugin;
};

}  // namespace

TEST_F(VortaneEditorBundle, TheEditorShowsThePanelAndTheSpeakersAndHeadInItsView) {
  ASSERT_TRUE(plugin->hasEditor());
  ASSERT_TRUE(openAtSmallestSize());
  // The 3D view draws once its context is made and the head mesh is loaded; the panel's
  // 50 ms tick asks for frames.
  Capture shot;
  const bool drawn = HostedPlugin::waitFor(
      [&] {
        return plugin->captureEditor(shot.argb, shot.width, shot.height) && shot.width >= 600 &&
               shot.height >= 500 && shot.count(8, 8, 464, 444, isSpeakerOrange) > 0 &&
               shot.count(8, 8, 464, 444, isHeadGrey) > 50;
      },
      30000);
  ASSERT_TRUE(drawn) << "no speakers or head in the 3D view";
  EXPECT_EQ(shot.at(370, 454), 0xFF4F4F55u) << "the strip of logos";
  EXPECT_EQ(shot.at(595, 420), 0xFF000000u) << "the column of controls";
  EXPECT_GT(shot.count(479, 4, 540, 20, [](int r, int g, int b) { return r + g + b > 600; }), 5)
      << "the white title of the Layout group";
  plugin->closeEditor();
}

TEST_F(VortaneEditorBundle, TheEditorClosesAndOpensAgainTenTimes) {
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(openAtSmallestSize()) << "round " << round;
    HostedPlugin::pumpMessages(30);
    plugin->closeEditor();
    EXPECT_FALSE(plugin->isEditorOpen());
    HostedPlugin::pumpMessages(10);
  }
  plugin->setLayout({2, vortane::testhost::Speakers::firstSpeakers, 2,
                     vortane::testhost::Speakers::firstSpeakers});
  ASSERT_TRUE(plugin->prepare(48000, 256));
  std::vector<std::vector<float>> audio(2, std::vector<float>(256, 0.1f));
  EXPECT_TRUE(plugin->process(audio)) << "the plug-in still renders";
}
