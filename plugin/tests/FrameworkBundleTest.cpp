// The framework inside JUCE's VST3 wrapper, through the test host: the probe bundle's processor
// is built on the host's thread while the wrapper runs its own message thread, MIDI arrives as
// the host sends it, and state travels through the wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostedPlugin.h"

namespace {

using vortane::testhost::BusLayout;
using vortane::testhost::HostedPlugin;
using vortane::testhost::MidiEvent;
using vortane::testhost::Speakers;

// Drives the probe bundle through HostedPlugin and learns what its processor saw from the saved
// component state. That state holds length-framed blocks: blocksOf splits them, reportOf turns the
// third into name and value pairs, and appendBlock builds the same framing for states sent to the
// plug-in. The ProbeWithMidi tests play blocks of audio and MIDI until a parameter shows the
// expected value. This block size serves both prepare and the audio buffers, so the two always
// agree.
constexpr int kBlock = 256;

std::unique_ptr<HostedPlugin> loadProbe() {
  std::string error;
  auto plugin = HostedPlugin::load(VORTANE_PROBE_BUNDLE, &error);
  // A function that returns a value cannot use ASSERT, so the failure is recorded here and callers
  // check for null before going on.
  EXPECT_NE(plugin, nullptr) << error;
  return plugin;
}

// The probe's chunk: framed blocks (uint32 length, bytes).
std::vector<std::string> blocksOf(const std::vector<std::uint8_t>& chunk) {
  std::vector<std::string> blocks;
  size_t at = 0;
  // The position never passes the end, so the unsigned subtraction cannot wrap.
  while (chunk.size() - at >= 4) {
    std::uint32_t length = 0;
    std::memcpy(&length, chunk.data() + at, 4);
    at += 4;
    // A block that claims more bytes than remain ends the walk; the blocks read before it are
    // kept.
    if (length > chunk.size() - at) break;
    blocks.emplace_back(reinterpret_cast<const char*>(chunk.data() + at), length);
    at += length;
  }
  return blocks;
}

void appendBlock(std::vector<std::uint8_t>& chunk, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The length goes out in the machine's own byte order, as blocksOf reads it.
  chunk.insert(chunk.end(), reinterpret_cast<const std::uint8_t*>(&length),
               reinterpret_cast<const std::uint8_t*>(&length) + 4);
  chunk.insert(chunk.end(), bytes, bytes + length);
}

// Fetches the state anew on each call, so it can be polled. With fewer than three blocks the map
// is empty, and looking up a missing name then gives an empty string.
std::map<std::string, std::string> reportOf(HostedPlugin& plugin) {
  const auto blocks = blocksOf(HostedPlugin::pluginChunk(plugin.componentState()));
  std::map<std::string, std::string> facts;
  if (blocks.size() < 3) return facts;
  std::istringstream lines(blocks[2]);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    // The split is at the first equals sign, so a value may itself contain one.
    if (equals != std::string::npos) facts[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return facts;
}

struct Audio {
  explicit Audio(int channels)
      : samples(static_cast<size_t>(channels), std::vector<float>(kBlock)) {}
  std::vector<std::vector<float>> samples;
};

TEST(FrameworkBundle, TheWrapperKindIsVst3AndTheTailIsFinite) {
  auto plugin = loadProbe();
  ASSERT_NE(plugin, nullptr);
  plugin->setTrackName("Drums");
  ASSERT_TRUE(plugin->prepare(48000, kBlock));
  // The wrapper hands the track name to its own message thread.
  EXPECT_TRUE(
      HostedPlugin::waitFor([&] { return reportOf(*plugin)["trackName"] == "Drums"; }, 2000));
  auto facts = reportOf(*plugin);
  EXPECT_EQ(facts["pluginType"], "VST3");
  EXPECT_EQ(facts["hostName"], "Unknown") << "the test host is no known host";
  EXPECT_EQ(facts["trackName"], "Drums");
  EXPECT_EQ(facts["tail"], "0");
  EXPECT_EQ(plugin->tailSeconds(), 0.0);
  EXPECT_EQ(plugin->latencySamples(), 0);
  EXPECT_TRUE(plugin->acceptsMidi());
  EXPECT_FALSE(plugin->producesMidi());
}

TEST(FrameworkBundle, ParametersReachTheHostWithTheirNamesStepsAndFlags) {
  auto plugin = loadProbe();
  ASSERT_NE(plugin, nullptr);
  struct Expected {
    const char* name;
    bool discrete;
    int steps;  // 0: continuous
    bool automatable;
  };
  // The order is that of the parameter indices, since the loop below uses one index for both.
  const Expected expected[] = {{"Gain", false, 0, true},   {"Position", false, 0, true},
                               {"Switch", true, 2, false}, {"Mode", true, 8, false},
                               {"Choice", true, 4, false}, {"Learn", true, 2, false}};
  ASSERT_EQ(plugin->numParameters(), 7) << "six of the probe and the wrapper's Bypass";
  for (int i = 0; i < 6; ++i) {
    const auto info = plugin->parameterInfo(i);
    EXPECT_EQ(info.name, expected[i].name);
    EXPECT_EQ(info.discrete, expected[i].discrete) << info.name;
    // The step count of continuous parameters is left unchecked.
    if (expected[i].steps != 0) {
      EXPECT_EQ(info.numSteps, expected[i].steps) << info.name;
    }
    EXPECT_EQ(info.automatable, expected[i].automatable) << info.name;
  }
  EXPECT_TRUE(plugin->parameterInfo(6).isBypass);
  EXPECT_EQ(plugin->parameterText(0), " 50 %");
  EXPECT_FLOAT_EQ(plugin->parameterValueForText(0, "25 %"), 0.25f);
  EXPECT_FLOAT_EQ(plugin->parameterValueForText(0, "abc"), 0.5f) << "garbage keeps the value";
}

TEST(FrameworkBundle, TwoInstancesShareTheRegistryAndRunTheirWorkers) {
  auto first = loadProbe();
  auto second = loadProbe();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(reportOf(*first)["instances"], "2");
  EXPECT_TRUE(
      HostedPlugin::waitFor([&] { return reportOf(*second)["workerRunning"] == "1"; }, 2000));
  // Destroying the second instance while the first lives shows that the shared count goes down as
  // well as up.
  second.reset();
  EXPECT_EQ(reportOf(*first)["instances"], "1");
}

TEST(FrameworkBundle, EveryCountOfFirstSpeakersReachesTheProcessorAsThatCount) {
  auto plugin = loadProbe();
  ASSERT_NE(plugin, nullptr);
  for (int inputs : {1, 2, 3, 5, 6, 8, 13, 24, 37, 38, 50, 64}) {
    ASSERT_TRUE(plugin->setLayout({inputs, Speakers::firstSpeakers, 2, Speakers::firstSpeakers}))
        << inputs;
    EXPECT_EQ(plugin->inputChannels(), inputs);
    ASSERT_TRUE(plugin->prepare(48000, kBlock));
    // There are always two outputs, so a single input still needs two channels in the buffer.
    Audio audio(std::max(inputs, 2));
    EXPECT_TRUE(plugin->process(audio.samples)) << inputs;
    EXPECT_EQ(reportOf(*plugin)["inputs"], std::to_string(inputs));
    plugin->release();
  }
  EXPECT_FALSE(plugin->supportsLayout({2, Speakers::firstSpeakers, 3, Speakers::firstSpeakers}));
}

class ProbeWithMidi : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = loadProbe();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->prepare(48000, kBlock));
    gain = plugin->parameterIndex("Gain");
    learn = plugin->parameterIndex("Learn");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both indices
    // unchecked.
    ASSERT_GE(gain, 0);
    ASSERT_GE(learn, 0);
  }

  bool block(const std::vector<MidiEvent>& midi = {}) {
    return plugin->process(audio.samples, midi);
  }

  // Blocks keep coming, as from a playing host, until the condition holds.
  bool playUntil(const std::function<bool()>& condition) {
    // The condition is tested before each block, so one that already holds plays nothing; after
    // 400 blocks it gets one last test.
    for (int i = 0; i < 400 && !condition(); ++i) {
      block();
      HostedPlugin::pumpMessages(5);
    }
    return condition();
  }

  std::unique_ptr<HostedPlugin> plugin;
  Audio audio{2};
  int gain = -1, learn = -1;
};

