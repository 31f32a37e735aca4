// The BlueZ radio against python3-dbusmock's bluez5 template on a private bus: a fresh mock
// with one powered adapter for every test, a tracker-like device, and a leak check at the end:
// once every library object is destroyed and BlueZ has answered, no platform object is left.
#ifndef TESSARO_BLE_TESTS_BLUEZ_FIXTURE_H
#define TESSARO_BLE_TESTS_BLUEZ_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "bluez/bluez_radio.h"
#include "bridge/bridge_queue.h"
#include "central/object.h"
#include "event_recorder.h"
#include "eventually.h"
#include "hx_ble.h"
#include "mock_bluez.h"
#include "private_bus.h"

namespace tessaro::ble::testing {

constexpr auto kBluezTimeout = std::chrono::seconds(5);

inline constexpr char kTrackerServiceText[] = "c0afd240-86dd-11e4-9809-0002a5d5c51b";
inline constexpr char kOrientationText[] = "c0af0003-86dd-11e4-9809-0002a5d5c51b";
inline constexpr char kCommandText[] = "c0af0004-86dd-11e4-9809-0002a5d5c51b";
inline constexpr char kBatteryServiceText[] = "0000180f-0000-1000-8000-00805f9b34fb";
inline constexpr char kConfigurationText[] = "00002902-0000-1000-8000-00805f9b34fb";
inline constexpr char kTrackerAddress[] = "C0:FF:EE:00:00:01";

class BluezTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mock_.Start());
    adapter_ = mock_.AddAdapter("hci0");
    ASSERT_FALSE(adapter_.empty());
    CatchUp();
  }

  void TearDown() override {
    for (_HXBleEntry* entry : entries_) hx_ble_entry_destroy(entry);
    hx_ble_device_destroy(device_);
    hx_ble_scanner_destroy(scanner_);
    // The queue hands the last requests to the radio, whose answers come back through it.
    EXPECT_TRUE(hx_ble_central_queue()->Drain(kBluezTimeout));
    CatchUp();
    EXPECT_TRUE(hx_ble_central_queue()->Drain(kBluezTimeout));
    EXPECT_EQ(central::Object::LiveCount(), 0u) << "platform objects left alive";
    mock_.Stop();
  }

  // Lets the radio handle everything the mock has sent so far.
  void CatchUp() { ASSERT_TRUE(bluez::BluezRadio::Instance().WaitIdle(kBluezTimeout)); }

  // A device that advertises the tracker service, with that service (a readable, notifying
  // orientation characteristic with its configuration descriptor, and a writable command
  // characteristic) and a battery service.
  void AddTracker() {
    tracker_ = mock_.AddDevice("hci0", kTrackerAddress, "Head tracker");
    tracker_service_ = mock_.AddService(tracker_, kTrackerServiceText);
    orientation_path_ = mock_.AddCharacteristic(tracker_service_, kOrientationText,
                                                {"read", "notify"}, {1, 2, 3, 4});
    mock_.AddDescriptor(orientation_path_, kConfigurationText, {0, 0});
    command_path_ = mock_.AddCharacteristic(tracker_service_, kCommandText, {"write"}, {});
    mock_.AddService(tracker_, kBatteryServiceText);
    mock_.Advertise(tracker_, -48, {kTrackerServiceText});
  }

  void StartScanner() {
    scanner_ = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &scanner_events_);
    hx_ble_scanner_start(scanner_);
  }

  // Scans until the tracker is reported, then stops; its record.
  _HXBleDeviceInfo FindTracker() {
    StartScanner();
    EXPECT_TRUE(scanner_events_.WaitFor(1));
    const RecordedEvent found = scanner_events_.last();
    EXPECT_EQ(found.type, HX_BLE_EVENT_SCAN_RESULT);
    hx_ble_scanner_stop(scanner_);
    return found.info;
  }

  void ConnectTracker() {
    ASSERT_NO_FATAL_FAILURE(AddTracker());
    const _HXBleDeviceInfo info = FindTracker();
    device_ = hx_ble_device_create(&info, nullptr, EventRecorder::OnDevice, &device_events_);
    hx_ble_device_connect(device_);
    ASSERT_TRUE(device_events_.WaitFor(1));
    ASSERT_EQ(device_events_.last().state, HX_BLE_STATE_CONNECTED);
  }

  _HXBleEntry* Keep(_HXBleEntry* entry) {
    entries_.push_back(entry);
    return entry;
  }

  // The next entry event after `before` of them.
  RecordedEvent NextEntryEvent(size_t before) {
    EXPECT_TRUE(entry_events_.WaitFor(before + 1));
    return entry_events_.last();
  }

  // Connects and discovers the device, the tracker service and the orientation characteristic.
  void OpenOrientation() {
    ASSERT_NO_FATAL_FAILURE(ConnectTracker());
    hx_ble_device_discover(device_);
    ASSERT_TRUE(device_events_.WaitFor(2));
    ASSERT_EQ(device_events_.last().type, HX_BLE_EVENT_DISCOVERED);
    ASSERT_EQ(device_events_.last().error, 0);
    service_ = Keep(hx_ble_service_create(device_, UuidFromText(kTrackerServiceText),
                                          EventRecorder::OnEntry, &entry_events_));
    size_t before = entry_events_.size();
    hx_ble_service_discover(service_);
    ASSERT_EQ(NextEntryEvent(before).error, 0);
    orientation_ = Keep(hx_ble_characteristic_create(service_, UuidFromText(kOrientationText),
                                                     EventRecorder::OnEntry, &entry_events_));
    command_ = Keep(hx_ble_characteristic_create(service_, UuidFromText(kCommandText),
                                                 EventRecorder::OnEntry, &entry_events_));
    before = entry_events_.size();
    hx_ble_characteristic_discover(orientation_);
    ASSERT_EQ(NextEntryEvent(before).error, 0);
    configuration_ = Keep(hx_ble_descriptor_create(orientation_, UuidFromText(kConfigurationText),
                                                   EventRecorder::OnEntry, &entry_events_));
    ASSERT_EQ(hx_ble_descriptor_state(configuration_), HX_BLE_STATE_UNDISCOVERED);
  }

  MockBluez mock_{PrivateSystemBus::Address()};
  std::string adapter_;
  std::string tracker_;
  std::string tracker_service_;
  std::string orientation_path_;
  std::string command_path_;
  _HXBleScanner* scanner_ = nullptr;
  _HXBleDevice* device_ = nullptr;
  std::vector<_HXBleEntry*> entries_;
  _HXBleEntry* service_ = nullptr;
  _HXBleEntry* orientation_ = nullptr;
  _HXBleEntry* command_ = nullptr;
  _HXBleEntry* configuration_ = nullptr;
  EventRecorder scanner_events_;
  EventRecorder device_events_;
  EventRecorder entry_events_;
};

}  // namespace tessaro::ble::testing

#endif
