// Shared pieces of the bridge's tests: a private data folder, small HRTF sets written with the
// image builder, layouts, test signals, a driver that feeds the bridge host blocks as the
// processor will, and the reference: the same scene rendered offline through the engine's C
// interface in 256-frame chunks.
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Binaural.h"
#include "BinauralEngineScene.h"
#include "DataFolders.h"
#include "SpeakerSets.h"
#include "hrtf_image_builder.h"
#include "hx_ble_sim.h"
#include "hx_quaternion.h"
#include "tessaro.h"

namespace binaural_test {

using Signal = std::vector<std::vector<float>>;  // channels x frames

// For the fixture's lifetime: the plug-in's data folders in a fresh temporary folder and, unless
// asked to keep the radio, the Bluetooth library on its simulated radio, empty, so that the
// bridge's scanner finds nothing unless a test adds a tracker.
class TestEnvironment {
 public:
  // The folder's name is random: parallel test processes would otherwise pick the same counted
  // name and share one folder.
  explicit TestEnvironment(bool emptyRadio = true)
      : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getNonexistentChildFile(
                     "vortane-binaural-test-" +
                         juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()),
                     "")) {
    root.createDirectory();
    setenv(DataFolders::overrideVariable, root.getFullPathName().toRawUTF8(), 1);
    if (emptyRadio) hx_ble_sim_reset();
  }
  ~TestEnvironment() {
    unsetenv(DataFolders::overrideVariable);
    root.deleteRecursively();
  }
  juce::File hrtfFolder() const { return DataFolders::hrtfFolder(); }
  const juce::File root;
};

// A valid order-6 set with filters at the given rates: 32 decaying pseudo-random taps per
// ambisonic channel and ear, the ears different, so that every channel and direction shows.
inline std::vector<uint8_t> syntheticSetImage(const std::vector<float>& rates) {
  constexpr uint32_t order = 6;
  constexpr uint32_t taps = 32;
  constexpr uint32_t channels = (order + 1) * (order + 1);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> tap(-1.0f, 1.0f);
  hrtfwriter::HrtfImageBuilder builder{4};
  builder.AddChecksum();
  builder.AddGlobalHoaFilterInfo();
  builder.AddGlobalBinauralDirectSpeakerInfo();
  builder.AddContainer(1, 1 + 2 * static_cast<uint32_t>(rates.size()));
  builder.AddDistance(1, 1.5f);
  for (float rate : rates) {
    std::vector<float> left(channels * taps), right(channels * taps);
    for (uint32_t i = 0; i < channels * taps; ++i) {
      const float decay = 0.3f * std::exp(-0.15f * static_cast<float>(i % taps));
      left[i] = decay * tap(random);
      right[i] = decay * tap(random);
    }
    builder.AddHoaFilter(1, order, rate, taps, left, right);
    builder.AddBinauralDirectSpeaker(1, 0.0f, 0.0f, rate, {1.0f}, {1.0f});
  }
  return builder.Build();
}

inline void writeSyntheticSet(const juce::File& file, const std::vector<float>& rates) {
  file.getParentDirectory().createDirectory();
  ASSERT_TRUE(hrtfwriter::HrtfImageBuilder::WriteFile(file.getFullPathName().toStdString(),
                                                      syntheticSetImage(rates)));
}

inline const std::vector<float>& testRates() {
  static const std::vector<float> rates = {44100.0f, 48000.0f, 96000.0f};
  return rates;
}

// Speakers at normalised (x, y, z), named by number.
inline SpeakerSets makeLayout(const std::vector<std::array<float, 3>>& points) {
  SpeakerSets layout{};
  layout.count = static_cast<int32_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    speakerPoint& speaker = layout.speakers[i];
    speaker.x = points[i][0];
    speaker.y = points[i][1];
    speaker.z = points[i][2];
    speaker.weight = 1.0f;
    setSpeakerName(speaker, std::to_string(i + 1).c_str());
  }
  return layout;
}

inline SpeakerSets ringLayout(int n) { return binauralRingLayout(n); }

inline speakerPoint roomPoint(float x, float y, float z) { return binauralRoomPoint(x, y, z); }

