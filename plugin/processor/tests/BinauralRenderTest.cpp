// The bridge driven as the processor drives it, against the same scene rendered offline through
// the engine's C interface in 256-frame chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "BinauralTestSupport.h"
#include "IOConfig.h"

namespace binaural_test {
namespace {

// Compares what the bridge puts out, block by block, with an offline render of the same scene
// delayed by this many samples. preparedBridge() and reference() have to describe one scene: the
// same set file, rate, layout, head angles and listener position. A test makes its input, runs it
// through a bridge with runBridge(), works out the feed each speaker should receive and passes
// those feeds to reference(). Comparisons need a newly built bridge, because the expected signal
// starts with the latency's silence and with empty filters.
constexpr int latency = Binaural::latencySamples;

// The parameter is the sample rate in Hz. The folder member is constructed before SetUp runs, so
// the default set is written into the temporary folder and is there when a test builds its bridge.
class BinauralRender : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override { writeSyntheticSet(set(), testRates()); }

  juce::File set() const { return folder.hrtfFolder().getChildFile("default.hrtf"); }
  uint32_t rate() const { return static_cast<uint32_t>(GetParam()); }

  // A bridge prepared at the test's rate with the layout, the head turned and the listener in
  // the middle of the room.
  std::unique_ptr<Binaural> preparedBridge(const SpeakerSets& layout, float distance = 0.0f,
                                           float frequency = 0.0f) {
    // No seed is needed since SetUp wrote the default set. The checks here are EXPECT because
    // ASSERT returns without a value and cannot be used in a function that returns one.
    auto bridge = std::make_unique<Binaural>(nullptr, juce::File());
    EXPECT_TRUE(bridge->isOk());
    bridge->prepareToPlay(GetParam());
    bridge->placeSpeakers(layout);
    bridge->setEulerAngle(pitch, yaw, roll);
    bridge->setListenerPosition(roomPoint(0.5f, 0.5f, 0.5f));
    bridge->setDistance(distance);
    bridge->setFrequency(frequency);
    EXPECT_TRUE(bridge->getStatus().ready) << bridge->getStatus().reason;
    return bridge;
  }

  Signal reference(const SpeakerSets& layout, const Signal& feeds) {
    bool rendering = false;
    // The listener at (0.5, 0.5, 0.5) becomes (5, 5, 5) in engine metres, the same place
    // preparedBridge() sets through roomPoint. Change one and the other must follow.
    const Signal ears =
        offlineRender(set(), rate(), layout, hx_quaternion_from_euler(pitch, yaw, roll),
                      engineCoordinates(0.5f, 0.5f, 0.5f), feeds, &rendering);
    EXPECT_TRUE(rendering);
    return ears;
  }

