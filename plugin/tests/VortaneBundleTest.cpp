// The product bundle in a host, through the test host: the buses hosts offer negotiate and
// render, standard surround channels are heard from their sides, 30 s of automated 7.1.4 noise
// render whole, and the saved state survives a host reopening a project before it sets the bus.
// The plug-in's data folders lie in a temporary folder (the bundle seeds its HRTF folder with its
// own default set there); the update check is pointed at a closed local port.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "PrivateDataFolder.h"

namespace {

using vortane::testhost::BusLayout;
using vortane::testhost::HostedPlugin;
using vortane::testhost::Speakers;
using Signal = std::vector<std::vector<float>>;
using Chunk = std::vector<std::uint8_t>;

constexpr int kRate = 48000;
constexpr int kBlock = 256;
constexpr int kLatency = 256;

class VortaneBundle : public ::testing::Test {
 protected:
  static std::unique_ptr<HostedPlugin> load() {
    std::string error;
    auto plugin = HostedPlugin::load(VORTANE_BUNDLE, &error);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
  }

  PrivateDataFolder data{"vortane_bundle_"};
};

Signal silence(int channels, int frames) {
  return Signal(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
}

Signal noise(int channels, int frames, unsigned seed, float level = 0.25f) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> sample(-level, level);
  Signal signal = silence(channels, frames);
  for (auto& channel : signal)
    for (float& v : channel) v = sample(random);
  return signal;
}

// Runs the input through in host blocks of `blockFrames` (the last one shorter where the input
// ends inside a block); returns the two ears.
Signal render(HostedPlugin& plugin, const Signal& input, int blockFrames = kBlock) {
  const int channels = std::max(static_cast<int>(input.size()), 2);
  const size_t frames = input[0].size();
  Signal ears = silence(2, static_cast<int>(frames));
  for (size_t start = 0; start < frames; start += static_cast<size_t>(blockFrames)) {
    const size_t length = std::min(static_cast<size_t>(blockFrames), frames - start);
    Signal block = silence(channels, static_cast<int>(length));
    for (size_t c = 0; c < input.size(); ++c)
      std::copy_n(input[c].begin() + static_cast<long>(start), length, block[c].begin());
    EXPECT_TRUE(plugin.process(block));
    for (size_t e = 0; e < 2; ++e)
      std::copy(block[e].begin(), block[e].end(), ears[e].begin() + static_cast<long>(start));
  }
  return ears;
}

double energy(const std::vector<float>& signal) {
  double sum = 0;
  for (float v : signal) sum += static_cast<double>(v) * v;
  return sum;
}

bool allFinite(const Signal& signal) {
  for (const auto& channel : signal)
    for (float v : channel)
      if (!std::isfinite(v)) return false;
  return true;
}

// Frames by which the right ear trails the left (negative: the right leads), from the peak of
// the cross-correlation of both ears low-passed below about 1.5 kHz, within +-1 ms.
int interauralLag(const Signal& ears) {
  std::vector<double> left(ears[0].size()), right(ears[1].size());
  double l = 0, r = 0;
  const double a = std::exp(-2.0 * M_PI * 1500.0 / kRate);
  for (size_t k = 0; k < left.size(); ++k) {
    left[k] = l = (1 - a) * ears[0][k] + a * l;
    right[k] = r = (1 - a) * ears[1][k] + a * r;
  }
  int best = 0;
  double bestValue = -1e300;
  for (int lag = -48; lag <= 48; ++lag) {
    double sum = 0;
    for (size_t k = 48; k + 48 < left.size(); ++k)
      sum += left[k] * right[static_cast<size_t>(static_cast<long>(k) + lag)];
    if (sum > bestValue) {
      bestValue = sum;
      best = lag;
    }
  }
  return best;
}

TEST_F(VortaneBundle, TheBusesHostsOfferNegotiateAndRender) {
  struct Case {
    const char* name;
    int inputs;
    Speakers kind;
  };
  const Case cases[] = {{"stereo", 2, Speakers::canonical},
                        {"5.1", 6, Speakers::surround},
                        {"7.1", 8, Speakers::surround},
                        {"7.1.4", 12, Speakers::surround},
                        {"9.1.6", 16, Speakers::surround},
                        {"8 first speakers", 8, Speakers::firstSpeakers},
                        {"24 first speakers", 24, Speakers::firstSpeakers},
                        {"48 first speakers", 48, Speakers::firstSpeakers},
                        {"64 first speakers", 64, Speakers::firstSpeakers}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->setLayout({test.inputs, test.kind, 2, Speakers::firstSpeakers}));
    EXPECT_EQ(plugin->inputChannels(), test.inputs);
    ASSERT_TRUE(plugin->prepare(kRate, kBlock));
    const Signal ears = render(*plugin, noise(test.inputs, 16 * kBlock, 1));
    EXPECT_TRUE(allFinite(ears));
    EXPECT_GT(energy(ears[0]), 1e-3);
    EXPECT_GT(energy(ears[1]), 1e-3);
  }
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  EXPECT_FALSE(plugin->supportsLayout({16, Speakers::ambisonic, 2, Speakers::firstSpeakers}));
  EXPECT_FALSE(plugin->supportsLayout({2, Speakers::canonical, 1, Speakers::canonical}));
}

