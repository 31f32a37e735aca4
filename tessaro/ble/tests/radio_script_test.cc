// The script interface itself, which the tracker library's tests also rely on.
#include <vector>

#include "hx_memory.h"
#include "sim_fixture.h"

namespace tessaro::ble::testing {
namespace {

using RadioScript = SimTest;

// The first half names a service, characteristic or identifier the living tracker lacks or already
// uses. The second half keeps using the tracker's handle after its removal, so the script has to
// recognise a removed handle instead of acting on it.
TEST_F(RadioScript, calls_naming_what_does_not_exist_report_0_and_change_nothing) {
  _HXBleSimPeripheral* tracker = AddTracker();
  const _HXBleUUID missing = UuidFromText("1234");
  const uint8_t byte = 1;
  EXPECT_EQ(hx_ble_sim_peripheral_add(kTrackerId, "Twin", -40), nullptr) << "repeated identifier";
  EXPECT_EQ(hx_ble_sim_peripheral_add_characteristic(tracker, missing, kOrientation, 0, &byte, 1),
            0);
  EXPECT_EQ(
      hx_ble_sim_peripheral_add_descriptor(tracker, kTrackerService, missing, missing, &byte, 1),
      0);
  EXPECT_EQ(hx_ble_sim_peripheral_notify(tracker, kTrackerService, missing, &byte, 1), 0);
  // Starts from a non-null pointer and a length of 9, so the checks below prove that a failed read
  // writes null and 0 rather than leaving both alone.
  uint8_t* value = reinterpret_cast<uint8_t*>(1);
  size_t length = 9;
  EXPECT_EQ(hx_ble_sim_peripheral_value(tracker, missing, kOrientation, &value, &length), 0);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(length, 0u);

  hx_ble_sim_peripheral_remove(tracker);
  EXPECT_EQ(hx_ble_sim_peripheral_add_service(tracker, kBatteryService, 1), 0);
  EXPECT_EQ(hx_ble_sim_peripheral_set_value(tracker, kTrackerService, kOrientation, &byte, 1), 0);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 0);
  // These calls return nothing to compare, so the test only requires that they come back from a
  // removed or null handle.
  hx_ble_sim_peripheral_advertise(tracker, 1);
  hx_ble_sim_peripheral_drop_link(tracker);
  hx_ble_sim_peripheral_remove(nullptr);
  EXPECT_NE(hx_ble_sim_peripheral_add(kTrackerId, "Again", -40), nullptr)
      << "a removed identifier may be added again";
}

TEST_F(RadioScript, values_set_by_the_script_are_what_the_central_reads_back) {
  _HXBleSimPeripheral* tracker = AddTracker();
  const uint8_t stored[] = {5, 6};
  ASSERT_EQ(hx_ble_sim_peripheral_set_value(tracker, kTrackerService, kOrientation, stored, 2), 1);
  uint8_t* value = nullptr;
  size_t length = 0;
  ASSERT_EQ(hx_ble_sim_peripheral_value(tracker, kTrackerService, kOrientation, &value, &length),
            1);
  // The fixture stored four bytes, 1 to 4. Getting exactly {5, 6} shows that setting a value
  // replaces its length as well as its content.
  EXPECT_EQ(std::vector<uint8_t>(value, value + length), (std::vector<uint8_t>{5, 6}));
  // The caller owns the block that was handed out and releases it with hx_free.
  hx_free(value);
  // Values set by the script do not count as writes.
  EXPECT_EQ(hx_ble_sim_peripheral_write_count(tracker, kTrackerService, kOrientation), 0);
}

TEST_F(RadioScript, advertisements_carry_the_current_rssi) {
  _HXBleSimPeripheral* tracker = AddTracker();
  EventRecorder events;
  _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events);
  hx_ble_scanner_start(scanner);
  // Lets the scan start finish before the script changes the rssi and advertises.
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  hx_ble_sim_peripheral_set_rssi(tracker, -80);
  hx_ble_sim_peripheral_advertise(tracker, 1);
  ASSERT_TRUE(events.WaitFor(1));
  // The cast compares the field as a signed 16-bit number, since -80 held unsigned would read as
  // 65456.
  EXPECT_EQ(static_cast<int16_t>(events.last().info.rssi), -80);
  // The scanner holds a pointer to the recorder and counts as a library object, so it goes before
  // the recorder leaves scope and before the leak check in TearDown.
  hx_ble_scanner_destroy(scanner);
}

TEST_F(RadioScript, the_adapter_state_reads_back_and_ignores_values_out_of_range) {
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_UNAUTHORIZED);
  EXPECT_EQ(hx_ble_sim_adapter_state(), HX_BLE_SIM_ADAPTER_UNAUTHORIZED);
  // 0 and 6 must both leave the earlier state standing, which is why a state other than the reset
  // default was set first.
  hx_ble_sim_set_adapter_state(0);
  hx_ble_sim_set_adapter_state(6);
  EXPECT_EQ(hx_ble_sim_adapter_state(), HX_BLE_SIM_ADAPTER_UNAUTHORIZED);
  hx_ble_sim_reset();
  EXPECT_EQ(hx_ble_sim_adapter_state(), HX_BLE_SIM_ADAPTER_POWERED_ON);
}

}  // namespace
}  // namespace tessaro::ble::testing
