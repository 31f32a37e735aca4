// A radio reset for every test, a virtual head tracker, and a leak check at the end: once
// every library object is destroyed and the queue has drained, no platform object is left.
#ifndef TESSARO_BLE_TESTS_SIM_FIXTURE_H
#define TESSARO_BLE_TESTS_SIM_FIXTURE_H

#include <gtest/gtest.h>

#include "event_recorder.h"
#include "hx_ble.h"
#include "hx_ble_sim.h"

namespace tessaro::ble::testing {

constexpr int kDrainMs = 5000;

inline const _HXBleUUID kTrackerService = UuidFromText("c0afd240-86dd-11e4-9809-0002a5d5c51b");
inline const _HXBleUUID kBatteryService = UuidFromText("180F");
inline const _HXBleUUID kOrientation = UuidFromText("c0af0003-86dd-11e4-9809-0002a5d5c51b");
inline const _HXBleUUID kCommand = UuidFromText("c0af0004-86dd-11e4-9809-0002a5d5c51b");
inline const _HXBleUUID kConfiguration = UuidFromText("2902");
inline const _HXBleUUID kTrackerId = UuidFromText("6a1c0e10-1111-4a2b-9c3d-0123456789ab");

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
    hx_ble_sim_reset();
    ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  }

  void TearDown() override {
    hx_ble_sim_reset();
    ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
    EXPECT_EQ(hx_ble_sim_live_objects(), 0u) << "platform objects left alive";
  }

  // A tracker: the tracker service (advertised) with a readable, notifying orientation
  // characteristic and a writable command characteristic, plus a battery service.
  _HXBleSimPeripheral* AddTracker(const _HXBleUUID& identifier = kTrackerId,
                                  const char* name = "Head tracker") {
    _HXBleSimPeripheral* tracker = hx_ble_sim_peripheral_add(identifier, name, -52);
    const uint8_t orientation[] = {1, 2, 3, 4};
    hx_ble_sim_peripheral_add_service(tracker, kTrackerService, 1);
    hx_ble_sim_peripheral_add_characteristic(tracker, kTrackerService, kOrientation,
                                             HX_BLE_SIM_READ | HX_BLE_SIM_NOTIFY, orientation,
                                             sizeof orientation);
    hx_ble_sim_peripheral_add_characteristic(tracker, kTrackerService, kCommand, HX_BLE_SIM_WRITE,
                                             nullptr, 0);
    hx_ble_sim_peripheral_add_service(tracker, kBatteryService, 0);
    return tracker;
  }
};

}  // namespace tessaro::ble::testing

#endif
