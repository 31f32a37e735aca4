// Speed of the full frame render (Mixer::Mix) of 64 static object sources through the
// default HRTF set, 256 samples at 48 kHz, at HOA orders 3, 6 and 12, and at order 6 in a room
// with early reflections (4 images per source). "x_realtime" is seconds of audio rendered per
// second of CPU.
//
// Beside it runs its reference: encoding alone written the plain way, one spp::ScaleAndAdd per
// source and channel into the stream. The whole render (fades, rotation, decoding, limiter)
// should stay within a small factor of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "ambisonics/ambisonic_tables.h"
#include "ambisonics/sh_rotation.h"
#include "dsp/spp.h"
#include "hrtf/hrtf_descriptor.h"
#include "mixer/mixer.h"
#include "mixer/source.h"

namespace {

constexpr int kFrames = 256;
constexpr float kRate = 48000.0f;
constexpr int kSources = 64;

void SetRealtimeCounter(benchmark::State& state) {
  state.counters["x_realtime"] =
      benchmark::Counter(kFrames / double(kRate), benchmark::Counter::kIsIterationInvariantRate);
}

struct DefaultSet {
  std::vector<char> image;
  tessaro::hrtf::HrtfReadOnlyDescriptor* descriptor = nullptr;
  DefaultSet() {
    std::ifstream file(TESSARO_DEFAULT_HRTF_PATH, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (image.empty() || tessaro::hrtf::HrtfReadOnlyDescriptor::Create(descriptor) != 0) return;
    if (descriptor->Load(image.data(), image.size()) != tessaro::hrtf::HRTF_RESULT_OK) {
      tessaro::hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor);
    }
  }
  ~DefaultSet() { tessaro::hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor); }
};

const DefaultSet& Set() {
  static const DefaultSet set;
  return set;
}

// Sources on a spiral around the listener inside a 20 x 12 x 4 m room, with noise frames.
bool AddSources(tessaro::Mixer* mixer) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
  for (int s = 0; s < kSources; ++s) {
    const float azimuth = 0.7f * s;
    const float elevation = 0.9f * std::sin(0.3f * s);
    const float distance = 1.0f + 0.05f * s;
    tessaro::Source* source = nullptr;
    if (tessaro::Source::CreateObject(source, mixer, kFrames,
                                      distance * std::cos(elevation) * std::cos(azimuth),
                                      distance * std::cos(elevation) * std::sin(azimuth),
                                      0.4f * std::sin(elevation), false, 0) != 0) {
      return false;
    }
    for (int i = 0; i < kFrames; ++i) source->GetFrameBuffer()[i] = noise(random);
  }
  return true;
}

void BM_Mix64Sources(benchmark::State& state) {
  tessaro::InitEncode();
  tessaro::InitIvanicSHRotate();
  const int order = static_cast<int>(state.range(0));
  const bool reflections = state.range(1) != 0;
  if (!Set().descriptor) {
    state.SkipWithError("default HRTF set missing");
    return;
  }
  tessaro::Mixer* mixer = nullptr;
  if (tessaro::Mixer::Create(mixer, order, Set().descriptor, kRate, MOX_AMBISONIC_FORMAT_NONE, true,
                             MOX_OUTPUT_BINAURAL, kFrames, 0) != 0) {
    state.SkipWithError("mixer creation failed");
    return;
  }
  _MOX_CustomReverb room{0, true, 20, 12, 4, true, 0.6f, true, 0.04f, 1, true, 4, 0};
  if (reflections && mixer->SetReverb(&room) != 0) state.SkipWithError("room refused");
  if (!AddSources(mixer)) state.SkipWithError("source creation failed");
  for (auto _ : state) {
    mixer->Mix();
    benchmark::DoNotOptimize(mixer->GetOutputBuffer()[0]);
  }
  SetRealtimeCounter(state);
  tessaro::Mixer::Destroy(mixer);
}
BENCHMARK(BM_Mix64Sources)
    ->ArgNames({"order", "reflections"})
    ->Args({3, 0})
    ->Args({6, 0})
    ->Args({12, 0})
    ->Args({6, 1});

// Plain encoding: every source times one constant gain per channel, added into the stream.
void BM_Mix64SourcesPlainEncoding(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  const int channels = (order + 1) * (order + 1);
  std::vector<std::vector<float>> stream(channels, std::vector<float>(kFrames));
  std::vector<float> input(kFrames, 0.01f);
  for (auto _ : state) {
    for (int s = 0; s < kSources; ++s) {
      for (int c = 0; c < channels; ++c) {
        tessaro::spp::ScaleAndAdd(input.data(), 0.1f + 0.001f * c, stream[c].data(), kFrames);
      }
    }
    benchmark::DoNotOptimize(stream[0][0]);
  }
  SetRealtimeCounter(state);
}
BENCHMARK(BM_Mix64SourcesPlainEncoding)->ArgName("order")->Arg(3)->Arg(6)->Arg(12);

}  // namespace
