// The bridge's audio path allocates nothing: every block size, with small changes handed over
// between blocks, counted by the engine's allocation hook (operator new and the engine's own
// allocator, on every thread).
#include <gtest/gtest.h>

#include "BinauralTestSupport.h"
#include "IOConfig.h"
#include "allocation_hook.h"

namespace binaural_test {
namespace {

TEST(BinauralAllocation, ProcessBlockAndTheSmallChangesAllocateNothing) {
  TestEnvironment environment;
  writeSyntheticSet(environment.hrtfFolder().getChildFile("default.hrtf"), {48000.0f});
  IOConfig routing;
  routing.routeChannel(IOConfig::Side::input, 0, 3);
  Binaural bridge(nullptr, juce::File());
  bridge.prepareToPlay(48000);
  bridge.placeSpeakers(ringLayout(8));
  bridge.setRouting(&routing);
  const int sizes[] = {1, 64, 100, 255, 256, 257, 512, 1000, 1800, 2048, 4096, 8192};
  juce::AudioBuffer<float> buffer(8, 8192);
  const Signal input = noise(8, 8192, 13);
  // The scanner's start has settled and the first chunk has been rendered before counting.
  ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  bridge.processBlock(buffer, 8);

  const long before = allocation_hook::Count();
  for (int round = 0; round < 3; ++round) {
    for (const int size : sizes) {
      buffer.setSize(8, size, false, false, true);
      for (int c = 0; c < 8; ++c) buffer.copyFrom(c, 0, input[static_cast<size_t>(c)].data(), size);
      bridge.setDistance(0.1f * static_cast<float>(round));
      bridge.setFrequency(0.2f * static_cast<float>(round));
      bridge.setListenerPosition(roomPoint(0.4f, 0.5f, 0.1f * static_cast<float>(round)));
      bridge.setEulerAngle(5.0f * static_cast<float>(round), static_cast<float>(size % 90), 0.0f);
      bridge.processBlock(buffer, 8);
    }
  }
  EXPECT_EQ(allocation_hook::Count() - before, 0);
  EXPECT_GT(peak({std::vector<float>(buffer.getReadPointer(0), buffer.getReadPointer(0) + 8192)}),
            0.0);
}

}  // namespace
}  // namespace binaural_test
