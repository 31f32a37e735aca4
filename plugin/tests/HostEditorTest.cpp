// The test host shows a plug-in's editor in a window of its own and reads it back from the X
// server (runs under Xvfb; without a display the host reports that it cannot open one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostedPlugin.h"

namespace {

using vortane::testhost::HostedPlugin;

bool hasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != 0;
}

TEST(HostEditor, TheProbesEditorOpensResizesAndIsDrawnInTheHostWindow) {
  std::string error;
  auto plugin = HostedPlugin::load(VORTANE_PROBE_BUNDLE, &error);
  ASSERT_NE(plugin, nullptr) << error;
  ASSERT_TRUE(plugin->hasEditor());
  if (!hasDisplay()) {
    EXPECT_FALSE(plugin->openEditor());
    GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
  ASSERT_TRUE(plugin->openEditor());
  EXPECT_TRUE(plugin->isEditorOpen());
  int width = 0, height = 0;
  ASSERT_TRUE(HostedPlugin::waitFor(
      [&] { return plugin->editorSize(width, height) && width == 320 && height == 200; }, 3000))
      << width << " x " << height;
  // The plug-in paints on its side of the embedding; wait until the centre shows its colour.
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  const bool drawn = HostedPlugin::waitFor(
      [&] {
        return plugin->captureEditor(pixels, w, h) && w >= 320 && h >= 200 &&
               pixels[static_cast<size_t>(h / 2) * static_cast<size_t>(w) + w / 2] == 0xFF2080C0u;
      },
      5000);
  EXPECT_TRUE(drawn) << std::hex
                     << (pixels.empty() ? 0u : pixels[static_cast<size_t>(h / 2) * w + w / 2]);
  plugin->closeEditor();
  EXPECT_FALSE(plugin->isEditorOpen());
  HostedPlugin::pumpMessages(50);
}

}  // namespace