inline Signal noise(int channels, int frames, unsigned seed, float level = 0.25f) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> sample(-level, level);
  Signal signal(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& channel : signal)
    for (float& v : channel) v = sample(random);
  return signal;
}

// Feeds the bridge `input` in host blocks whose sizes come from `nextBlock`, in a buffer of
// max(inputs, 2) channels as the processor hands it over, and collects output channels 0 and 1.
inline Signal runBridge(Binaural& bridge, const Signal& input, int inputs,
                        const std::function<int()>& nextBlock) {
  const int frames = static_cast<int>(input[0].size());
  const int channels = std::max(inputs, 2);
  Signal output(2, std::vector<float>(static_cast<size_t>(frames)));
  juce::AudioBuffer<float> buffer(channels, 8192);
  for (int start = 0; start < frames;) {
    const int block = std::min(nextBlock(), frames - start);
    buffer.setSize(channels, block, false, false, true);
    for (int c = 0; c < channels; ++c) {
      for (int k = 0; k < block; ++k)
        buffer.setSample(c, k, c < inputs ? input[static_cast<size_t>(c)][start + k] : 0.25f);
    }
    bridge.processBlock(buffer, inputs);
    for (int c = 0; c < 2; ++c)
      std::copy(buffer.getReadPointer(c), buffer.getReadPointer(c) + block,
                output[static_cast<size_t>(c)].begin() + start);
    start += block;
  }
  return output;
}

inline std::function<int()> fixedBlocks(int size) {
  return [size] { return size; };
}

// The bridge's placement: normalised (x, y, z) to engine metres.
inline std::array<float, 3> engineCoordinates(float x, float y, float z) {
  return {10.0f * x, 10.0f * z, 10.0f - 10.0f * y};
}

// The bridge's scene rendered offline in 256-frame chunks; feeds holds one signal per speaker,
// a multiple of 256 frames long.
inline Signal offlineRender(const juce::File& set, uint32_t rate, const SpeakerSets& layout,
                            _HXQuaternion orientation, std::array<float, 3> listenerPosition,
                            const Signal& feeds, bool* rendering = nullptr) {
  BinauralEngineScene scene(set.getFullPathName().toStdString(), rate, layout, orientation,
                            listenerPosition);
  if (rendering != nullptr) *rendering = scene.rendering();
  const size_t frames = feeds[0].size();
  Signal ears(2, std::vector<float>(frames));
  std::vector<float> interleaved(2 * 256);
  std::vector<const float*> chunk(feeds.size());
  for (size_t start = 0; start + 256 <= frames; start += 256) {
    for (size_t i = 0; i < feeds.size(); ++i) chunk[i] = feeds[i].data() + start;
    scene.renderChunk(chunk.data(), interleaved.data());
    for (size_t k = 0; k < 256; ++k) {
      ears[0][start + k] = interleaved[2 * k];
      ears[1][start + k] = interleaved[2 * k + 1];
    }
  }
  return ears;
}

// Largest difference between the bridge's output and the reference delayed by the latency;
// the first `latency` output frames must be exactly zero (the primed silence).
inline double latencyAlignedError(const Signal& bridge, const Signal& reference, int latency) {
  double worst = 0.0;
  for (size_t c = 0; c < 2; ++c) {
    for (size_t t = 0; t < bridge[c].size(); ++t) {
      const double expected =
          t < static_cast<size_t>(latency) ? 0.0 : reference[c][t - static_cast<size_t>(latency)];
      worst = std::max(worst, std::abs(bridge[c][t] - expected));
    }
  }
  return worst;
}

inline double peak(const Signal& signal) {
  double most = 0.0;
  for (const auto& channel : signal)
    for (float v : channel) most = std::max(most, static_cast<double>(std::abs(v)));
  return most;
}

// Collects what is logged (the bridge's and the processor's alerts among it) while it lives.
class LogCapture : public juce::Logger {
 public:
  LogCapture() { juce::Logger::setCurrentLogger(this); }
  ~LogCapture() override { juce::Logger::setCurrentLogger(nullptr); }
  void logMessage(const juce::String& message) override { text << message << "\n"; }
  juce::String text;
};

}  // namespace binaural_test
