// Head tracking inside the bridge with a simulated tracker on the Bluetooth library's simulated
// radio: scanning, connecting, orientation, battery, reset, disconnects, two bridges in one
// process and destruction at every stage.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "BinauralTestSupport.h"
#include "hx_memory.h"
#include "hx_tracker_desc.h"
#include "hx_tracker_sim.h"

namespace binaural_test {
namespace {

constexpr double pi = 3.14159265358979323846;

// Polls the condition (delivering change messages meanwhile) for at most five seconds.
bool waitFor(const std::function<bool()>& condition, Binaural* messages = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    // Pending messages go out before the check, so a condition that reads a ChangeCounter sees
    // them in the same round.
    if (messages != nullptr) messages->dispatchPendingMessages();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last look after the deadline lets a change that arrived during the final sleep still
  // count.
  return condition();
}

// Compares component by component, so the sign matters: q and -q are the same rotation but do not
// pass as near.
bool near(const _HXQuaternion& a, const _HXQuaternion& b, float tolerance = 1e-4f) {
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
         std::abs(a.z - b.z) < tolerance && std::abs(a.w - b.w) < tolerance;
}

struct ChangeCounter : juce::ChangeListener {
  void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
  int count = 0;
};

_HXBleUUID trackerIdentifier() {
  return {0x7E57AB1E, 0x0003, 0x4000, {0x81, 0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0x01}};
}

class BinauralTracker : public ::testing::Test {
 protected:
  void SetUp() override {
    // This thread is the message thread: it delivers the bridge's change messages.
    juce::MessageManager::getInstance();
    writeSyntheticSet(environment.hrtfFolder().getChildFile("default.hrtf"), {48000.0f});
  }

  void TearDown() override {
    // The bridges must go first: the drain then lets the radio finish the work their destruction
    // left behind, and only after that is a count of zero live objects meaningful.
    bridges.clear();
    EXPECT_EQ(hx_ble_sim_drain(5000), 1);
    EXPECT_EQ(hx_ble_sim_live_objects(), 0u) << "every Bluetooth object is torn down";
  }

  // The ASSERT leaves only this helper, not the calling test, so a failed add is recorded while
  // the caller carries on.
  void addTracker() {
    tracker = hx_tracker_sim_add(trackerIdentifier(), "Head tracker", 0);
    ASSERT_NE(tracker, nullptr);
  }

  Binaural& newBridge() {
    // The vector owns the bridges through pointers, so a reference handed out earlier stays valid
    // when a second bridge is added. It dangles after bridges.clear().
    bridges.push_back(std::make_unique<Binaural>(nullptr, juce::File()));
    return *bridges.back();
  }

  Binaural& connectedBridge() {
    addTracker();
    Binaural& bridge = newBridge();
    EXPECT_TRUE(waitFor([&] { return bridge.isHeadsetConnected(); }));
    return bridge;
  }

  // Notifies a turn of `degrees` about the vertical axis, with the quaternion's components
  // scaled by `norm`, and waits until the bridge holds it as a unit quaternion.
  bool turn(Binaural& bridge, double degrees, float norm = 1.0f) {
    // A quaternion holds half the angle, hence 360 and not 180: 90 degrees gives sin and cos of
    // pi/4, both about 0.7071.
    const float s = static_cast<float>(std::sin(degrees * pi / 360.0));
    const float c = static_cast<float>(std::cos(degrees * pi / 360.0));
    hx_tracker_sim_notify_orientation(tracker, 0.0f, norm * s, 0.0f, norm * c);
    // The expected value leaves out `norm`. The wait ends at once if the bridge already holds this
    // orientation, so a test that needs a fresh notification turns somewhere else first.
    return waitFor([&] { return near(bridge.getOrientation(), {0.0f, s, 0.0f, c}); }, &bridge);
  }

  int controlWrites() {
    const _HXTrackerSrvDesc& service = TRACKER_DESC[HX_TRACKER_SERVICE_TRACKER];
    return hx_ble_sim_peripheral_write_count(tracker, service.uuid,
                                             service.characteristics[HX_TRACKER_ROW_CONTROL].uuid);
  }

