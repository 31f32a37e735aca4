/*
 * Drives the tracker scanner against a simulated Bluetooth radio and checks what it reports
 * through its event callback. The fixture gives each test a new scanner whose events are copied
 * into a mutex-guarded log, and the test thread waits on that log, for at most kTimeout, before it
 * looks at events or scanner state. Tests set up the adapter state or a simulated tracker first,
 * then start the scan. After each test the scanner is destroyed and the simulation drained, so
 * that leftover objects can be counted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "hx_scanner.h"
#include "tracker_test_support.h"

namespace tessaro::tracker::testing {
namespace {

// Copies of what the scanner reported; the records live only during the callback.
class ScanLog {
 public:
  static void Callback(const _HXTrackerEvent* event, _HXScanner* scanner, void* user) {
    static_cast<ScanLog*>(user)->Record(*event, scanner);
  }

  // Stores the event before the hook runs and wakes waiters after it. A waiter that happens to
  // check in between can therefore see the event while on_found_ is still running.
  void Record(const _HXTrackerEvent& event, _HXScanner* scanner) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(event);
    }
    // Called with the mutex released: it is not recursive, so a hook that read the log through
    // Events() would otherwise deadlock.
    if (on_found_ && event.type == HX_TRACKER_EVENT_FOUND) on_found_(event.found.info, scanner);
    changed_.notify_all();
  }

  // Counts events of every type since the log was made. Nothing clears the log, so a later wait
  // must include the earlier events. Gives false on time-out.
  bool WaitForCount(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [&] { return events_.size() >= count; });
  }

  std::vector<_HXTrackerEvent> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  // Runs on the Bluetooth queue inside the scanner's callback; set before the scan starts.
  std::function<void(const HXTrackerInfo&, _HXScanner*)> on_found_;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<_HXTrackerEvent> events_;
};

class Scanner : public ::testing::Test {
 protected:
  void SetUp() override {
    hx_ble_sim_reset();
    scanner_ = hx_scanner_create(nullptr);
    ASSERT_NE(scanner_, nullptr);
    hx_scanner_set_event_callback(scanner_, ScanLog::Callback, &log_);
  }

  // The order matters: destroy the scanner, let the simulation finish its queued work, count what
  // is still alive, and only then reset. log_ is a member, so it outlives the scanner that points
  // to it.
  void TearDown() override {
    hx_scanner_destroy(scanner_);
    EXPECT_EQ(hx_ble_sim_drain(5000), 1);
    EXPECT_EQ(hx_ble_sim_live_objects(), 0u);
    hx_ble_sim_reset();
  }

  _HXScanner* scanner_ = nullptr;
  ScanLog log_;
};

TEST_F(Scanner, ReportsAFoundTrackerWithItsIdentifierAndEveryUnspecifiedByteZero) {
  ASSERT_NE(hx_tracker_sim_add(TrackerIdentifier(7), "Head tracker", 0), nullptr);
  EXPECT_EQ(hx_scanner_event_callback(scanner_), &ScanLog::Callback);
  EXPECT_EQ(hx_scanner_event_callback_args(scanner_), &log_);
  hx_scanner_start(scanner_);
  ASSERT_TRUE(log_.WaitForCount(1));
  EXPECT_TRUE(hx_scanner_is_active(scanner_));
  const _HXTrackerEvent event = log_.Events()[0];
  ASSERT_EQ(event.type, HX_TRACKER_EVENT_FOUND);
  const HXTrackerInfo expected = InfoFor(TrackerIdentifier(7), "Head tracker");
  // Compares the whole record, including the bytes after the name's end, which is stricter than
  // comparing the fields.
  EXPECT_EQ(std::memcmp(&event.found.info, &expected, sizeof expected), 0);
  EXPECT_TRUE(hx_tracker_info_equal(&event.found.info, &expected));
}

TEST_F(Scanner, ATrackerWithoutANameGivesAnEmptyName) {
  ASSERT_NE(hx_tracker_sim_add(TrackerIdentifier(8), nullptr, 0), nullptr);
  hx_scanner_start(scanner_);
  ASSERT_TRUE(log_.WaitForCount(1));
  const _HXTrackerEvent event = log_.Events()[0];
  EXPECT_EQ(event.found.info.name[0], '\0');
  EXPECT_EQ(event.found.info.has_address, 0);
}

// Starting gives one report and three advertisements give three more, so 1 + 3 = 4. Three further
// ones after the stop must leave the count at 4.
TEST_F(Scanner, ReportsTheTrackerAgainForEveryAdvertisementUntilStopped) {
  _HXBleSimPeripheral* tracker = hx_tracker_sim_add(TrackerIdentifier(9), "Head tracker", 0);
  hx_scanner_start(scanner_);
  ASSERT_TRUE(log_.WaitForCount(1));
  hx_ble_sim_peripheral_advertise(tracker, 3);
  ASSERT_TRUE(log_.WaitForCount(4));
  hx_scanner_stop(scanner_);
  EXPECT_FALSE(hx_scanner_is_active(scanner_));
  hx_ble_sim_peripheral_advertise(tracker, 3);
  // Waiting for a count cannot show that nothing came, so the simulation is drained before the log
  // is counted again.
  ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  EXPECT_EQ(log_.Events().size(), 4u);
}

TEST_F(Scanner, WithBluetoothOffFailsWithPoweredOffAndCanStartAgain) {
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_OFF);
  hx_scanner_start(scanner_);
  ASSERT_TRUE(log_.WaitForCount(1));
  const _HXTrackerEvent event = log_.Events()[0];
  EXPECT_EQ(event.type, HX_TRACKER_EVENT_SCAN_FAILED);
  EXPECT_EQ(event.scan_failed.error, HX_TRACKER_ERROR_POWERED_OFF);
  EXPECT_FALSE(hx_scanner_is_active(scanner_));
  EXPECT_EQ(hx_scanner_error(scanner_), HX_TRACKER_ERROR_POWERED_OFF);

  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_ON);
  ASSERT_NE(hx_tracker_sim_add(TrackerIdentifier(10), "Head tracker", 0), nullptr);
  // The same scanner is started again after its failure, without being created anew.
  hx_scanner_start(scanner_);
  ASSERT_TRUE(log_.WaitForCount(2));
  EXPECT_EQ(log_.Events()[1].type, HX_TRACKER_EVENT_FOUND);
}

TEST_F(Scanner, UnauthorisedAndUnsupportedMapToTheirTrackerErrors) {
  const struct {
    int adapter;
    int32_t error;
  } cases[] = {{HX_BLE_SIM_ADAPTER_UNAUTHORIZED, HX_TRACKER_ERROR_UNAUTHORIZED},
               {HX_BLE_SIM_ADAPTER_UNSUPPORTED, HX_TRACKER_ERROR_UNSUPPORTED}};
  // The log keeps the first case's failure, so the second case waits for two events and reads the
  // newest one.
  size_t seen = 0;
  for (const auto& c : cases) {
    hx_ble_sim_set_adapter_state(c.adapter);
    hx_scanner_start(scanner_);
    ASSERT_TRUE(log_.WaitForCount(++seen));
    const _HXTrackerEvent event = log_.Events().back();
    EXPECT_EQ(event.type, HX_TRACKER_EVENT_SCAN_FAILED);
    EXPECT_EQ(event.scan_failed.error, c.error) << c.adapter;
  }
}

TEST_F(Scanner, ARunningScanEndsNotReadyWhenTheAdapterResets) {
  ASSERT_NE(hx_tracker_sim_add(TrackerIdentifier(12), "Head tracker", 0), nullptr);
  hx_scanner_start(scanner_);
  // Waiting for a report first makes sure the scan is running when the adapter resets, so the
  // failure ends a live scan and not a start.
  ASSERT_TRUE(log_.WaitForCount(1));
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_RESETTING);
  ASSERT_TRUE(log_.WaitForCount(2));
  const _HXTrackerEvent event = log_.Events()[1];
  EXPECT_EQ(event.type, HX_TRACKER_EVENT_SCAN_FAILED);
  EXPECT_EQ(event.scan_failed.error, HX_TRACKER_ERROR_NOT_READY);
  EXPECT_FALSE(hx_scanner_is_active(scanner_));
}

// The renderer bridge's pattern: inside the found event, create and connect a tracker and stop
// the scan; every further report of the same tracker must be harmless.
TEST_F(Scanner, CallbackMayStopTheScanAndCreateAndConnectATracker) {
  _HXBleSimPeripheral* peripheral = hx_tracker_sim_add(TrackerIdentifier(11), "Head tracker", 0);
  EventLog tracker_log;
  std::mutex trackers_mutex;
  std::vector<_HXTracker*> trackers;
  // Counts the found events for which no tracker could be created; atomic because the hook and the
  // test thread both use it.
  std::atomic<int> refused{0};
  log_.on_found_ = [&](const HXTrackerInfo& info, _HXScanner* scanner) {
    _HXTracker* tracker = hx_tracker_create(&info, nullptr);
    if (tracker == nullptr) {
      ++refused;
      return;
    }
    hx_tracker_set_event_callback(tracker, EventLog::Callback, &tracker_log);
    hx_tracker_connect(tracker);
    hx_scanner_stop(scanner);
    std::lock_guard<std::mutex> lock(trackers_mutex);
    trackers.push_back(tracker);
  };
  hx_scanner_start(scanner_);
  ASSERT_TRUE(tracker_log.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
  EXPECT_FALSE(hx_scanner_is_active(scanner_));

  // A scan started again reports the same tracker, which is already held.
  hx_scanner_start(scanner_);
  hx_ble_sim_peripheral_advertise(peripheral, 2);
  ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  // At least one refusal is asked for, as the restart and the two advertisements can each bring a
  // report. One held tracker and one connection show that the repeats had no effect.
  EXPECT_GE(refused.load(), 1);
  {
    std::lock_guard<std::mutex> lock(trackers_mutex);
    EXPECT_EQ(trackers.size(), 1u);
  }
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(peripheral), 1);
  // The hook refers to locals of this test but stays stored in log_, so the scan is stopped before
  // they go out of scope. The trackers are destroyed here because TearDown expects no live
  // objects.
  hx_scanner_stop(scanner_);
  for (_HXTracker* tracker : trackers) hx_tracker_destroy(tracker);
}

TEST(ScannerHandles, NullDoesNothing) {
  hx_scanner_destroy(nullptr);
  hx_scanner_start(nullptr);
  EXPECT_FALSE(hx_scanner_is_active(nullptr));
}

}  // namespace
}  // namespace tessaro::tracker::testing