  // Three different non-zero angles, so that exchanged axes would change the output.
  static constexpr float pitch = 10.0f, yaw = 30.0f, roll = 5.0f;
  TestEnvironment folder;
};

struct BlockSchedule {
  const char* name;
  int size;  // 0: a random size from 1 to 8192 for every block
};

const BlockSchedule schedules[] = {{"1", 1},       {"64", 64},     {"100", 100},   {"255", 255},
                                   {"256", 256},   {"257", 257},   {"512", 512},   {"1000", 1000},
                                   {"1800", 1800}, {"2048", 2048}, {"4096", 4096}, {"8192", 8192},
                                   {"random", 0}};

TEST_P(BinauralRender, EveryHostBlockSizeRendersTheEnginesChunksAfterTheLatency) {
  const SpeakerSets layout = ringLayout(5);
  // 24576 frames are 96 whole chunks of 256; offlineRender leaves out an incomplete last chunk.
  // runBridge shortens the last block to fit: size 1000 gives 24 full blocks and one of 576.
  const Signal input = noise(5, 3 * 8192, 1);
  const Signal expected = reference(layout, input);
  ASSERT_GT(peak(expected), 0.01);
  for (const BlockSchedule& schedule : schedules) {
    SCOPED_TRACE(schedule.name);
    auto bridge = preparedBridge(layout);
    // The fixed seed gives the random schedule the same block sizes on every run with a given
    // standard library.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> anySize(1, 8192);
    const auto next = [&] { return schedule.size > 0 ? schedule.size : anySize(random); };
    const Signal output = runBridge(*bridge, input, 5, next);
    EXPECT_LE(latencyAlignedError(output, expected, latency), 1e-6 * peak(expected));
    EXPECT_EQ(bridge->getSilencedChunkCount(), 0u);
  }
}

// Distance gain d^(-2 distance) and the one-pole low-pass with a = d frequency / 10, computed
// here in double precision from the speakers' distances to the listener.
Signal expectedFeeds(const SpeakerSets& layout, const Signal& input, double distanceControl,
                     double frequencyControl) {
  const auto listener = engineCoordinates(0.5f, 0.5f, 0.5f);
  Signal feeds = input;
  for (int i = 0; i < layout.count; ++i) {
    const auto s =
        engineCoordinates(layout.speakers[i].x, layout.speakers[i].y, layout.speakers[i].z);
    // The added 0.01 keeps d above zero for a speaker at the listener's own position, where a
    // negative power would be infinite.
    const double d = std::hypot(s[0] - listener[0], s[1] - listener[1], s[2] - listener[2]) + 0.01;
    // Near speakers are not boosted. The test's third speaker is 0.707 m away, so d is 0.717 and
    // at distance 1 the power gives about 1.94, which is capped to 1.
    const double gain = std::min(1.0, std::pow(d, -2.0 * distanceControl));
    // A control of 0.01 or less turns the low-pass off. The case with 0.01f lands on that side,
    // because the float is slightly below the double 0.01.
    const double a = frequencyControl > 0.01 ? d * frequencyControl / 10.0 : 0.0;
    double y = 0.0;
    for (float& sample : feeds[static_cast<size_t>(i)]) {
      // y carries over from sample to sample through the whole signal, and the weight 1 - a keeps
      // a constant input at the level set by the gain.
      y = a * y + (1.0 - a) * gain * sample;
      sample = static_cast<float>(y);
    }
  }
  return feeds;
}

TEST_P(BinauralRender, DistanceAndFrequencyControlsScaleAndLowPassEachSpeakerFeed) {
  // The first speaker is 5 m ahead of the listener: at distance 1 its gain is 1/5.01^2 and at
  // frequency 0.5 its coefficient is 0.2505.
  const SpeakerSets layout =
      makeLayout({{0.5f, 1.0f, 0.5f}, {0.1f, 0.3f, 0.2f}, {0.55f, 0.5f, 0.45f}});
  const Signal input = noise(3, 4096, 2);
  struct Controls {
    float distance;
    float frequency;
  };
  for (const Controls controls :
       {Controls{1.0f, 0.5f}, Controls{0.5f, 1.0f}, Controls{0.0f, 0.01f}, Controls{0.7f, 0.0f}}) {
    SCOPED_TRACE(controls.distance);
    SCOPED_TRACE(controls.frequency);
    const Signal expected =
        reference(layout, expectedFeeds(layout, input, controls.distance, controls.frequency));
    auto bridge = preparedBridge(layout, controls.distance, controls.frequency);
    // Blocks of 300 do not line up with chunks of 256, so the low-pass state has to survive both
    // boundaries.
    const Signal output = runBridge(*bridge, input, 3, fixedBlocks(300));
    // Looser than the 1e-6 used for unfiltered feeds: the expected feeds are computed in double,
    // while the feed kernels keep their state in single precision.
    EXPECT_LE(latencyAlignedError(output, expected, latency), 1e-5 * peak(expected));
  }
}

// Rates listed here must also be in testRates(), since SetUp writes filters for those alone. The
// name is cut to an integer because test names may not contain a dot.
INSTANTIATE_TEST_SUITE_P(Rates, BinauralRender, ::testing::Values(44100.0f, 48000.0f, 96000.0f),
                         [](const auto& info) { return std::to_string(int(info.param)); });

// A suite of its own, so that these scenes run at one rate while reusing the fixture.
class BinauralScene : public BinauralRender {};

TEST_P(BinauralScene, SixtyFourSpeakersDriveSixtyFourSources) {
  const SpeakerSets layout = ringLayout(64);
  const Signal input = noise(64, 2048, 4, 0.05f);
  auto bridge = preparedBridge(layout);
  const Signal output = runBridge(*bridge, input, 64, fixedBlocks(1000));
  EXPECT_LE(latencyAlignedError(output, reference(layout, input), latency), 1e-5);
}

TEST_P(BinauralScene, InputChannelsTheHostLacksFeedSilenceAndBothEarsAreFilled) {
  // A mono input on a two-speaker layout: the buffer's second channel is output only and holds
  // whatever the host left there; the second speaker must stay silent.
  const SpeakerSets layout = makeLayout({{0.3f, 0.9f, 0.5f}, {0.8f, 0.7f, 0.5f}});
  Signal input = noise(2, 2048, 5);
  auto bridge = preparedBridge(layout);
  const Signal output = runBridge(*bridge, input, 1, fixedBlocks(128));
  // Cleared after the bridge has run, for the reference only. With one input, runBridge fills the
  // second channel with 0.25, so a bridge that read it would miss the reference clearly.
  std::fill(input[1].begin(), input[1].end(), 0.0f);
  const Signal expected = reference(layout, input);
  EXPECT_LE(latencyAlignedError(output, expected, latency), 1e-6 * peak(expected));
  EXPECT_GT(peak({output[0]}), 0.001);
  EXPECT_GT(peak({output[1]}), 0.001);
}

TEST_P(BinauralScene, ChannelsAboveTheEarsAreZeroed) {
  auto bridge = preparedBridge(ringLayout(4));
  juce::AudioBuffer<float> buffer(4, 300);
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 300; ++k) buffer.setSample(c, k, 0.5f);
  bridge->processBlock(buffer, 4);
  for (int c = 2; c < 4; ++c)
    for (int k = 0; k < 300; ++k) ASSERT_EQ(buffer.getSample(c, k), 0.0f);
}

