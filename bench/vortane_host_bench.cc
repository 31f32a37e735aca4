// The whole plug-in as a host runs it: the built bundle loaded by the headless VST3 test host,
// 48 kHz, 256-frame blocks of noise, beside the engine's own block cycle for the same speakers
// (the engine's C interface rendering its 256-frame buffers, as the bridge's benchmark does),
// in one process and one run.
//   - 7.1.4: a 12-channel surround bus, rendered on the built-in layout that fits it (eight
//     speakers);
//   - 64 channels: the largest layout, 64 speakers on a ring, restored as a saved state;
//   - sixteen instances at 7.1.4 in one process, each block through every instance in turn.
// Figures: "us_per_block" (the plug-in's time for one block through process(), host side
// included; for sixteen, one block through all of them), "realtime_factor" (audio time over
// that time), "engine_us_per_block" and "of_engine", the plug-in's cost as a multiple of the
// engine's own for the same speakers (sixteen engine cycles for sixteen instances).
//
//   build/<dir>/bench/vortane_host_bench
// Its own binary: the test host carries a JUCE of its own, which cannot share a process with
// the plug-in JUCE that tessaro_bench links.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BinauralEngineScene.h"
#include "HostedPlugin.h"
#include "SpeakerSets.h"

namespace {

using vortane::testhost::HostedPlugin;
using vortane::testhost::Speakers;
using Clock = std::chrono::steady_clock;
using Chunk = std::vector<std::uint8_t>;

constexpr int kBlock = 256;
constexpr double kRate = 48000.0;
constexpr int kBlocks = 188;  // about one second of audio per iteration
constexpr int kMaxChannels = 64;

// The plug-in's data folders in a temporary folder for the whole run (the bundle seeds its HRTF
// folder there), with the update check pointed at a closed local port.
class DataFolder {
 public:
  DataFolder()
      : root(std::filesystem::temp_directory_path() /
             ("vortane_host_bench_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root / "config" / "Zelt");
    std::ofstream(root / "config" / "Zelt" / "Zelt Tools Version.settings")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
           "  <VALUE name=\"versionServer\" val=\"http://127.0.0.1:9\"/>\n</PROPERTIES>\n";
    setenv("VORTANE_DATA_DIR", root.c_str(), 1);
  }
  ~DataFolder() { std::filesystem::remove_all(root); }

 private:
  std::filesystem::path root;
};

std::vector<std::vector<float>> Noise(int channels) {
  std::mt19937 generator(2025);
  std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
  std::vector<std::vector<float>> noise(static_cast<size_t>(channels),
                                        std::vector<float>(kBlocks * kBlock));
  for (auto& channel : noise)
    for (float& v : channel) v = uniform(generator);
  return noise;
}

// Block b of the chunk's framed blocks: offset of its contents and its length.
std::pair<size_t, std::uint32_t> BlockAt(const Chunk& chunk, int b) {
  size_t at = 0;
  std::uint32_t length = 0;
  for (int i = 0; i <= b; ++i) {
    at += i > 0 ? 4 + length : 0;
    std::memcpy(&length, chunk.data() + at, 4);
  }
  return {at + 4, length};
}

constexpr int LayoutBlock(int slot) { return 4 + 2 * slot; }

// The layout the plug-in renders: the slot its program names, from its saved state.
SpeakerSets RenderedLayout(HostedPlugin& plugin) {
  const Chunk chunk = HostedPlugin::pluginChunk(plugin.componentState());
  float value = 0;
  std::memcpy(&value, chunk.data() + BlockAt(chunk, 1).first, 4);
  const int slot = static_cast<int>(31.0f * value + 0.5f);
  SpeakerSets layout{};
  std::memcpy(&layout, chunk.data() + BlockAt(chunk, LayoutBlock(slot)).first, sizeof layout);
  return layout;
}

// A prepared instance; with `ring` slot 7 becomes `ring` and the current layout.
std::unique_ptr<HostedPlugin> Prepared(int inputs, Speakers kind, const SpeakerSets* ring) {
  std::string error;
  auto plugin = HostedPlugin::load(VORTANE_BUNDLE, &error);
  if (plugin == nullptr || !plugin->setLayout({inputs, kind, 2, Speakers::firstSpeakers}) ||
      !plugin->prepare(kRate, kBlock))
    return nullptr;
  if (ring != nullptr) {
    Chunk chunk = HostedPlugin::pluginChunk(plugin->componentState());
    const float layout = 7.0f / 31.0f;
    std::memcpy(chunk.data() + BlockAt(chunk, 1).first, &layout, 4);
    std::memcpy(chunk.data() + BlockAt(chunk, LayoutBlock(7)).first, ring, sizeof *ring);
    if (!plugin->setComponentState(chunk)) return nullptr;
  }
  return plugin;
}

class HostBlocks {
 public:
  explicit HostBlocks(int channels)
      : noise(Noise(channels)), io(static_cast<size_t>(channels), std::vector<float>(kBlock)) {
    for (auto& channel : io) pointers.push_back(channel.data());
  }
  // One block of the host: fills the input (outside the timed part), then process().
  double Process(HostedPlugin& plugin, int block) {
    for (size_t c = 0; c < io.size(); ++c)
      std::copy_n(noise[c].begin() + block * kBlock, kBlock, io[c].begin());
    const auto start = Clock::now();
    plugin.process(pointers.data(), static_cast<int>(pointers.size()), kBlock);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(io[0].data());
    return spent;
  }

