// The scanner over the bridge and the simulated radio.
#include <cstring>

#include "sim_fixture.h"

namespace tessaro::ble::testing {
namespace {

using RadioScan = SimTest;

// These tests run the scanner through the bridge against the simulated radio. They cover a scan
// that is parked until the adapter reports its state, the filter on the tracker service, and the
// ways an adapter can end a scan. Peripherals are set up first, then a scanner with its own
// recorder is started, and events are awaited with WaitFor or ruled out by draining the simulator.
// Each scanner is destroyed before its recorder goes out of scope, because it reports into that
// recorder.
TEST_F(RadioScan, parked_first_scan_starts_by_itself_and_reports_every_advertisement) {
  _HXBleSimPeripheral* tracker = AddTracker();
  _HXBleSimPeripheral* other = hx_ble_sim_peripheral_add(UuidFromText("180A"), "Other", -70);
  hx_ble_sim_peripheral_add_service(other, kBatteryService, 1);
  hx_ble_sim_peripheral_set_advertising(other, 1);

  EventRecorder events;
  _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events);
  hx_ble_scanner_start(scanner);
  EXPECT_EQ(hx_ble_scanner_state(scanner), HX_BLE_STATE_SCANNING);
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(events.size(), 0u);

  hx_ble_sim_peripheral_advertise(tracker, 3);
  hx_ble_sim_peripheral_advertise(other, 2);
  ASSERT_TRUE(events.WaitFor(3));
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  const auto recorded = events.events();
  ASSERT_EQ(recorded.size(), 3u) << "the peripheral without the tracker service is filtered out";
  for (const RecordedEvent& event : recorded) {
    EXPECT_EQ(event.type, HX_BLE_EVENT_SCAN_RESULT);
    EXPECT_STREQ(event.info.name, "Head tracker");
    EXPECT_EQ(static_cast<int16_t>(event.info.rssi), -52);
    EXPECT_TRUE(hx_ble_address_is_null(&event.info.address));
    EXPECT_TRUE(SameUuid(event.info.identifier, kTrackerId));
  }
  hx_ble_scanner_destroy(scanner);
}

TEST_F(RadioScan, stop_while_parked_cancels_the_scan) {
  _HXBleSimPeripheral* tracker = AddTracker();
  hx_ble_sim_peripheral_set_advertising(tracker, 1);
  EventRecorder events;
  _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events);
  hx_ble_scanner_start(scanner);
  hx_ble_scanner_stop(scanner);
  // The manager's first state report may still win the race to a preempted test thread, start
  // the scan and report the advertising tracker before the stop: nothing may come after it.
  const size_t before_stop = events.size();
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  // Two further advertisements would be reported if the scan were still running, so they test the
  // stop itself and not just a quiet radio.
  hx_ble_sim_peripheral_advertise(tracker, 2);
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(events.size(), before_stop);
  EXPECT_EQ(hx_ble_scanner_state(scanner), HX_BLE_STATE_IDLE);
  hx_ble_scanner_destroy(scanner);
}

TEST_F(RadioScan, an_advertising_tracker_is_found_when_the_scan_starts) {
  _HXBleSimPeripheral* tracker = AddTracker(kTrackerId, nullptr);
  hx_ble_sim_peripheral_set_advertising(tracker, 1);
  EventRecorder events;
  _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events);
  hx_ble_scanner_start(scanner);
  // No advertisement is sent by hand here: a peripheral that is already advertising is reported as
  // soon as the scan starts.
  ASSERT_TRUE(events.WaitFor(1));
  EXPECT_EQ(events.last().type, HX_BLE_EVENT_SCAN_RESULT);
  EXPECT_STREQ(events.last().info.name, "") << "no advertised name leaves the name empty";
  hx_ble_scanner_destroy(scanner);
}

// Pairs an adapter state with the error the scan must report for it, both at the start and in the
// middle of a scan.
struct AdapterCase {
  int adapter_state;
  int32_t error;
};

