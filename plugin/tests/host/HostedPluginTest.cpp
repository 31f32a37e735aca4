// The test host's own contract, on the built bundle and on hand-made chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostedPlugin.h"

namespace vortane::testhost {
namespace {

// Copies exactly the characters of the text, with no terminating zero, so the expected chunks
// below are compared byte for byte.
std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The trailer the JUCE wrapper appends: int64 0, private data, int64 its size, the marker.
std::vector<std::uint8_t> withTrailer(const std::string& chunk, const std::string& privateData,
                                      std::uint64_t declaredSize) {
  auto out = bytes(chunk);
  out.insert(out.end(), 8, 0);
  out.insert(out.end(), privateData.begin(), privateData.end());
  std::uint8_t size[8];
  // Copies the size in the machine's own byte order.
  std::memcpy(size, &declaredSize, 8);
  out.insert(out.end(), size, size + 8);
  const std::string marker = "JUCEPrivateData";
  out.insert(out.end(), marker.begin(), marker.end());
  return out;
}

// The marker alone is not enough to strip anything. The seventh state ends with it but has 15
// bytes, fewer than the 31 of a trailer, and the one declaring 1000 private bytes has only 34 in
// all; both must come back unchanged.
TEST(PluginChunk, StripsTheWrapperTrailerAndKeepsAnythingElseWhole) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> state;
    std::vector<std::uint8_t> chunk;
  };
  const std::vector<Case> cases = {
      {"trailer with private data", withTrailer("abc", "xyz12", 5), bytes("abc")},
      {"trailer without private data", withTrailer("abc", "", 0), bytes("abc")},
      {"empty chunk before the trailer", withTrailer("", "p", 1), bytes("")},
      {"no trailer", bytes("just a chunk"), bytes("just a chunk")},
      {"declared size beyond the state", withTrailer("abc", "", 1000),
       withTrailer("abc", "", 1000)},
      {"shorter than any trailer", bytes("JUCEPrivateData"), bytes("JUCEPrivateData")},
  };
  for (const auto& c : cases) EXPECT_EQ(HostedPlugin::pluginChunk(c.state), c.chunk) << c.what;
}

TEST(FirstSpeakersMask, SetsExactlyTheLowestBits) {
  EXPECT_EQ(firstSpeakersMask(0), 0u);
  EXPECT_EQ(firstSpeakersMask(1), 1u);
  EXPECT_EQ(firstSpeakersMask(8), 0xFFu);
  EXPECT_EQ(firstSpeakersMask(63), 0x7FFFFFFFFFFFFFFFu);
  // 64 is the edge case: shifting a 64-bit value by 64 is undefined in C++, so a plain (1 << n) -
  // 1 holds only up to 63.
  EXPECT_EQ(firstSpeakersMask(64), 0xFFFFFFFFFFFFFFFFu);
}

TEST(HostedPluginLoad, AMissingBundleGivesNoPluginAndSaysWhy) {
  std::string error;
  EXPECT_EQ(HostedPlugin::load("/nonexistent/Nothing.vst3", &error), nullptr);
  // Only the file name is looked for, since the rest of the message may come from the system
  // loader.
  EXPECT_NE(error.find("Nothing.vst3"), std::string::npos) << error;
}

TEST(HostedPluginLoad, TheBuiltBundleLoadsProcessesAndKeepsItsStateTrailer) {
  std::string error;
  auto plugin = HostedPlugin::load(VORTANE_BUNDLE, &error);
  // ASSERT rather than EXPECT, because the lines after it dereference the pointer.
  ASSERT_NE(plugin, nullptr) << error;
  EXPECT_EQ(plugin->name(), "Zelt Vortane");
  ASSERT_TRUE(plugin->prepare(48000, 64));
  std::vector<std::vector<float>> audio(
      static_cast<size_t>(std::max(plugin->inputChannels(), plugin->outputChannels())),
      std::vector<float>(64, 0.25f));
  EXPECT_TRUE(plugin->process(audio));
  // One channel is too few as long as the default layout has more than one input; process must
  // then report false.
  std::vector<std::vector<float>> tooFew(1, std::vector<float>(64));
  EXPECT_FALSE(plugin->process(tooFew));
  const auto state = plugin->componentState();
  // Guards the next line, which steps back 15 bytes from the end, the length of the marker.
  ASSERT_GE(state.size(), 15u);
  EXPECT_EQ(std::string(state.end() - 15, state.end()), "JUCEPrivateData");
}

}  // namespace
}  // namespace vortane::testhost