  // Members are destroyed in reverse order, so the folder declared first outlives the bridges
  // declared last.
  TestEnvironment environment;
  _HXBleSimPeripheral* tracker = nullptr;
  std::vector<std::unique_ptr<Binaural>> bridges;
};

TEST_F(BinauralTracker, ScanningFindsTheTrackerAndConnectsWithItsNameAndBattery) {
  Binaural& bridge = connectedBridge();
  EXPECT_EQ(bridge.getHeadsetName(), "Head tracker");
  EXPECT_TRUE(waitFor([&] { return bridge.getBatteryString() == "Battery 100%"; }));
  // Every percentage shows as the tracker sent it (53 and 59 too, which a single-precision
  // fraction would show one lower).
  for (const int percent : {57, 53, 59, 0, 100}) {
    SCOPED_TRACE(percent);
    // The bridge already showed 100% before the loop, so 100 comes last, after 0, where it can
    // only appear through a new notification.
    hx_tracker_sim_notify_battery(tracker, static_cast<uint8_t>(percent));
    const juce::String expected = "Battery " + juce::String(percent) + "%";
    EXPECT_TRUE(waitFor([&] { return bridge.getBatteryString() == expected; }))
        << bridge.getBatteryString();
  }
}

TEST_F(BinauralTracker, WithoutATrackerTheAnglesTurnTheHead) {
  Binaural& bridge = newBridge();
  // Draining first lets the radio work started by the new bridge run, so that "not connected" is
  // not merely "not connected yet".
  ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  EXPECT_FALSE(bridge.isHeadsetConnected());
  EXPECT_EQ(bridge.getHeadsetName(), "");
  bridge.setEulerAngle(10.0f, 20.0f, 30.0f);
  float pitch = 0, yaw = 0, roll = 0;
  bridge.getEulerAngle(pitch, yaw, roll);
  EXPECT_EQ(pitch, 10.0f);
  EXPECT_EQ(yaw, 20.0f);
  EXPECT_EQ(roll, 30.0f);
  EXPECT_TRUE(near(bridge.getOrientation(), hx_quaternion_from_euler(10.0f, 20.0f, 30.0f), 1e-6f));
  bridge.setEulerAngle(std::nanf(""), 0.0f, 0.0f);
  EXPECT_TRUE(near(bridge.getOrientation(), hx_quaternion_from_euler(10.0f, 20.0f, 30.0f), 1e-6f))
      << "a non-finite angle is ignored";
}

// Energy ratio right / left and the interaural lag in samples (negative: the right ear first),
// measured below 1 kHz where the lag is clean.
struct EarCues {
  double rightOverLeft;
  int lag;
};

// A one-pole low-pass run forwards and then backwards, twice. The backward run cancels the delay
// of the forward one, so peaks stay where they were and the lag is not shifted. At 48000 Hz the
// coefficient a is exp(-0.131), about 0.877.
std::vector<double> lowPassed(const std::vector<float>& x, double rate) {
  const double a = std::exp(-2.0 * pi * 1000.0 / rate);
  std::vector<double> y(x.begin(), x.end());
  for (int pass = 0; pass < 2; ++pass) {
    double state = 0.0;
    for (double& v : y) v = state = a * state + (1.0 - a) * v;
    state = 0.0;
    for (auto v = y.rbegin(); v != y.rend(); ++v) *v = state = a * state + (1.0 - a) * *v;
  }
  return y;
}

// Energies come from the unfiltered samples and the lag from the filtered ones; frames before
// `from` are ignored. If both ears are silent the ratio is 0/0, a NaN, which fails the comparisons
// in the test.
EarCues cuesOf(const Signal& ears, size_t from) {
  const std::vector<float> left(ears[0].begin() + from, ears[0].end());
  const std::vector<float> right(ears[1].begin() + from, ears[1].end());
  double l = 0, r = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    l += double(left[i]) * left[i];
    r += double(right[i]) * right[i];
  }
  const auto lowLeft = lowPassed(left, 48000), lowRight = lowPassed(right, 48000);
  int best = 0;
  double bestSum = -1e300;
  for (int d = -60; d <= 60; ++d) {
    double sum = 0;
    // Starting at 60 and stopping 60 short of the end keeps i + d inside the vector for each d
    // from -60 to 60. If the right ear hears a sound 20 samples earlier, lowRight[i - 20] lines up
    // with lowLeft[i] and the best d is -20.
    for (size_t i = 60; i + 60 < lowLeft.size(); ++i) sum += lowLeft[i] * lowRight[i + d];
    if (sum > bestSum) {
      bestSum = sum;
      best = d;
    }
  }
  return {r / l, best};
}

// With the head turned 90 degrees to the left, a source straight ahead sits at the right ear.
TEST_F(BinauralTracker, AQuarterTurnOfTheTrackerMovesAFrontSourceToTheRightEar) {
  // Replaces the synthetic set written by SetUp, and does so before the bridge exists, because
  // this test needs real differences between the ears.
  ASSERT_TRUE(juce::File(TESSARO_DEFAULT_HRTF_PATH)
                  .copyFileTo(environment.hrtfFolder().getChildFile("default.hrtf")));
  Binaural& bridge = connectedBridge();
  ChangeCounter changes;
  bridge.addChangeListener(&changes);
  bridge.prepareToPlay(48000);
  bridge.placeSpeakers(makeLayout({{0.5f, 1.0f, 0.5f}}));
  bridge.setListenerPosition(roomPoint(0.5f, 0.5f, 0.5f));
  ASSERT_TRUE(bridge.getStatus().ready) << bridge.getStatus().reason;
  const Signal input = noise(1, 16384, 14);

  ASSERT_TRUE(turn(bridge, 0.0));
  // The first 4096 frames are left out because the output lags the input by a chunk, so it begins
  // with sound from before this run.
  const EarCues ahead = cuesOf(runBridge(bridge, input, 1, fixedBlocks(512)), 4096);
  EXPECT_GT(ahead.rightOverLeft, 0.5);
  EXPECT_LT(ahead.rightOverLeft, 2.0);
  EXPECT_LE(std::abs(ahead.lag), 3);

  // A quaternion just off unit length (which the engine would refuse) turns the head as well.
  for (const float norm : {1.0f, 1.0001f}) {
    SCOPED_TRACE(norm);
    // Back to the front before each round: the head still points to 90 degrees after the first
    // one, and the next turn to 90 would be satisfied without its notification.
    ASSERT_TRUE(turn(bridge, 0.0));
    const int before = changes.count;
    ASSERT_TRUE(turn(bridge, 90.0, norm));
    const EarCues turned = cuesOf(runBridge(bridge, input, 1, fixedBlocks(512)), 4096);
    EXPECT_GT(turned.rightOverLeft, 3.0);
    EXPECT_LT(turned.lag, -15) << "the right ear hears it first";
    EXPECT_TRUE(waitFor([&] { return changes.count > before; }, &bridge)) << "a change message";
    float pitch = 0, yaw = 0, roll = 0;
    bridge.getEulerAngle(pitch, yaw, roll);
    EXPECT_NEAR(yaw, 90.0f, 0.01f);
    EXPECT_NEAR(pitch, 0.0f, 0.01f);
    EXPECT_NEAR(roll, 0.0f, 0.01f);
    // The processor writes those angles back through the parameters; the tracker keeps the head.
    bridge.setEulerAngle(pitch, yaw, roll);
    // Zero angles would bring the head back to the front if they were used; the quarter turn
    // checked next shows that they are not while a tracker is connected.
    bridge.setEulerAngle(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(near(bridge.getOrientation(),
                     {0.0f, std::sin(float(pi) / 4), 0.0f, std::cos(float(pi) / 4)}));
  }
  // The counter is a local while the bridge lives until TearDown, so it has to be unregistered
  // before it goes out of scope.
  bridge.removeChangeListener(&changes);
}

TEST_F(BinauralTracker, ResetRecentresTheConnectedTrackerOrElseTheAngles) {
  {
    Binaural& alone = newBridge();
    ChangeCounter changes;
    alone.addChangeListener(&changes);
    alone.setEulerAngle(10.0f, 20.0f, 30.0f);
    alone.reset();
    alone.dispatchPendingMessages();
    // Nothing was dispatched between setEulerAngle and reset, so a single message is delivered for
    // the two calls.
    EXPECT_EQ(changes.count, 1);
    // Starting from 1 shows that the zeros read next were really written by getEulerAngle.
    float pitch = 1, yaw = 1, roll = 1;
    alone.getEulerAngle(pitch, yaw, roll);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_EQ(yaw, 0.0f);
    EXPECT_EQ(roll, 0.0f);
    EXPECT_TRUE(near(alone.getOrientation(), {0, 0, 0, 1}, 1e-7f));
    alone.removeChangeListener(&changes);
  }
  // The first bridge has to go before the tracker appears, since a tracker serves one bridge and
  // this one could take it.
  bridges.clear();
  Binaural& bridge = connectedBridge();
  ASSERT_TRUE(turn(bridge, 40.0));
  EXPECT_EQ(controlWrites(), 0);
  bridge.reset();
  EXPECT_TRUE(waitFor([&] { return controlWrites() == 1; }));
  uint8_t* value = nullptr;
  size_t length = 0;
  const _HXTrackerSrvDesc& service = TRACKER_DESC[HX_TRACKER_SERVICE_TRACKER];
  ASSERT_EQ(hx_ble_sim_peripheral_value(tracker, service.uuid,
                                        service.characteristics[HX_TRACKER_ROW_CONTROL].uuid,
                                        &value, &length),
            1);
  // The command is 13 characters plus its terminating zero. Both strings are built with an
  // explicit length, as otherwise the zero would be dropped from the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value), length), std::string("heading_reset", 14));
  hx_free(value);
  // The head follows the tracker's next orientation, not a reset of its own.
  EXPECT_TRUE(near(bridge.getOrientation(),
                   {0.0f, std::sin(float(pi) / 9), 0.0f, std::cos(float(pi) / 9)}));
}

TEST_F(BinauralTracker, AfterADisconnectTheAnglesTurnTheHeadAgain) {
  Binaural& bridge = connectedBridge();
  ASSERT_TRUE(turn(bridge, 90.0));
  hx_ble_sim_peripheral_drop_link(tracker);
  // The angles are set only after the disconnect has been seen, because angles set while a tracker
  // is connected do not move the head.
  EXPECT_TRUE(waitFor([&] { return !bridge.isHeadsetConnected(); }));
  EXPECT_EQ(bridge.getHeadsetName(), "");
  bridge.setEulerAngle(0.0f, 45.0f, 0.0f);
  EXPECT_TRUE(near(bridge.getOrientation(), hx_quaternion_from_euler(0.0f, 45.0f, 0.0f), 1e-6f));
}

TEST_F(BinauralTracker, ASecondBridgeInTheProcessDoesNotTakeTheFirstOnesTracker) {
  Binaural& first = connectedBridge();
  Binaural& second = newBridge();
  ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  // The pause gives work that starts a little later time to reach the radio, and the second drain
  // completes it before the check that nothing connected.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  EXPECT_TRUE(first.isHeadsetConnected());
  EXPECT_FALSE(second.isHeadsetConnected());
  EXPECT_EQ(second.getHeadsetName(), "");
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 1);
}

TEST_F(BinauralTracker, ARescanReplacesTheTrackerWithOneForTheSameDevice) {
  Binaural& bridge = connectedBridge();
  bridge.scan();
  EXPECT_TRUE(waitFor([&] { return bridge.isHeadsetConnected(); }));
  ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  // A count of 2 would mean that the replaced tracker still held its link beside the new one.
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 1) << "the old tracker let go";
  EXPECT_TRUE(turn(bridge, 30.0)) << "the new tracker's orientation reaches the head";
}