// The bundle renders in chunks of its own behind a constant latency, so the size of the host's
// blocks, whatever it is, leaves the output as it is.
TEST_F(VortaneBundle, TheOutputIsTheSameForEveryHostBlockSize) {
  const Signal input = noise(12, 24 * kBlock + 77, 5);
  auto renderWith = [&](int blockFrames) {
    auto plugin = load();
    EXPECT_NE(plugin, nullptr);
    if (plugin == nullptr) return Signal();
    EXPECT_TRUE(plugin->setLayout({12, Speakers::surround, 2, Speakers::firstSpeakers}));
    EXPECT_TRUE(plugin->prepare(kRate, 4096));
    return render(*plugin, input, blockFrames);
  };
  const Signal reference = renderWith(kBlock);
  ASSERT_FALSE(reference.empty());
  EXPECT_GT(energy(reference[0]), 1e-3);
  for (int blockFrames : {1, 7, 100, 255, 257, 480, 1024, 4096}) {
    SCOPED_TRACE(blockFrames);
    EXPECT_EQ(renderWith(blockFrames), reference);
  }
}

TEST_F(VortaneBundle, Surround51ChannelsAreHeardFromTheirSides) {
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->setLayout({6, Speakers::surround, 2, Speakers::firstSpeakers}));
  ASSERT_TRUE(plugin->prepare(kRate, kBlock));
  struct Case {
    const char* name;
    int channel;  // JUCE's 5.1: L R C LFE Ls Rs
    int side;     // -1 left, 0 centre, +1 right
  };
  const Case cases[] = {{"Ls", 4, -1}, {"Rs", 5, +1}, {"C", 2, 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Signal input = silence(6, 40 * kBlock);
    const Signal burst = noise(1, 20 * kBlock, 7, 0.5f);
    std::copy(burst[0].begin(), burst[0].end(), input[static_cast<size_t>(test.channel)].begin());
    Signal ears = render(*plugin, input);
    const double left = energy(ears[0]), right = energy(ears[1]);
    ASSERT_GT(left + right, 1e-2) << "the channel is heard";
    const double balance = 10.0 * std::log10(left / right);
    const int lag = interauralLag(ears);
    if (test.side == 0) {
      EXPECT_LT(std::abs(balance), 1.5);
      EXPECT_LE(std::abs(lag), 2);
    } else {
      // The nearer ear is louder and hears it first.
      EXPECT_GT(balance * -test.side, 3.0) << balance;
      EXPECT_GT(lag * -test.side, 8) << lag;
    }
  }
}

