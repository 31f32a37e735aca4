// The bridge with its audio running on another thread while the message thread rebuilds it
// (HRTF reloads and selections, layout changes) and other threads hand over small changes.
// Under the thread sanitizer this also proves that no state is shared without a hand-over or
// the rebuild lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "BinauralTestSupport.h"

namespace binaural_test {
namespace {

constexpr int chunk = Binaural::chunkFrames;

// Whether all frames of output chunk j (both ears) are exactly zero. Output chunk j holds the
// render of input chunk j - 1; chunk 0 is the primed silence.
bool chunkIsSilent(const Signal& output, size_t j) {
  for (const auto& ear : output)
    for (size_t k = j * chunk; k < (j + 1) * chunk; ++k)
      if (ear[k] != 0.0f) return false;
  return true;
}

// The longest run of exact zeros in either ear within output chunk j.
int longestZeroRun(const Signal& output, size_t j) {
  int longest = 0;
  for (const auto& ear : output) {
    int run = 0;
    for (size_t k = j * chunk; k < (j + 1) * chunk; ++k) {
      run = ear[k] == 0.0f ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

TEST(BinauralThreads, RebuildsWhileAudioRunsSilenceOnlyTheChunksThatMetTheLock) {
  TestEnvironment environment;
  writeSyntheticSet(environment.hrtfFolder().getChildFile("default.hrtf"), {48000.0f});
  writeSyntheticSet(environment.hrtfFolder().getChildFile("second.hrtf"), {48000.0f});
  Binaural bridge(nullptr, juce::File());
  bridge.prepareToPlay(48000);
  bridge.placeSpeakers(ringLayout(8));
  ASSERT_TRUE(bridge.getStatus().ready);

  std::atomic<bool> rebuilding{true};
  Signal output(2);
  std::thread audio([&] {
    const Signal input = noise(8, 8192, 12);
    juce::AudioBuffer<float> buffer(8, 1024);
    int size = 1;
    for (int start = 0; rebuilding.load() || start < 16 * chunk;) {
      size = size % 700 + 97;  // blocks of varying length, crossing chunk boundaries
      buffer.setSize(8, size, false, false, true);
      for (int c = 0; c < 8; ++c)
        for (int k = 0; k < size; ++k)
          buffer.setSample(c, k, input[static_cast<size_t>(c)][(start + k) % 8192]);
      bridge.processBlock(buffer, 8);
      for (int c = 0; c < 2; ++c)
        output[static_cast<size_t>(c)].insert(output[static_cast<size_t>(c)].end(),
                                              buffer.getReadPointer(c),
                                              buffer.getReadPointer(c) + size);
      start += size;
    }
  });
  std::thread smallChanges([&] {
    for (int i = 0; rebuilding.load(); ++i) {
      bridge.setEulerAngle(static_cast<float>(i % 90), static_cast<float>(i % 360) - 180.0f, 0.0f);
      bridge.setDistance(static_cast<float>(i % 10) / 10.0f);
      bridge.setListenerPosition(roomPoint(0.5f, 0.4f + static_cast<float>(i % 3) / 10.0f, 0.5f));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int round = 0; round < 12; ++round) {
    bridge.loadHRTFs();
    EXPECT_TRUE(bridge.setHRTF(round % 2 ? "second" : "default"));
    bridge.placeSpeakers(ringLayout(round % 2 ? 3 : 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  rebuilding.store(false);
  smallChanges.join();
  audio.join();

  const size_t chunks = output[0].size() / chunk;
  ASSERT_GT(chunks, 32u);
  EXPECT_TRUE(chunkIsSilent(output, 0)) << "the primed chunk";
  uint64_t silent = 0;
  for (size_t j = 1; j < chunks; ++j) {
    if (chunkIsSilent(output, j)) {
      ++silent;
      continue;
    }
    // A rendered chunk of noise holds no stretch of silence: nothing was lost inside a chunk.
    EXPECT_LT(longestZeroRun(output, j), 4) << "chunk " << j;
    for (const auto& ear : output)
      for (size_t k = j * chunk; k < (j + 1) * chunk; ++k) ASSERT_TRUE(std::isfinite(ear[k]));
  }
  // The last chunk may still be in the output ring's start; every silenced chunk that was
  // returned shows, and no other chunk is silent.
  EXPECT_LE(silent, bridge.getSilencedChunkCount());
  EXPECT_GE(silent + 2, bridge.getSilencedChunkCount());
  EXPECT_GT(chunks - silent, 8u) << "the audio after the rebuilds renders";
  EXPECT_TRUE(bridge.getStatus().ready);
}

}  // namespace
}  // namespace binaural_test