TEST_F(BinauralTracker, DestroyingTheBridgeIsCleanWhileConnectingConnectedOrRescanning) {
  enum class Stage { connecting, connected, rescanning };
  for (const Stage stage : {Stage::connecting, Stage::connected, Stage::rescanning}) {
    SCOPED_TRACE(static_cast<int>(stage));
    // Each round starts from a reset radio, and addTracker then replaces the fixture's tracker
    // pointer with that of the new peripheral.
    hx_ble_sim_reset();
    addTracker();
    // Must precede the bridge's creation: with the answers held back, the connection attempt stays
    // half-way until the bridge is destroyed.
    if (stage == Stage::connecting) hx_ble_sim_hold_responses();
    Binaural& bridge = newBridge();
    if (stage == Stage::connecting) {
      ASSERT_TRUE(waitFor([] { return hx_ble_sim_held_responses() > 0; }));
    } else {
      ASSERT_TRUE(waitFor([&] { return bridge.isHeadsetConnected(); }));
      // There is no wait here on purpose of the stage: the orientation may still be on its way
      // when the bridge is destroyed.
      hx_tracker_sim_notify_orientation(tracker, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (stage == Stage::rescanning) bridge.scan();
    bridges.clear();
    // The held answers are let go only now, so they arrive when the bridge that asked for them no
    // longer exists.
    hx_ble_sim_release_responses();
    ASSERT_EQ(hx_ble_sim_drain(5000), 1);
    EXPECT_EQ(hx_ble_sim_live_objects(), 0u);
  }
}

}  // namespace
}  // namespace binaural_test