TEST_P(BinauralScene, RoutingChoosesEachSpeakersChannelAndASpeakerWithoutOneIsSilent) {
  const SpeakerSets layout = makeLayout({{0.3f, 0.9f, 0.5f}, {0.8f, 0.7f, 0.5f}});
  const Signal input = noise(6, 2048, 6);
  const std::vector<float> silence(2048, 0.0f);
  IOConfig routing;
  struct Case {
    const char* name;
    int channel;
    int speaker;
    int inputs;
    Signal feeds;
  };
  // Channel 0 and the channel that fed `speaker` exchange speakers. With six inputs, channel 5
  // (above the speaker count) feeds speaker 0; with two, the host has no channel 5 and speaker 0
  // is silent.
  const Case cases[] = {{"swapped", 0, 1, 2, {input[1], input[0]}},
                        {"above the speaker count", 0, 5, 6, {input[5], input[1]}},
                        {"absent", 0, 5, 2, {silence, input[1]}}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // routeChannel exchanges entries of the matrix, so without the reset a case would build on the
    // previous one.
    routing.resetIOMatrix();
    routing.routeChannel(IOConfig::Side::input, test.channel, test.speaker);
    auto bridge = preparedBridge(layout);
    bridge->setRouting(&routing);
    const Signal output = runBridge(*bridge, input, test.inputs, fixedBlocks(512));
    const Signal expected = reference(layout, test.feeds);
    EXPECT_LE(latencyAlignedError(output, expected, latency), 1e-6 * peak(expected));
  }
}

TEST_P(BinauralScene, AFewerSpeakerLayoutDisablesTheSourcesAboveIt) {
  auto bridge = preparedBridge(ringLayout(8));
  Signal input = noise(8, 4096, 7);
  // With the first two channels silent, whatever is heard comes from speakers 2 to 7, the ones the
  // smaller layout drops.
  for (int c = 0; c < 2; ++c) std::fill(input[c].begin(), input[c].end(), 0.0f);
  EXPECT_GT(peak(runBridge(*bridge, input, 8, fixedBlocks(512))), 0.001);
  bridge->placeSpeakers(ringLayout(2));
  // Once the filters' tails have passed, channels 2 to 7 reach no source.
  const Signal output = runBridge(*bridge, input, 8, fixedBlocks(512));
  Signal tail = output;
  for (auto& channel : tail) channel.erase(channel.begin(), channel.begin() + 2048);
  EXPECT_EQ(peak(tail), 0.0);
}

TEST_P(BinauralScene, ControlsAndListenerPositionsAcrossTheCubeGiveFiniteOutput) {
  // Three of the listener positions below coincide with a speaker. At the other extreme, opposite
  // corners are 17.32 m apart, so at frequency 1 the plain d * frequency / 10 would be 1.73, and a
  // one-pole filter with feedback above 1 grows without bound. One bridge runs through all 45
  // combinations, so a value that stopped being finite could also carry into later blocks.
  const SpeakerSets corners =
      makeLayout({{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 1}, {0.5f, 0.5f, 0.5f}});
  auto bridge = preparedBridge(corners);
  const Signal input = noise(5, 512, 8, 1.0f);
  juce::AudioBuffer<float> buffer(5, 512);
  for (const float distance : {0.0f, 0.5f, 1.0f}) {
    for (const float frequency : {0.0f, 0.3f, 1.0f}) {
      for (const auto& place : std::vector<std::array<float, 3>>{
               {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {0, 1, 0}, {1, 0, 1}}) {
        bridge->setDistance(distance);
        bridge->setFrequency(frequency);
        bridge->setListenerPosition(roomPoint(place[0], place[1], place[2]));
        for (int block = 0; block < 4; ++block) {
          // processBlock writes its output into the same buffer, so the input is copied in again
          // for every block.
          for (int c = 0; c < 5; ++c) buffer.copyFrom(c, 0, input[c].data(), 512);
          bridge->processBlock(buffer, 5);
          for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 512; ++k) ASSERT_TRUE(std::isfinite(buffer.getSample(c, k)));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(At48k, BinauralScene, ::testing::Values(48000.0f),
                         [](const auto& info) { return std::to_string(int(info.param)); });

}  // namespace
}  // namespace binaural_test
