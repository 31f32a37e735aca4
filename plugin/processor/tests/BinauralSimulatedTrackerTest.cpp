// The whole head-tracking path with the tracker library's own simulated device, as a host sees
// it with TESSARO_SIMULATED_TRACKER=1: the bridge finds it, connects, and the head keeps
// turning with it. The setting acts once per process, hence this executable of its own.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "BinauralTestSupport.h"

namespace binaural_test {
namespace {

struct ChangeCounter : juce::ChangeListener {
  void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
  int count = 0;
};

TEST(BinauralSimulatedTracker, TheSimulatedTrackerIsFoundConnectedAndTurnsTheHead) {
  setenv("TESSARO_SIMULATED_TRACKER", "1", 1);
  juce::MessageManager::getInstance();
  TestEnvironment environment(false);
  writeSyntheticSet(environment.hrtfFolder().getChildFile("default.hrtf"), {48000.0f});
  {
    Binaural bridge(nullptr, juce::File());
    ChangeCounter changes;
    bridge.addChangeListener(&changes);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    float pitch = 0, firstYaw = 0, yaw = 0, roll = 0;
    bool turning = false;
    while (!turning && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      bridge.dispatchPendingMessages();
      if (!bridge.isHeadsetConnected()) continue;
      bridge.getEulerAngle(pitch, yaw, roll);
      if (changes.count == 1) firstYaw = yaw;
      // The device turns at 10 degrees a second about the vertical axis.
      turning = changes.count > 3 && std::abs(yaw - firstYaw) > 0.5f;
    }
    EXPECT_TRUE(turning) << "connected " << bridge.isHeadsetConnected() << ", " << changes.count
                         << " changes, yaw " << firstYaw << " to " << yaw;
    EXPECT_EQ(bridge.getHeadsetName(), "Simulated head tracker");
    EXPECT_NEAR(pitch, 0.0f, 0.01f);
    EXPECT_NEAR(roll, 0.0f, 0.01f);
    bridge.removeChangeListener(&changes);
  }
  EXPECT_EQ(hx_ble_sim_drain(5000), 1);
  EXPECT_EQ(hx_ble_sim_live_objects(), 0u);
}

}  // namespace
}  // namespace binaural_test