 private:
  std::vector<std::vector<float>> noise;
  std::vector<std::vector<float>> io;
  std::vector<float*> pointers;
};

// The engine's own cycle for the same speakers: seconds for kBlocks buffers.
class EngineCycle {
 public:
  explicit EngineCycle(const SpeakerSets& layout)
      : scene(TESSARO_DEFAULT_HRTF_PATH, static_cast<uint32_t>(kRate), layout,
              hx_quaternion_from_euler(0, 0, 0), {5.0f, 5.0f, 5.0f}),
        noise(Noise(kMaxChannels)),
        feeds(kMaxChannels),
        ears(2 * kBlock) {}
  bool Ready() const { return scene.rendering(); }
  double Render() {
    const auto start = Clock::now();
    for (int b = 0; b < kBlocks; ++b) {
      for (int i = 0; i < kMaxChannels; ++i) feeds[i] = noise[i].data() + b * kBlock;
      scene.renderChunk(feeds.data(), ears.data());
      benchmark::DoNotOptimize(ears.data());
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  BinauralEngineScene scene;
  std::vector<std::vector<float>> noise;
  std::vector<const float*> feeds;
  std::vector<float> ears;
};

void Report(benchmark::State& state, double pluginSeconds, double engineSeconds, int speakers) {
  const double audio = kBlocks * kBlock / kRate;
  state.counters["us_per_block"] = 1e6 * pluginSeconds / kBlocks;
  state.counters["realtime_factor"] = audio / pluginSeconds;
  state.counters["engine_us_per_block"] = 1e6 * engineSeconds / kBlocks;
  state.counters["of_engine"] = pluginSeconds / engineSeconds;
  state.counters["speakers"] = speakers;
}

void BM_PluginInHost(benchmark::State& state, int inputs, Speakers kind, bool ring) {
  static DataFolder folder;
  const SpeakerSets ring64 = binauralRingLayout(kMaxChannels);
  auto plugin = Prepared(inputs, kind, ring ? &ring64 : nullptr);
  if (plugin == nullptr) {
    state.SkipWithError("the bundle does not load or refuses the bus");
    return;
  }
  const SpeakerSets layout = RenderedLayout(*plugin);
  EngineCycle engine(layout);
  if (!engine.Ready()) {
    state.SkipWithError("the default HRTF set does not render at 48000 Hz");
    return;
  }
  HostBlocks blocks(std::max(inputs, 2));
  double pluginSeconds = 0, engineSeconds = 0;
  int iterations = 0;
  for (auto _ : state) {
    double spent = 0;
    for (int b = 0; b < kBlocks; ++b) spent += blocks.Process(*plugin, b);
    engineSeconds += engine.Render();
    pluginSeconds += spent;
    ++iterations;
    state.SetIterationTime(spent);
  }
  Report(state, pluginSeconds / iterations, engineSeconds / iterations, layout.count);
}

void BM_SixteenInstances(benchmark::State& state) {
  static DataFolder folder;
  constexpr int kInstances = 16;
  std::vector<std::unique_ptr<HostedPlugin>> plugins;
  for (int i = 0; i < kInstances; ++i) {
    plugins.push_back(Prepared(12, Speakers::surround, nullptr));
    if (plugins.back() == nullptr) {
      state.SkipWithError("the bundle does not load sixteen times");
      return;
    }
  }
  const SpeakerSets layout = RenderedLayout(*plugins.front());
  EngineCycle engine(layout);
  HostBlocks blocks(12);
  double pluginSeconds = 0, engineSeconds = 0;
  int iterations = 0;
  for (auto _ : state) {
    double spent = 0;
    for (int b = 0; b < kBlocks; ++b)
      for (auto& plugin : plugins) spent += blocks.Process(*plugin, b);
    for (int i = 0; i < kInstances; ++i) engineSeconds += engine.Render();
    pluginSeconds += spent;
    ++iterations;
    state.SetIterationTime(spent);
  }
  Report(state, pluginSeconds / iterations, engineSeconds / iterations, layout.count);
  state.counters["instances"] = kInstances;
}

BENCHMARK_CAPTURE(BM_PluginInHost, surround_714, 12, Speakers::surround, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_PluginInHost, largest_64_speakers, 64, Speakers::firstSpeakers, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_SixteenInstances)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
