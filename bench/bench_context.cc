// Cost of the engine's top interface around the render: the plug-in's block cycle (64 sources,
// HOA order 6, 256 frames at 44.1 kHz; orientation set, every source reset and written, process,
// output read) measured through tessaro_* beside the same cycle written directly on the low
// interface (MOX_*: frame copies, MOX_mixerSetQuaternion, MOX_mixerMix). The ratio of the two is
// the interface's overhead and should stay close to 1. "x_realtime" is seconds of audio per
// second of CPU. A setter given its stored value should cost next to nothing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tessaro.h"
#include "tessaro_low.h"

namespace {

constexpr int kFrames = 256;
constexpr int kRate = 44100;
constexpr int kSources = 64;
constexpr int kOrder = 6;

void SetRealtimeCounter(benchmark::State& state) {
  state.counters["x_realtime"] =
      benchmark::Counter(kFrames / double(kRate), benchmark::Counter::kIsIterationInvariantRate);
}

const std::vector<char>& DefaultImage() {
  static const std::vector<char> image = [] {
    std::ifstream file(TESSARO_DEFAULT_HRTF_PATH, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>());
  }();
  return image;
}

// Sources spread around the head, all enabled, so that every one is encoded.
float SourceX(int i) { return static_cast<float>(i % 8) - 3.5f; }
float SourceZ(int i) { return static_cast<float>(i / 8) - 3.5f; }

struct TopLayer {
  tessaro_context* context;
  tessaro_listener* listener;
  tessaro_hrtf* hrtf;
  std::vector<tessaro_source*> sources;

  TopLayer() {
    context = tessaro_context_create(kRate, kFrames);
    tessaro_context_set_hoa_order(context, kOrder);
    listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
    hrtf = tessaro_hrtf_create_buffer(DefaultImage().data(), DefaultImage().size());
    for (int i = 0; i < kSources; ++i) {
      tessaro_source* source = tessaro_source_create(context);
      tessaro_source_set_position(source, SourceX(i), 0.0f, SourceZ(i) + 0.25f);
      sources.push_back(source);
    }
    tessaro_listener_set_hrtf(listener, hrtf);
  }
  ~TopLayer() {
    tessaro_listener_destroy(listener);
    tessaro_hrtf_destroy(hrtf);
    for (tessaro_source* source : sources) tessaro_source_destroy(source);
    tessaro_context_destroy(context);
  }
};

void BM_TopLayerBlockCycle(benchmark::State& state) {
  if (DefaultImage().empty()) return state.SkipWithError("no default set");
  TopLayer top;
  std::vector<float> input(kFrames, 0.01f);
  std::vector<float> output(2 * kFrames);
  int block = 0;
  for (auto _ : state) {
    const float turn = (block++ % 2) ? 0.0499792f : 0.0f;
    tessaro_listener_set_orientation(top.listener, 0.0f, turn, 0.0f,
                                     turn != 0.0f ? 0.99875027f : 1.0f);
    for (tessaro_source* source : top.sources) {
      tessaro_source_buffer_reset(source);
      tessaro_source_buffer_write(source, input.data(), tessaro_source_buffer_space(source));
    }
    tessaro_context_process(top.context);
    tessaro_listener_buffer_read(top.listener, output.data(),
                                 tessaro_listener_buffer_size(top.listener));
    benchmark::DoNotOptimize(output.data());
  }
  SetRealtimeCounter(state);
}
BENCHMARK(BM_TopLayerBlockCycle)->Unit(benchmark::kMicrosecond);

void BM_LowLayerBlockCycle(benchmark::State& state) {
  if (DefaultImage().empty()) return state.SkipWithError("no default set");
  MOX_Hrtf* hrtf = MOX_hrtfCreate(DefaultImage().data(), DefaultImage().size(), nullptr);
  MOX_Mixer* mixer = MOX_mixerCreate(kOrder, hrtf, kRate, true, MOX_OUTPUT_BINAURAL,
                                     MOX_AMBISONIC_FORMAT_NONE, kFrames, 0, nullptr);
  std::vector<MOX_Source*> sources;
  for (int i = 0; i < kSources; ++i) {
    // The same places in the renderer frame: (-z, -x, y).
    sources.push_back(
        MOX_sourceCreate(mixer, false, 0, -(SourceZ(i) + 0.25f), -SourceX(i), 0.0f, nullptr));
  }
  std::vector<float> input(kFrames, 0.01f);
  std::vector<float> output(2 * kFrames);
  int block = 0;
  for (auto _ : state) {
    const float turn = (block++ % 2) ? 0.0499792f : 0.0f;
    MOX_mixerSetQuaternion(mixer, 0.0f, turn, 0.0f, turn != 0.0f ? 0.99875027f : 1.0f, nullptr);
    for (MOX_Source* source : sources) {
      std::memcpy(MOX_sourceGetFrame(source, nullptr), input.data(), kFrames * sizeof(float));
    }
    MOX_mixerMix(mixer, nullptr);
    std::memcpy(output.data(), MOX_mixerGetOutputFrame(mixer, nullptr),
                output.size() * sizeof(float));
    benchmark::DoNotOptimize(output.data());
  }
  SetRealtimeCounter(state);
  MOX_mixerDestroy(mixer);
  MOX_hrtfDestroy(hrtf);
}
BENCHMARK(BM_LowLayerBlockCycle)->Unit(benchmark::kMicrosecond);

void BM_UnchangedSetters(benchmark::State& state) {
  if (DefaultImage().empty()) return state.SkipWithError("no default set");
  TopLayer top;
  for (auto _ : state) {
    tessaro_listener_set_orientation(top.listener, 0.0f, 0.0f, 0.0f, 1.0f);
    tessaro_source_set_position(top.sources[0], SourceX(0), 0.0f, SourceZ(0) + 0.25f);
    tessaro_source_set_input_gain(top.sources[0], 1.0f);
  }
}
BENCHMARK(BM_UnchangedSetters);

}  // namespace
