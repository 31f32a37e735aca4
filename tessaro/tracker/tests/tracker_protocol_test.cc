/*
 * Drives a tracker against a simulated peripheral and checks the events, stored values and link
 * count that follow from connecting, notifying, commanding, failing and destroying. The usual path
 * is AddTracker, CreateTracker and hx_tracker_connect, with faults injected before or between
 * these steps; ConnectFully covers that path where a test starts from a finished connection.
 * Events arrive in log_ asynchronously, so a test first waits for the one it expects, then calls
 * Settle before asserting that nothing else came. Hooks on log_ let a test act at an exact point
 * in the sequence.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hx_error.h"
#include "hx_memory.h"
#include "hx_tracker_desc.h"
#include "tracker_internal.h"
#include "tracker_test_support.h"

namespace tessaro::tracker::testing {
namespace {

using Connection = SimulatedTrackerTest;

// Both state and error must match, so a disconnection with a different error is not counted. Tests
// that must rule that out also check the total number of state events.
size_t CountStates(EventLog& log, int32_t state, int32_t error) {
  size_t count = 0;
  for (const Seen& seen : log.Events()) count += IsState(seen, state, error) ? 1 : 0;
  return count;
}

// This and RowUuid return references into the constant table, so callers may keep them.
const _HXBleUUID& ServiceUuid(int service) { return TRACKER_DESC[service].uuid; }

const _HXBleUUID& RowUuid(int service, int row) {
  return TRACKER_DESC[service].characteristics[row].uuid;
}

// A full connection gives seven events: five values between two state changes. Calibration is
// missing from the list because it is not reported while connecting; it arrives only by
// notification. The control row has no event at all.
TEST_F(Connection, RaisesConnectingThenEachValueInTableOrderThenConnected) {
  ConnectFully();
  const std::vector<int32_t> expected = {
      HX_TRACKER_EVENT_STATE_CHANGED, HX_TRACKER_EVENT_MANUFACTURER, HX_TRACKER_EVENT_FIRMWARE,
      HX_TRACKER_EVENT_BATTERY_LEVEL, HX_TRACKER_EVENT_ADDRESS,      HX_TRACKER_EVENT_ORIENTATION,
      HX_TRACKER_EVENT_STATE_CHANGED};
  EXPECT_EQ(log_.Types(), expected);
  const std::vector<Seen> events = log_.Events();
  EXPECT_TRUE(IsState(events.front(), HX_TRACKER_STATE_CONNECTING, 0));
  EXPECT_EQ(events[1].text, HX_TRACKER_SIM_MANUFACTURER);
  EXPECT_EQ(events[2].text, HX_TRACKER_SIM_FIRMWARE);
  EXPECT_EQ(events[3].byte, HX_TRACKER_SIM_BATTERY);
  const _HXBleUUID id = TrackerIdentifier(1);
  // The simulated address is the first six bytes of data4 in the tracker's identifier, so it
  // differs from tracker to tracker only if those bytes do.
  EXPECT_EQ(events[4].address, std::vector<uint8_t>(id.data4, id.data4 + 6));
  EXPECT_FLOAT_EQ(events[5].quaternion[3], 1.0f);
  EXPECT_EQ(hx_tracker_state(tracker_), HX_TRACKER_STATE_CONNECTED);
  EXPECT_EQ(hx_tracker_error(tracker_), HX_TRACKER_ERROR_NONE);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 1);
}

TEST_F(Connection, GettersCopyTheValuesReadAtConnection) {
  // Filled with nines so that the zeros expected below prove that the call with a null tracker
  // cleared all six bytes and did not just leave the buffer alone.
  uint8_t address[6] = {9, 9, 9, 9, 9, 9};
  hx_tracker_address(nullptr, address);
  EXPECT_EQ(std::vector<uint8_t>(address, address + 6), std::vector<uint8_t>(6, 0));
  ConnectFully();

  char* manufacturer = hx_tracker_manufacturer(tracker_);
  char* firmware = hx_tracker_firmware(tracker_);
  ASSERT_NE(manufacturer, nullptr);
  ASSERT_NE(firmware, nullptr);
  EXPECT_STREQ(manufacturer, HX_TRACKER_SIM_MANUFACTURER);
  EXPECT_STREQ(firmware, HX_TRACKER_SIM_FIRMWARE);
  // The string getters hand over copies that the caller must release with hx_free; the address and
  // orientation getters fill the caller's buffer instead.
  hx_free(manufacturer);
  hx_free(firmware);
  hx_tracker_address(tracker_, address);
  const _HXBleUUID id = TrackerIdentifier(1);
  EXPECT_EQ(std::memcmp(address, id.data4, 6), 0);
  EXPECT_EQ(hx_tracker_battery_level(tracker_), HX_TRACKER_SIM_BATTERY);
  float q[4];
  hx_tracker_orientation(tracker_, q);
  EXPECT_FLOAT_EQ(q[0], 0);
  EXPECT_FLOAT_EQ(q[3], 1);
  EXPECT_EQ(hx_tracker_is_calibrated(tracker_), 0);
  const HXTrackerInfo info = hx_tracker_info(tracker_);
  EXPECT_STREQ(info.name, "Head tracker");
}

TEST_F(Connection, NotificationsGiveBatteryOrientationAndCalibrationEvents) {
  ConnectFully();
  // Drops the seven connection events, which include a battery and an orientation event, so that
  // the exact list below holds only what the notifications caused.
  log_.Clear();
  ASSERT_EQ(hx_tracker_sim_notify_battery(peripheral_, 57), 1);
  ASSERT_EQ(hx_tracker_sim_notify_orientation(peripheral_, 0.5f, -0.5f, 0.5f, -0.5f), 1);
  ASSERT_EQ(hx_tracker_sim_notify_calibrated(peripheral_, 1), 1);
  // Calibration is sent last and events keep the sending order, so once it is in the log the other
  // two are there as well.
  ASSERT_TRUE(log_.WaitForType(HX_TRACKER_EVENT_CALIBRATED));
  const std::vector<int32_t> expected = {HX_TRACKER_EVENT_BATTERY_LEVEL,
                                         HX_TRACKER_EVENT_ORIENTATION, HX_TRACKER_EVENT_CALIBRATED};
  EXPECT_EQ(log_.Types(), expected);
  const std::vector<Seen> events = log_.Events();
  EXPECT_EQ(events[0].byte, 57);
  EXPECT_FLOAT_EQ(events[1].quaternion[0], 0.5f);
  EXPECT_FLOAT_EQ(events[1].quaternion[1], -0.5f);
  EXPECT_FLOAT_EQ(events[1].quaternion[2], 0.5f);
  EXPECT_FLOAT_EQ(events[1].quaternion[3], -0.5f);
  EXPECT_EQ(events[2].byte, 1);
  EXPECT_EQ(hx_tracker_battery_level(tracker_), 57);
  EXPECT_EQ(hx_tracker_is_calibrated(tracker_), 1);
}

TEST_F(Connection, ANotificationCarryingAnErrorRaisesNoEventAndKeepsTheValue) {
  ConnectFully();
  // Stores an orientation with 1 at index 1, unlike the one read at connection, which has its 1 at
  // index 3. The check at the end can then tell a kept value from one that was reset.
  ASSERT_EQ(hx_tracker_sim_notify_orientation(peripheral_, 0, 1, 0, 0), 1);
  ASSERT_TRUE(log_.WaitFor([](const Seen& s) {
    return s.type == HX_TRACKER_EVENT_ORIENTATION && s.quaternion[1] == 1.0f;
  }));
  log_.Clear();
  ASSERT_EQ(hx_ble_sim_peripheral_notify_error(
                peripheral_, ServiceUuid(HX_TRACKER_SERVICE_TRACKER),
                RowUuid(HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_ORIENTATION)),
            1);
  // An empty payload has no battery byte to decode. Like the error above it must raise no event
  // and leave the stored level as it was.
  const uint8_t short_battery[] = {};
  hx_ble_sim_peripheral_notify(peripheral_, ServiceUuid(HX_TRACKER_SERVICE_BATTERY),
                               RowUuid(HX_TRACKER_SERVICE_BATTERY, HX_TRACKER_ROW_BATTERY_LEVEL),
                               short_battery, 0);
  Settle();
  EXPECT_TRUE(log_.Events().empty());
  float q[4];
  hx_tracker_orientation(tracker_, q);
  EXPECT_FLOAT_EQ(q[1], 1.0f);
  EXPECT_EQ(hx_tracker_battery_level(tracker_), HX_TRACKER_SIM_BATTERY);
}

TEST_F(Connection, CentreAndCalibrateWriteFourteenBytesEachAndRaiseNoEvent) {
  ConnectFully();
  log_.Clear();
  const _HXBleUUID& service = ServiceUuid(HX_TRACKER_SERVICE_TRACKER);
  const _HXBleUUID& control = RowUuid(HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_CONTROL);
  const struct {
    void (*send)(_HXTracker*);
    const char* text;
  } commands[] = {{hx_tracker_center, "heading_reset"}, {hx_tracker_calibrate, "compass_reset"}};
  int writes = 0;
  for (const auto& command : commands) {
    command.send(tracker_);
    ++writes;
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    // The send call returns before the write has reached the peripheral, so the count is polled.
    // The deadline turns a lost write into a failed assertion instead of an endless loop.
    while (hx_ble_sim_peripheral_write_count(peripheral_, service, control) < writes &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(hx_ble_sim_peripheral_write_count(peripheral_, service, control), writes);
    uint8_t* value = nullptr;
    size_t length = 0;
    ASSERT_EQ(hx_ble_sim_peripheral_value(peripheral_, service, control, &value, &length), 1);
    // Each text has 13 characters and the write includes its terminating zero, hence 14. Giving
    // the length explicitly keeps that zero in the expected string; building it from the pointer
    // alone would stop at 13.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(value), length), std::string(command.text, 14));
    hx_free(value);
  }
  Settle();
  EXPECT_TRUE(log_.Events().empty());
}

// A command sent before any connection is dropped, not queued, and a null tracker is accepted as
// well. Neither reports the drop through an event.
TEST_F(Connection, CentreWithoutAConnectionWritesNothing) {
  AddTracker();
  CreateTracker();
  hx_tracker_center(tracker_);
  hx_tracker_center(nullptr);
  Settle();
  EXPECT_EQ(hx_ble_sim_peripheral_write_count(
                peripheral_, ServiceUuid(HX_TRACKER_SERVICE_TRACKER),
                RowUuid(HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_CONTROL)),
            0);
  EXPECT_TRUE(log_.Events().empty());
}

TEST_F(Connection, WithBluetoothOffFailsWithConnectionErrorAndNeverConnects) {
  AddTracker();
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_OFF);
  CreateTracker();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION));
  Settle();
  const std::vector<Seen> events = log_.Events();
  // Connecting is announced even though the adapter is off, so the failure is the second event and
  // not the first.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(IsState(events[0], HX_TRACKER_STATE_CONNECTING, 0));
  EXPECT_EQ(hx_tracker_state(tracker_), HX_TRACKER_STATE_DISCONNECTED);
  EXPECT_EQ(hx_tracker_error(tracker_), HX_TRACKER_ERROR_CONNECTION);
}

// The one failed read ends the whole sequence: no firmware, battery, address or orientation event
// follows, and the error is OPERATION because the link itself was still up. The tracker must then
// close that link, which the connection count of 0 confirms.
TEST_F(Connection, AReadErrorMidSequenceFailsOnceAndSkipsTheRest) {
  AddTracker();
  CreateTracker();
  // The firmware read is requested only after the manufacturer value has been delivered.
  log_.SetHook([this](const Seen& seen, _HXTracker*) {
    if (seen.type == HX_TRACKER_EVENT_MANUFACTURER) {
      hx_ble_sim_peripheral_fail_next(peripheral_, HX_BLE_SIM_OP_READ);
    }
  });
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_OPERATION));
  Settle();
  const std::vector<int32_t> expected = {HX_TRACKER_EVENT_STATE_CHANGED,
                                         HX_TRACKER_EVENT_MANUFACTURER,
                                         HX_TRACKER_EVENT_STATE_CHANGED};
  EXPECT_EQ(log_.Types(), expected);
  EXPECT_EQ(hx_tracker_error(tracker_), HX_TRACKER_ERROR_OPERATION);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 0) << "cleaned up";
}

TEST_F(Connection, LinkLossWhileConnectedGivesExactlyOneDisconnectEvent) {
  ConnectFully();
  log_.Clear();
  hx_ble_sim_peripheral_drop_link(peripheral_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION));
  // Dropping a link that is already gone must not be reported again; Settle gives a duplicate
  // event time to show up before the count.
  hx_ble_sim_peripheral_drop_link(peripheral_);
  Settle();
  EXPECT_EQ(log_.Events().size(), 1u);
  EXPECT_EQ(hx_tracker_state(tracker_), HX_TRACKER_STATE_DISCONNECTED);
}

// A lost link reaches the device as an invalidation and then, in a separate posted call, as
// its disconnection; the worker may meet the invalidated entries in between. Invalidating by
// hand, with the link still up, holds that moment still.
TEST_F(Connection, EntriesInvalidatedByALostLinkFailAsALostConnection) {
  ConnectFully();
  log_.Clear();
  hx_ble_device_invalidated(tracker_->device);
  // Sending a command makes the worker use the invalidated entries. The failure must be reported
  // as CONNECTION and not as OPERATION, and since the link is in fact still up here, the tracker
  // has to close it.
  hx_tracker_center(tracker_);
  ASSERT_TRUE(log_.WaitForType(HX_TRACKER_EVENT_STATE_CHANGED));
  Settle();
  ASSERT_EQ(log_.Events().size(), 1u);
  EXPECT_TRUE(
      IsState(log_.Events()[0], HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION));
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 0) << "cleaned up";
}

class LinkLossMidSequence : public SimulatedTrackerTest,
                            public ::testing::WithParamInterface<int> {};

// The parameter is the number of operations after which the link drops, and it has to be set
// before connecting. Exactly two state events may appear, connecting and disconnected, which also
// rules out a DISCONNECTING step or a second disconnection carrying another error.
TEST_P(LinkLossMidSequence, GivesExactlyOneDisconnectEventAndNoConnected) {
  AddTracker();
  hx_ble_sim_peripheral_drop_link_after(peripheral_, GetParam());
  CreateTracker();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION));
  Settle();
  EXPECT_EQ(CountStates(log_, HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION), 1u);
  EXPECT_EQ(CountStates(log_, HX_TRACKER_STATE_CONNECTED, 0), 0u);
  EXPECT_EQ(log_.OfType(HX_TRACKER_EVENT_STATE_CHANGED).size(), 2u);
}

// After the connection, after discovery, inside the reads and near the end of the subscriptions.
INSTANTIATE_TEST_SUITE_P(AfterOperations, LinkLossMidSequence, ::testing::Values(1, 2, 5, 9, 16));

// A requested disconnection passes through DISCONNECTING and ends with error 0, unlike a lost
// link. The second connection must give all seven events again, so values are read anew and not
// taken from the first run.
TEST_F(Connection, DisconnectThenReconnectRunsTheWholeSequenceAgain) {
  ConnectFully();
  hx_tracker_disconnect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, 0));
  EXPECT_EQ(CountStates(log_, HX_TRACKER_STATE_DISCONNECTING, 0), 1u);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 0);
  log_.Clear();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
  EXPECT_EQ(log_.Types().size(), 7u);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 1);
  // Receiving this notification shows that the subscriptions were set up again too, not only the
  // reads.
  ASSERT_EQ(hx_tracker_sim_notify_battery(peripheral_, 12), 1);
  ASSERT_TRUE(log_.WaitFor(
      [](const Seen& s) { return s.type == HX_TRACKER_EVENT_BATTERY_LEVEL && s.byte == 12; }));
}

TEST_F(Connection, ReconnectsAfterAFailure) {
  AddTracker();
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_OFF);
  CreateTracker();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION));
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_ON);
  log_.Clear();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
  // The error of the failed attempt must not outlive a successful one.
  EXPECT_EQ(hx_tracker_error(tracker_), HX_TRACKER_ERROR_NONE);
}

// A resetting adapter is treated as a passing condition, unlike one that is powered off: the
// attempt stays in CONNECTING with no further event until power returns, then carries on without a
// second connect call.
TEST_F(Connection, AConnectMadeWhileTheAdapterResetsWaitsForItAndThenConnects) {
  AddTracker();
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_RESETTING);
  CreateTracker();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTING, 0));
  Settle();
  EXPECT_EQ(log_.Events().size(), 1u);
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_ON);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
}

// The hook calls connect from inside the event callback. By then the tracker must already count as
// disconnected, or the call would be refused like any connect made during an attempt. The injected
// failure hits one discovery only, so the second attempt succeeds, and a count of 1 shows that the
// first link was not left open.
TEST_F(Connection, ConnectFromTheFailureEventRunsAgainOnFreshObjects) {
  AddTracker();
  CreateTracker();
  hx_ble_sim_peripheral_fail_next(peripheral_, HX_BLE_SIM_OP_DISCOVER_SERVICES);
  log_.SetHook([](const Seen& seen, _HXTracker* tracker) {
    if (IsState(seen, HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_OPERATION)) {
      hx_tracker_connect(tracker);
    }
  });
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 1);
}

// One refused call comes during the attempt and another after it has finished. Both are ignored
// without an event, and neither disturbs the existing link.
TEST_F(Connection, ASecondConnectWhileConnectingIsRefused) {
  AddTracker();
  CreateTracker();
  hx_tracker_connect(tracker_);
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
  hx_tracker_connect(tracker_);
  Settle();
  EXPECT_EQ(CountStates(log_, HX_TRACKER_STATE_CONNECTING, 0), 1u);
  EXPECT_EQ(CountStates(log_, HX_TRACKER_STATE_CONNECTED, 0), 1u);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 1);
}

TEST_F(Connection, DisconnectWithoutAConnectionDoesNothing) {
  AddTracker();
  CreateTracker();
  hx_tracker_disconnect(tracker_);
  Settle();
  EXPECT_TRUE(log_.Events().empty());
}

TEST_F(Connection, DestroyWhileAReadIsHeldReturnsPromptly) {
  AddTracker();
  CreateTracker();
  log_.SetHook([](const Seen& seen, _HXTracker*) {
    if (seen.type == HX_TRACKER_EVENT_MANUFACTURER) hx_ble_sim_hold_responses();
  });
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForType(HX_TRACKER_EVENT_MANUFACTURER));
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  // Destroying before the simulator really holds a response would test a different moment, so the
  // loop waits until the firmware read is pending.
  while (hx_ble_sim_held_responses() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GT(hx_ble_sim_held_responses(), 0u) << "the firmware read is held";
  const auto start = std::chrono::steady_clock::now();
  hx_tracker_destroy(tracker_);
  tracker_ = nullptr;
  // The held answer cannot arrive before the release below, so destroy has to abandon the read;
  // waiting for it would exceed this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Released only now, the late answer meets a tracker that no longer exists and must have no
  // effect.
  hx_ble_sim_release_responses();
  EXPECT_EQ(CountStates(log_, HX_TRACKER_STATE_CONNECTED, 0), 0u);
}

TEST_F(Connection, DestroyWhileTheConnectIsHeldReturnsPromptly) {
  AddTracker();
  // Holding starts before the connect call, so the connection itself stays unanswered and
  // CONNECTING is the only event that can have been logged.
  hx_ble_sim_hold_responses();
  CreateTracker();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTING, 0));
  const auto start = std::chrono::steady_clock::now();
  hx_tracker_destroy(tracker_);
  tracker_ = nullptr;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  hx_ble_sim_release_responses();
  EXPECT_EQ(log_.Events().size(), 1u) << "no event after destroy began";
}

// Notifications keep coming from another thread before, during and after the destroy call. Events
// are allowed until it returns, so the count is taken right after it and must not grow from then
// on.
TEST_F(Connection, DestroyWhileNotificationsStreamInStopsTheirEvents) {
  ConnectFully();
  std::atomic<bool> streaming{true};
  std::thread notifier([&] {
    for (int i = 0; streaming; ++i) {
      hx_tracker_sim_notify_orientation(peripheral_, 0, 0, 0, (i % 2) ? 1.0f : -1.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  // Makes sure the stream is flowing before the tracker goes away. The orientation read at
  // connection counts as one of the ten.
  ASSERT_TRUE(log_.WaitForCountOf(HX_TRACKER_EVENT_ORIENTATION, 10));
  hx_tracker_destroy(tracker_);
  tracker_ = nullptr;
  const size_t after_destroy = log_.Events().size();
  // With a pause of 200 microseconds between sends, 20 milliseconds leave room for up to about 100
  // more notifications that must go unseen.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  streaming = false;
  // The thread uses the local flag and the peripheral by reference, so it has to end before the
  // test returns.
  notifier.join();
  EXPECT_EQ(log_.Events().size(), after_destroy) << "no event once destroy has returned";
}

class IncompleteProfile : public SimulatedTrackerTest,
                          public ::testing::WithParamInterface<unsigned> {};

// A missing part must end the attempt with an error, since an answer for it would never come. The
// two state events are connecting and disconnected, and the link that was opened must be closed
// again.
TEST_P(IncompleteProfile, FailsTheSequenceWithAnOperationErrorInsteadOfWaiting) {
  AddTracker(GetParam());
  CreateTracker();
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_OPERATION));
  Settle();
  EXPECT_EQ(CountStates(log_, HX_TRACKER_STATE_CONNECTED, 0), 0u);
  EXPECT_EQ(log_.OfType(HX_TRACKER_EVENT_STATE_CHANGED).size(), 2u);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral_), 0);
}

// The cases take away a whole service, a single characteristic and a descriptor, so each level of
// the lookup is tried.
INSTANTIATE_TEST_SUITE_P(Missing, IncompleteProfile,
                         ::testing::Values(HX_TRACKER_SIM_WITHOUT_BATTERY_SERVICE,
                                           HX_TRACKER_SIM_WITHOUT_CALIBRATION,
                                           HX_TRACKER_SIM_WITHOUT_ORIENTATION_DESCRIPTOR));

TEST_F(Connection, OnlyOneTrackerAtATimeHoldsAnIdentity) {
  ConnectFully();
  const HXTrackerInfo info = InfoFor(TrackerIdentifier(1), "Head tracker");
  EXPECT_EQ(hx_tracker_create(&info, nullptr), nullptr);
  EXPECT_EQ(hx_get_error(), HX_TRACKER_ERROR_CONNECTION);
  hx_tracker_disconnect(tracker_);
  // Disconnecting is asynchronous, and the identity is released only when it has ended. It belongs
  // to the connection and not to the handle: tracker_ still exists when the second create
  // succeeds.
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, 0));
  _HXTracker* second = hx_tracker_create(&info, nullptr);
  EXPECT_NE(second, nullptr) << "the identity is free again once the connection has ended";
  hx_tracker_destroy(second);
}

// Needs no simulator, as each call must return early on null. The getters answer with neutral
// values: disconnected, no string and a level of 0.
TEST(TrackerHandles, NullIsANotConnectedTrackerAndDestroyingItDoesNothing) {
  hx_tracker_destroy(nullptr);
  hx_tracker_connect(nullptr);
  hx_tracker_disconnect(nullptr);
  hx_tracker_set_event_callback(nullptr, nullptr, nullptr);
  EXPECT_EQ(hx_tracker_state(nullptr), HX_TRACKER_STATE_DISCONNECTED);
  EXPECT_EQ(hx_tracker_manufacturer(nullptr), nullptr);
  EXPECT_EQ(hx_tracker_battery_level(nullptr), 0);
}

}  // namespace
}  // namespace tessaro::tracker::testing