class RadioScanAdapter : public SimTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(RadioScanAdapter, an_unusable_adapter_fails_the_scan_with_its_code) {
  // Set before the scanner is created, so the scan never gets a usable adapter.
  hx_ble_sim_set_adapter_state(GetParam().adapter_state);
  EventRecorder events;
  _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events);
  hx_ble_scanner_start(scanner);
  ASSERT_TRUE(events.WaitFor(1));
  EXPECT_EQ(events.last().type, HX_BLE_EVENT_SCAN_FAILED);
  EXPECT_EQ(events.last().error, GetParam().error);
  EXPECT_EQ(hx_ble_scanner_state(scanner), HX_BLE_STATE_IDLE);
  // The error stays readable on the scanner after the event, while its state is already back to
  // idle.
  EXPECT_EQ(hx_ble_scanner_error(scanner), GetParam().error);
  hx_ble_scanner_destroy(scanner);
}

TEST_P(RadioScanAdapter, an_adapter_leaving_powered_on_ends_a_running_scan) {
  // The tracker is added but not set advertising, so the first event awaited below is the failure
  // and not a scan result.
  AddTracker();
  EventRecorder events;
  _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events);
  hx_ble_scanner_start(scanner);
  // Lets the scan really start before the adapter changes; otherwise this would repeat the case of
  // an adapter unusable from the beginning.
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  hx_ble_sim_set_adapter_state(GetParam().adapter_state);
  ASSERT_TRUE(events.WaitFor(1));
  EXPECT_EQ(events.last().type, HX_BLE_EVENT_SCAN_FAILED);
  EXPECT_EQ(events.last().error, GetParam().error);
  hx_ble_scanner_destroy(scanner);
}

// Each state has its own code. Resetting fails a scan with 6, whereas a device connect made during
// a reset is parked until the adapter is back on.
INSTANTIATE_TEST_SUITE_P(States, RadioScanAdapter,
                         ::testing::Values(AdapterCase{HX_BLE_SIM_ADAPTER_POWERED_OFF, 3},
                                           AdapterCase{HX_BLE_SIM_ADAPTER_UNAUTHORIZED, 2},
                                           AdapterCase{HX_BLE_SIM_ADAPTER_UNSUPPORTED, 1},
                                           AdapterCase{HX_BLE_SIM_ADAPTER_RESETTING, 6}));

TEST_F(RadioScan, a_scan_result_callback_may_stop_and_destroy_other_objects) {
  // The tracker library stops the scanner and connects a device from inside a scan result.
  _HXBleSimPeripheral* tracker = AddTracker();
  // The callback is a plain function pointer and its lambda cannot capture, so everything it needs
  // travels through the user pointer. The recorder lives here as well and outlives the device,
  // which is destroyed at the end of the test.
  struct Context {
    _HXBleScanner* scanner = nullptr;
    _HXBleDevice* device = nullptr;
    EventRecorder device_events;
  } context;
  auto on_scan = [](const HXBleEvent* event, _HXBleScanner* scanner, void* user) {
    auto* c = static_cast<Context*>(user);
    // Two advertisements are sent. A second result that arrives before the stop takes effect must
    // not create another device and lose the first.
    if (event->type != HX_BLE_EVENT_SCAN_RESULT || c->device != nullptr) return;
    c->device = hx_ble_device_create(&event->scan_result.info, nullptr, EventRecorder::OnDevice,
                                     &c->device_events);
    hx_ble_device_connect(c->device);
    // The scanner is stopped from inside its own callback, so the callback must not run under a
    // lock that stop has to take.
    hx_ble_scanner_stop(scanner);
  };
  context.scanner = hx_ble_scanner_create(nullptr, on_scan, &context);
  hx_ble_scanner_start(context.scanner);
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  hx_ble_sim_peripheral_advertise(tracker, 2);
  // The connection completing shows that a connect begun inside a scan callback is carried through
  // after the scan has ended.
  ASSERT_TRUE(context.device_events.WaitFor(1));
  EXPECT_EQ(context.device_events.last().state, HX_BLE_STATE_CONNECTED);
  EXPECT_EQ(hx_ble_scanner_state(context.scanner), HX_BLE_STATE_IDLE);
  hx_ble_device_destroy(context.device);
  hx_ble_scanner_destroy(context.scanner);
}

}  // namespace
}  // namespace tessaro::ble::testing