TEST_F(VortaneBundle, ThirtySecondsOfAutomated714NoiseRenderEveryBlock) {
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->setLayout({12, Speakers::surround, 2, Speakers::firstSpeakers}));
  ASSERT_TRUE(plugin->prepare(kRate, kBlock));
  const int pitch = plugin->parameterIndex("Listener Pitch");
  const int yaw = plugin->parameterIndex("Listener Yaw");
  const int roll = plugin->parameterIndex("Listener Roll");
  ASSERT_GE(std::min({pitch, yaw, roll}), 0);
  Signal block = noise(12, kBlock, 3);
  const Signal source = noise(12, 64 * kBlock, 4);
  const int blocks = 30 * kRate / kBlock;
  int silentBlocks = 0;
  bool finite = true;
  for (int b = 0; b < blocks; ++b) {
    const float t = static_cast<float>(b) / static_cast<float>(blocks);
    plugin->setParameter(yaw, std::fmod(t * 7.0f, 1.0f));
    plugin->setParameter(pitch, 0.5f + 0.2f * std::sin(t * 40.0f));
    plugin->setParameter(roll, 0.5f + 0.1f * std::cos(t * 30.0f));
    for (int c = 0; c < 12; ++c)
      std::copy_n(source[static_cast<size_t>(c)].begin() + (b % 64) * kBlock, kBlock,
                  block[static_cast<size_t>(c)].begin());
    ASSERT_TRUE(plugin->process(block));
    for (int e = 0; e < 2; ++e)
      for (float v : block[static_cast<size_t>(e)]) finite = finite && std::isfinite(v);
    // The first block carries the bridge's primed silence.
    if (b > 0 && energy(block[0]) + energy(block[1]) < 1e-6) ++silentBlocks;
  }
  EXPECT_TRUE(finite);
  EXPECT_EQ(silentBlocks, 0);
}

// The plug-in's chunk as block contents, and back.
std::vector<Chunk> blocksOf(const Chunk& chunk) {
  std::vector<Chunk> blocks;
  for (size_t at = 0; at + 4 <= chunk.size();) {
    std::uint32_t length = 0;
    std::memcpy(&length, chunk.data() + at, 4);
    if (length > chunk.size() - at - 4) break;
    blocks.emplace_back(chunk.begin() + static_cast<long>(at + 4),
                        chunk.begin() + static_cast<long>(at + 4 + length));
    at += 4 + length;
  }
  return blocks;
}

Chunk chunkOf(const std::vector<Chunk>& blocks) {
  Chunk chunk;
  for (const Chunk& block : blocks) {
    const auto length = static_cast<std::uint32_t>(block.size());
    const auto* field = reinterpret_cast<const std::uint8_t*>(&length);
    chunk.insert(chunk.end(), field, field + 4);
    chunk.insert(chunk.end(), block.begin(), block.end());
  }
  return chunk;
}

template <typename T>
void put(Chunk& block, size_t offset, T value) {
  std::memcpy(block.data() + offset, &value, sizeof value);
}

// Every part of a saved state away from its defaults: the program's values (layout slot 5,
// "Centred Octo", eight speakers), editor size, MIDI bindings, slot names, a layout, both routing
// tables, the camera.
Chunk distinctChunk(const Chunk& saved) {
  auto blocks = blocksOf(saved);
  EXPECT_EQ(blocks.size(), 70u);
  Chunk& program = blocks[1];
  const float values[9] = {5.0f / 31.0f, 0.2f, 0.3f, 0.7f, 0.25f, 0.8f, 0.6f, 0.4f, 0.55f};
  for (int i = 0; i < 9; ++i) put(program, 4 * static_cast<size_t>(i), values[i]);
  put(program, 304, std::int32_t{800});
  put(program, 308, std::int32_t{640});
  for (int p = 0; p < 13; ++p) {
    const std::int32_t record[5] = {1 + p % 4, 1 + p, p % 4 == 0 ? 20 + p : 0, 48 + p, 0};
    std::memcpy(blocks[2].data() + 20 * p, record, 20);
  }
  for (int slot = 0; slot < 32; ++slot) {
    Chunk name(64, 0);
    const std::string text = "Slot " + std::to_string(slot);
    std::copy(text.begin(), text.end(), name.begin());
    blocks[static_cast<size_t>(3 + 2 * slot)] = name;
  }
  put(blocks[4 + 2 * 10], 4, 0.125f);  // slot 10, first speaker's x
  Chunk& input = blocks[67];
  put(input, 0, std::int32_t{6});
  put(input, 24, std::int32_t{0});
  Chunk& output = blocks[68];
  put(output, 4, std::int32_t{5});
  put(output, 20, std::int32_t{1});
  const float camera[9] = {1.5f, -2.0f, 3.25f, 0.1f, 0.2f, -0.3f, 45.0f, -30.0f, 60.0f};
  std::memcpy(blocks[69].data(), camera, sizeof camera);
  const std::int16_t switches[4] = {1, 0, 1, 1};
  std::memcpy(blocks[69].data() + 36, switches, sizeof switches);
  return chunkOf(blocks);
}

