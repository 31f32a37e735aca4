// The scanner's state machine through the fake bridge.
#include <gtest/gtest.h>

#include "event_recorder.h"
#include "fake_bridge.h"

namespace tessaro::ble::testing {
namespace {

// These tests drive one scanner against the fake bridge and check which calls get through in which
// state. The test plays the radio by posting results and failures itself, then compares the
// bridge's counters, the recorded events and the scanner's state. The bridge is reset before the
// scanner is created, and TearDown destroys whatever scanner_ still points to.
class ScannerObject : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeBridge::Get().Reset();
    scanner_ = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events_);
  }
  void TearDown() override { hx_ble_scanner_destroy(scanner_); }

  FakeBridge& bridge_ = FakeBridge::Get();
  EventRecorder events_;
  _HXBleScanner* scanner_ = nullptr;
};

TEST_F(ScannerObject, operations_in_the_wrong_state_do_nothing) {
  hx_ble_scanner_stop(scanner_);
  EXPECT_EQ(bridge_.stops, 0);
  hx_ble_scanner_start(scanner_);
  hx_ble_scanner_start(scanner_);
  EXPECT_EQ(bridge_.starts, 1);
  EXPECT_EQ(hx_ble_scanner_state(scanner_), HX_BLE_STATE_SCANNING);
  EXPECT_EQ(events_.size(), 0u);
}

TEST_F(ScannerObject, results_are_reported_only_while_scanning) {
  _HXBleDeviceInfo info{};
  hx_strcpy(info.name, "Tracker", sizeof info.name);
  // The field is unsigned, so -40 is stored as 65496; casting back to int16_t below restores the
  // sign.
  info.rssi = static_cast<uint16_t>(-40);
  hx_ble_scanner_scan_result(scanner_, &info);
  EXPECT_EQ(events_.size(), 0u);

  hx_ble_scanner_start(scanner_);
  hx_ble_scanner_scan_result(scanner_, &info);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_STREQ(events_.last().info.name, "Tracker");
  EXPECT_EQ(static_cast<int16_t>(events_.last().info.rssi), -40);

  bridge_.stop_result = 3;
  hx_ble_scanner_stop(scanner_);
  EXPECT_EQ(hx_ble_scanner_error(scanner_), 3) << "stop stores the bridge's result";
  hx_ble_scanner_scan_result(scanner_, &info);
  // After the stop the scanner is no longer scanning, so neither of these two calls may add to the
  // single event recorded earlier.
  hx_ble_scanner_scan_failed(scanner_, 3);
  EXPECT_EQ(events_.size(), 1u) << "a late result or failure after stop is dropped";
}

TEST_F(ScannerObject, a_posted_failure_ends_the_scan_and_a_new_start_is_allowed) {
  hx_ble_scanner_start(scanner_);
  hx_ble_scanner_scan_failed(scanner_, 6);
  EXPECT_EQ(hx_ble_scanner_state(scanner_), HX_BLE_STATE_IDLE);
  EXPECT_EQ(hx_ble_scanner_error(scanner_), 6);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_.last().type, HX_BLE_EVENT_SCAN_FAILED);
  EXPECT_EQ(events_.last().error, 6);
  hx_ble_scanner_start(scanner_);
  EXPECT_EQ(bridge_.starts, 2);
}

TEST_F(ScannerObject, destroying_a_running_scanner_stops_it) {
  hx_ble_scanner_start(scanner_);
  hx_ble_scanner_destroy(scanner_);
  // TearDown destroys scanner_ again, so it has to be cleared. The null call below checks that
  // this is harmless.
  scanner_ = nullptr;
  EXPECT_EQ(bridge_.stops, 1);
  hx_ble_scanner_destroy(nullptr);
}

TEST_F(ScannerObject, destroy_releases_the_mutex_before_the_bridge_waits_for_a_posted_call) {
  hx_ble_scanner_start(scanner_);
  // Makes a posted call arrive during destroy. If destroy held the mutex while the bridge waited
  // for that call, and the call needed the mutex, neither could finish.
  bridge_.race_posted_call_at_destroy = true;
  hx_ble_scanner_destroy(scanner_);
  scanner_ = nullptr;
  EXPECT_FALSE(bridge_.destroy_deadlocked);
}

}  // namespace
}  // namespace tessaro::ble::testing