TEST_F(ProbeWithMidi, ABoundControllerSetsItsParameterToExactlyOne) {
  // Bindings as a saved state brings them: Gain (parameter 0) to controller 7 on channel 1.
  std::vector<std::uint8_t> chunk;
  const float values[6] = {0.5f, 0.5f, 0, 0, 0, 0};
  appendBlock(chunk, values, sizeof values);
  std::int32_t bindings[6][5] = {};
  // Field 1 of a record is the MIDI channel counted from 1 and field 2 the controller number. The
  // learn test reads the same fields back from a saved state.
  for (auto& record : bindings) record[1] = 1;
  bindings[0][0] = 1;
  bindings[0][2] = 7;
  bindings[0][3] = 60;
  appendBlock(chunk, bindings, sizeof bindings);
  plugin->setComponentState(chunk);
  ASSERT_TRUE(block({{10, {0xB0, 7, 127}}}));
  EXPECT_TRUE(playUntil([&] { return plugin->parameter(gain) == 1.0f; }))
      << plugin->parameter(gain);
  // The exact comparisons pin down the scaling: 127 must give 1.0 and 64 must give 0.5. Dividing
  // by 127 would turn 64 into about 0.504, and dividing by 128 would turn 127 into about 0.992.
  ASSERT_TRUE(block({{0, {0xB0, 7, 64}}}));
  EXPECT_TRUE(playUntil([&] { return plugin->parameter(gain) == 0.5f; }))
      << plugin->parameter(gain);
}