TEST_F(VortaneBundle, AProjectReopenedBeforeTheBusIsSetKeepsItsWholeState) {
  auto first = load();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->setLayout({8, Speakers::firstSpeakers, 2, Speakers::firstSpeakers}));
  ASSERT_TRUE(first->prepare(kRate, kBlock));
  const Chunk wanted = distinctChunk(HostedPlugin::pluginChunk(first->componentState()));
  ASSERT_TRUE(first->setComponentState(wanted));
  const Chunk saved = HostedPlugin::pluginChunk(first->componentState());
  EXPECT_EQ(saved, wanted);

  // A host opening the project: a new instance gets the state, then its bus, then prepares.
  auto reopened = load();
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(reopened->setComponentState(saved));
  ASSERT_TRUE(reopened->setLayout({8, Speakers::firstSpeakers, 2, Speakers::firstSpeakers}));
  ASSERT_TRUE(reopened->prepare(kRate, kBlock));
  EXPECT_EQ(HostedPlugin::pluginChunk(reopened->componentState()), saved);
  EXPECT_FLOAT_EQ(reopened->parameter(7), 0.25f);
  // Channel 6 feeds speaker 0 of the restored routing and reaches the ears.
  Signal input = silence(8, 24 * kBlock);
  const Signal burst = noise(1, 8 * kBlock, 5, 0.5f);
  std::copy(burst[0].begin(), burst[0].end(), input[6].begin());
  const Signal ears = render(*reopened, input);
  EXPECT_GT(energy(ears[0]) + energy(ears[1]), 1e-2);
  // The host learns the layout that the bus let the plug-in take.
  EXPECT_TRUE(HostedPlugin::waitFor([&] { return reopened->parameter(1) == 5.0f / 31.0f; }, 2000))
      << reopened->parameter(1);
}

TEST_F(VortaneBundle, MalformedChunksLeaveAWorkingPlugin) {
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->setLayout({8, Speakers::firstSpeakers, 2, Speakers::firstSpeakers}));
  ASSERT_TRUE(plugin->prepare(kRate, kBlock));
  const Chunk good = distinctChunk(HostedPlugin::pluginChunk(plugin->componentState()));
  std::vector<Chunk> spoilt;
  for (size_t cut : {size_t{0}, size_t{3}, size_t{15}, size_t{16}, size_t{400}, size_t{60000},
                     good.size() - 45, good.size() - 1})
    spoilt.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
  Chunk huge = good;
  put(huge, 16, std::uint32_t{0xFFFFFFF0});  // the programs' length field
  spoilt.push_back(huge);
  for (const Chunk& chunk : spoilt) {
    plugin->setComponentState(chunk);
    const Signal ears = render(*plugin, noise(8, 8 * kBlock, 6));
    EXPECT_TRUE(allFinite(ears));
    EXPECT_EQ(HostedPlugin::pluginChunk(plugin->componentState()).size(), good.size());
  }
}

}  // namespace
