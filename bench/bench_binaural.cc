// The plug-in's renderer bridge (Binaural) against the engine's own block cycle for the same
// scene, in one process and one run: 64 speakers of noise on a ring around the listener, order
// 6, 48 kHz, the default HRTF set, distance and frequency controls at 0.5 (every feed is scaled
// and low-passed). The bridge takes host blocks of 64, 256 and 1000 frames; the engine renders
// its 256-frame buffers directly (source writes, process, listener read).
//
// Each iteration renders the same 32000 frames (two thirds of a second) once through the bridge
// and once through the engine, each timed on its own (the bridge's time is that spent inside
// processBlock; filling the host's blocks is the host's). Figures: "bridge_us_per_audio_s" and
// "engine_us_per_audio_s", the median cost of one second of audio, and "of_engine", the bridge's
// cost as a fraction of the engine's. Goal: at most 1.10 at every block size.
//
//   build/<dir>/bench/tessaro_bench --benchmark_filter=Binaural
#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "Binaural.h"
#include "BinauralEngineScene.h"
#include "DataFolders.h"
#include "hx_ble_sim.h"

namespace {

constexpr int kSpeakers = 64;
constexpr int kChunk = 256;
constexpr double kRate = 48000.0;
constexpr int kSpan = 32000;  // a whole number of 64-, 256- and 1000-frame blocks
constexpr float kControl = 0.5f;
// The head turned, tilted and rolled (degrees), the same on both sides.
constexpr float kPitch = 14.0f, kYaw = 35.0f, kRoll = 8.0f;

SpeakerSets RingLayout() { return binauralRingLayout(kSpeakers); }

std::vector<std::vector<float>> Noise() {
  std::mt19937 generator(2025);
  std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
  std::vector<std::vector<float>> noise(kSpeakers, std::vector<float>(kSpan));
  for (auto& channel : noise)
    for (float& v : channel) v = uniform(generator);
  return noise;
}

// The bridge in a data folder of its own, seeded with the default set.
class BridgeRender {
 public:
  BridgeRender()
      : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getNonexistentChildFile("vortane-bench", "")) {
    setenv(DataFolders::overrideVariable, folder.getFullPathName().toRawUTF8(), 1);
    hx_ble_sim_reset();  // no system Bluetooth: the bridge's scanner finds nothing
    bridge = std::make_unique<Binaural>(nullptr, juce::File(TESSARO_DEFAULT_HRTF_PATH));
    bridge->prepareToPlay(kRate);
    bridge->placeSpeakers(RingLayout());
    bridge->setListenerPosition(binauralRoomPoint(0.5f, 0.5f, 0.5f));
    bridge->setDistance(kControl);
    bridge->setFrequency(kControl);
    bridge->setEulerAngle(kPitch, kYaw, kRoll);
  }
  ~BridgeRender() {
    bridge.reset();
    unsetenv(DataFolders::overrideVariable);
    folder.deleteRecursively();
  }

  bool Ready() const { return bridge->getStatus().ready; }

  // The host's part (filling the block) stays outside the returned time, which is the time
  // spent in processBlock.
  double Render(const std::vector<std::vector<float>>& noise, int block) {
    using Clock = std::chrono::steady_clock;
    juce::AudioBuffer<float> buffer(kSpeakers, block);
    Clock::duration spent{};
    for (int start = 0; start < kSpan; start += block) {
      for (int c = 0; c < kSpeakers; ++c) buffer.copyFrom(c, 0, noise[c].data() + start, block);
      const auto before = Clock::now();
      bridge->processBlock(buffer, kSpeakers);
      spent += Clock::now() - before;
      benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    return std::chrono::duration<double>(spent).count();
  }

 private:
  juce::File folder;
  std::unique_ptr<Binaural> bridge;
};

// The same scene through the engine's C interface, in 256-frame buffers.
class EngineRender {
 public:
  EngineRender()
      : scene(TESSARO_DEFAULT_HRTF_PATH, static_cast<uint32_t>(kRate), RingLayout(),
              hx_quaternion_from_euler(kPitch, kYaw, kRoll), {5.0f, 5.0f, 5.0f}),
        feeds(kSpeakers),
        output(2 * kChunk) {}

  bool Ready() const { return scene.rendering(); }

  void Render(const std::vector<std::vector<float>>& noise) {
    for (int start = 0; start + kChunk <= kSpan; start += kChunk) {
      for (int i = 0; i < kSpeakers; ++i) feeds[i] = noise[i].data() + start;
      scene.renderChunk(feeds.data(), output.data());
      benchmark::DoNotOptimize(output.data());
    }
  }

 private:
  BinauralEngineScene scene;
  std::vector<const float*> feeds;
  std::vector<float> output;
};

double Median(std::vector<double> values) {
  auto middle = values.begin() + values.size() / 2;
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void BM_Binaural_BridgeBesideEngine(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const auto noise = Noise();
  BridgeRender bridge;
  EngineRender engine;
  if (!bridge.Ready() || !engine.Ready()) {
    state.SkipWithError("the default HRTF set does not render at 48000 Hz and order 6");
    return;
  }
  bridge.Render(noise, block);
  engine.Render(noise);
  using Clock = std::chrono::steady_clock;
  const double audioSeconds = kSpan / kRate;
  std::vector<double> bridgeCosts, engineCosts;
  for (auto _ : state) {
    // Turn about first, so that neither side always finds the caches as the other left them.
    const bool bridgeFirst = bridgeCosts.size() % 2 == 0;
    const double before = bridgeFirst ? bridge.Render(noise, block) : 0.0;
    const auto start = Clock::now();
    engine.Render(noise);
    const double engineSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double bridgeSeconds = bridgeFirst ? before : bridge.Render(noise, block);
    state.SetIterationTime(bridgeSeconds);
    bridgeCosts.push_back(1e6 * bridgeSeconds / audioSeconds);
    engineCosts.push_back(1e6 * engineSeconds / audioSeconds);
  }
  const double ours = Median(bridgeCosts), theirs = Median(engineCosts);
  state.counters["bridge_us_per_audio_s"] = ours;
  state.counters["engine_us_per_audio_s"] = theirs;
  state.counters["of_engine"] = ours / theirs;
}

BENCHMARK(BM_Binaural_BridgeBesideEngine)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