TEST_F(ProbeWithMidi, LearnModeBindsTheNextController) {
  plugin->setParameter(learn, 1.0f);
  // A block without MIDI comes between the switch and the controller, so the two never arrive in
  // the same block.
  ASSERT_TRUE(block());
  ASSERT_TRUE(block({{0, {0xB1, 20, 32}}}));  // controller 20 on channel 2
  EXPECT_TRUE(playUntil([&] { return plugin->parameter(gain) == 0.25f; }))
      << plugin->parameter(gain);
  plugin->setParameter(learn, 0.0f);
  ASSERT_TRUE(block());
  // With learning off, the controller must still move Gain, which shows that the binding outlasts
  // the mode.
  ASSERT_TRUE(block({{0, {0xB1, 20, 127}}}));
  EXPECT_TRUE(playUntil([&] { return plugin->parameter(gain) == 1.0f; }))
      << plugin->parameter(gain);
  const auto blocks = blocksOf(HostedPlugin::pluginChunk(plugin->componentState()));
  ASSERT_GE(blocks.size(), 2u);
  // One record is five 32-bit integers, 20 bytes, and the first belongs to Gain. The size is
  // asserted before the copy below reads that much.
  ASSERT_GE(blocks[1].size(), 20u);
  std::int32_t record[5];
  std::memcpy(record, blocks[1].data(), sizeof record);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[1], 2);
  EXPECT_EQ(record[2], 20);
}

TEST_F(ProbeWithMidi, AMalformedChunkChangesNothingAndBreaksNothing) {
  plugin->setParameter(gain, 0.25f);
  ASSERT_TRUE(block());
  // The chunk has 24 bytes, 4 of them the length, so 20 remain. The first two lengths claim more
  // than that. The third fits, but yields a block of only 3 bytes, and the filler after it reads
  // as another length far too large.
  for (std::uint32_t declared : {0xFFFFFFFFu, 25u, 3u}) {
    std::vector<std::uint8_t> chunk(4);
    std::memcpy(chunk.data(), &declared, 4);
    chunk.resize(24, 0x7F);
    plugin->setComponentState(chunk);
    ASSERT_TRUE(block());
  }
  // 0.25 differs from the 0.5 that a fresh probe reports, so a fall back to the default would show
  // here too.
  EXPECT_FLOAT_EQ(plugin->parameter(gain), 0.25f);
}

}  // namespace
