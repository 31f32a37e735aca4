// Devices and entries through the fake bridge: posted results, invalidation and handle
// ownership.
#include <gtest/gtest.h>

#include "event_recorder.h"
#include "fake_bridge.h"

namespace tessaro::ble::testing {
namespace {

const _HXBleUUID kService = UuidFromText("180F");
const _HXBleUUID kOtherService = UuidFromText("180A");
const _HXBleUUID kLevel = UuidFromText("2A19");
const _HXBleUUID kConfiguration = UuidFromText("2902");

class DeviceObject : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeBridge::Get().Reset();
    _HXBleDeviceInfo info{};
    hx_strcpy(info.name, "Tracker", sizeof info.name);
    device_ = hx_ble_device_create(&info, nullptr, EventRecorder::OnDevice, &device_events_);
  }
  void TearDown() override {
    hx_ble_device_destroy(device_);
    EXPECT_EQ(service_handle_.retains, 0);
    EXPECT_EQ(other_handle_.retains, 0);
    EXPECT_EQ(level_handle_.retains, 0);
    EXPECT_EQ(configuration_handle_.retains, 0);
  }

  void ConnectAndDiscover() {
    hx_ble_device_connect(device_);
    hx_ble_device_connection_updated(device_, HX_BLE_STATE_CONNECTED, 0);
    hx_ble_device_discover(device_);
    hx_ble_device_discovery_finished(
        device_, MakeDiscoveredMap({{kService, &service_handle_}, {kOtherService, &other_handle_}}),
        0);
    ASSERT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_DISCOVERED);
  }

  _HXBleEntry* DiscoveredService(EventRecorder* events) {
    _HXBleEntry* service = hx_ble_service_create(device_, kService, EventRecorder::OnEntry, events);
    hx_ble_service_discover(service);
    hx_ble_entry_discovery_finished(device_, &service_handle_,
                                    MakeDiscoveredMap({{kLevel, &level_handle_}}), 0);
    return service;
  }

  FakeBridge& bridge_ = FakeBridge::Get();
  EventRecorder device_events_;
  _HXBleDevice* device_ = nullptr;
  FakeHandle service_handle_;
  FakeHandle other_handle_;
  FakeHandle level_handle_;
  FakeHandle configuration_handle_;
};

TEST_F(DeviceObject, operations_in_the_wrong_state_do_nothing) {
  hx_ble_device_disconnect(device_);
  hx_ble_device_discover(device_);
  EXPECT_EQ(bridge_.disconnects + bridge_.discovers, 0);
  hx_ble_device_connect(device_);
  hx_ble_device_connect(device_);
  EXPECT_EQ(bridge_.connects, 1);
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_CONNECTING);
  EXPECT_EQ(device_events_.size(), 0u);
  EXPECT_STREQ(hx_ble_device_info(device_).name, "Tracker");
}

TEST_F(DeviceObject, a_repeated_state_gives_one_event) {
  hx_ble_device_connect(device_);
  hx_ble_device_connection_updated(device_, HX_BLE_STATE_CONNECTED, 0);
  hx_ble_device_connection_updated(device_, HX_BLE_STATE_DISCONNECTED, 4);
  hx_ble_device_connection_updated(device_, HX_BLE_STATE_DISCONNECTED, 4);
  const auto events = device_events_.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].state, HX_BLE_STATE_CONNECTED);
  EXPECT_EQ(events[1].state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(events[1].error, 4);
  EXPECT_EQ(hx_ble_device_error(device_), 4);
}

TEST_F(DeviceObject, discovery_lists_the_services_and_hands_out_copies) {
  ConnectAndDiscover();
  const RecordedEvent discovered = device_events_.last();
  EXPECT_EQ(discovered.type, HX_BLE_EVENT_DISCOVERED);
  EXPECT_EQ(discovered.uuids.size(), 2u);
  _HXArray* copy = hx_ble_device_services(device_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(hx_array_size(copy), 2u);
  hx_array_destroy(copy);
  EXPECT_EQ(service_handle_.retains, 1) << "the discovered map holds one retain";
}

TEST_F(DeviceObject, a_map_posted_when_no_discovery_waits_is_destroyed) {
  hx_ble_device_connect(device_);
  hx_ble_device_connection_updated(device_, HX_BLE_STATE_CONNECTED, 0);
  hx_ble_device_discovery_finished(device_, MakeDiscoveredMap({{kService, &service_handle_}}), 0);
  EXPECT_EQ(service_handle_.retains, 0);
  EXPECT_EQ(hx_ble_device_services(device_), nullptr);
  EXPECT_EQ(device_events_.size(), 1u) << "only the connection event";

  hx_ble_device_discover(device_);
  hx_ble_device_discovery_finished(device_, MakeDiscoveredMap({{kService, &service_handle_}}), 5);
  EXPECT_EQ(service_handle_.retains, 0) << "a map posted with an error is not kept either";
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_CONNECTED);
  EXPECT_EQ(device_events_.last().error, 5);
}

TEST_F(DeviceObject, an_entry_made_before_discovery_is_invalid_and_inert) {
  EventRecorder events;
  _HXBleEntry* early = hx_ble_service_create(device_, kService, EventRecorder::OnEntry, &events);
  EXPECT_EQ(hx_ble_service_state(early), HX_BLE_STATE_INVALID);
  ConnectAndDiscover();
  _HXBleEntry* missing =
      hx_ble_service_create(device_, UuidFromText("1800"), EventRecorder::OnEntry, &events);
  EXPECT_EQ(hx_ble_service_state(missing), HX_BLE_STATE_INVALID);
  hx_ble_service_discover(early);
  hx_ble_entry_read(missing);
  const uint8_t byte = 1;
  hx_ble_entry_write(missing, &byte, 1);
  EXPECT_EQ(bridge_.entry_discovers + bridge_.reads + bridge_.writes, 0);
  EXPECT_EQ(events.size(), 0u);
  hx_ble_service_destroy(early);
  hx_ble_service_destroy(missing);
  EXPECT_EQ(service_handle_.retains, 1) << "destroying invalid entries releases nothing";
}

TEST_F(DeviceObject, a_second_entry_for_the_same_handle_is_refused) {
  ConnectAndDiscover();
  EventRecorder first_events;
  EventRecorder second_events;
  _HXBleEntry* first =
      hx_ble_service_create(device_, kService, EventRecorder::OnEntry, &first_events);
  _HXBleEntry* second =
      hx_ble_service_create(device_, kService, EventRecorder::OnEntry, &second_events);
  EXPECT_EQ(hx_ble_service_state(first), HX_BLE_STATE_UNDISCOVERED);
  EXPECT_EQ(hx_ble_service_state(second), HX_BLE_STATE_INVALID);
  EXPECT_EQ(service_handle_.retains, 2);

  // Destroying the refused twin must not unregister the first entry.
  hx_ble_service_destroy(second);
  hx_ble_service_discover(first);
  hx_ble_entry_discovery_finished(device_, &service_handle_,
                                  MakeDiscoveredMap({{kLevel, &level_handle_}}), 0);
  EXPECT_EQ(hx_ble_service_state(first), HX_BLE_STATE_DISCOVERED);
  ASSERT_EQ(first_events.size(), 1u);
  EXPECT_EQ(first_events.last().uuids.size(), 1u);
  EXPECT_EQ(second_events.size(), 0u);
  hx_ble_service_destroy(first);
}

TEST_F(DeviceObject, values_are_stored_copied_and_kept_on_failure) {
  ConnectAndDiscover();
  EventRecorder events;
  _HXBleEntry* service = DiscoveredService(&events);
  _HXBleEntry* level =
      hx_ble_characteristic_create(service, kLevel, EventRecorder::OnEntry, &events);
  uint8_t* data = reinterpret_cast<uint8_t*>(1);
  uint64_t length = 7;
  hx_ble_characteristic_value(level, &data, &length);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0u);

  const uint8_t first[] = {80};
  hx_ble_entry_value_read(device_, &level_handle_, first, 1, 0);
  hx_ble_entry_value_read(device_, &level_handle_, nullptr, 0, 5);
  EXPECT_EQ(events.last().data, std::vector<uint8_t>{80});
  EXPECT_EQ(events.last().error, 5);
  const uint8_t written[] = {1, 2, 3};
  hx_ble_characteristic_write(level, written, 3);
  EXPECT_EQ(bridge_.last_write, (std::vector<uint8_t>{1, 2, 3}));
  hx_ble_entry_value_written(device_, &level_handle_, written, 3, 0);
  EXPECT_EQ(events.last().type, HX_BLE_EVENT_VALUE_WRITTEN);
  const uint8_t notified[] = {55, 66};
  hx_ble_entry_value_changed(device_, &level_handle_, notified, 2);
  EXPECT_EQ(events.last().type, HX_BLE_EVENT_VALUE_CHANGED);
  EXPECT_EQ(events.last().error, 0);

  hx_ble_characteristic_value(level, &data, &length);
  ASSERT_EQ(length, 2u);
  EXPECT_EQ(std::vector<uint8_t>(data, data + length), (std::vector<uint8_t>{55, 66}));
  hx_free(data);

  FakeHandle stranger;
  const size_t before = events.size();
  hx_ble_entry_value_changed(device_, &stranger, notified, 2);
  EXPECT_EQ(events.size(), before) << "a result for an unregistered handle is dropped";
  hx_ble_characteristic_destroy(level);
  hx_ble_service_destroy(service);
}

TEST_F(DeviceObject, invalidation_in_state_7_invalidates_every_entry_once) {
  ConnectAndDiscover();
  EventRecorder events;
  _HXBleEntry* service = DiscoveredService(&events);
  _HXBleEntry* level =
      hx_ble_characteristic_create(service, kLevel, EventRecorder::OnEntry, &events);
  const size_t before = events.size();
  hx_ble_device_invalidated(device_);
  EXPECT_EQ(device_events_.last().type, HX_BLE_EVENT_INVALIDATED);
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_CONNECTED);
  EXPECT_EQ(hx_ble_device_services(device_), nullptr);
  EXPECT_EQ(events.size(), before + 2);
  EXPECT_EQ(hx_ble_service_state(service), HX_BLE_STATE_INVALID);
  EXPECT_EQ(hx_ble_characteristic_state(level), HX_BLE_STATE_INVALID);
  EXPECT_EQ(hx_ble_service_characteristics(service), nullptr);
  EXPECT_EQ(service_handle_.retains, 1) << "an invalid entry keeps its handle until destroyed";
  EXPECT_EQ(level_handle_.retains, 1);

  hx_ble_device_invalidated(device_);
  EXPECT_EQ(events.size(), before + 2) << "not in state 7: nothing more";
  hx_ble_characteristic_read(level);
  EXPECT_EQ(bridge_.reads, 0);
  hx_ble_characteristic_destroy(level);
  hx_ble_service_destroy(service);
}

TEST_F(DeviceObject, an_invalidation_callback_may_destroy_other_entries) {
  ConnectAndDiscover();
  EventRecorder events;
  _HXBleEntry* service = DiscoveredService(&events);
  _HXBleEntry* level =
      hx_ble_characteristic_create(service, kLevel, EventRecorder::OnEntry, &events);
  _HXBleEntry* other =
      hx_ble_service_create(device_, kOtherService, EventRecorder::OnEntry, &events);
  // Whichever entry hears of the invalidation first destroys the other two.
  std::vector<_HXBleEntry*> alive = {service, level, other};
  events.on_entry_event = [&alive](_HXBleEntry* entry, const HXBleEvent& event) {
    if (event.type != HX_BLE_EVENT_INVALIDATED || alive.size() != 3) return;
    for (_HXBleEntry* candidate : alive) {
      if (candidate != entry) hx_ble_entry_destroy(candidate);
    }
    alive = {entry};
  };
  const size_t before = events.size();
  hx_ble_device_invalidated(device_);
  EXPECT_EQ(events.size(), before + 1);
  ASSERT_EQ(alive.size(), 1u);
  hx_ble_entry_destroy(alive.front());
}

TEST_F(DeviceObject, disconnecting_before_discovery_keeps_the_entries) {
  ConnectAndDiscover();
  EventRecorder events;
  _HXBleEntry* service = hx_ble_service_create(device_, kService, EventRecorder::OnEntry, &events);
  hx_ble_device_connection_updated(device_, HX_BLE_STATE_CONNECTED, 0);
  hx_ble_device_invalidated(device_);
  EXPECT_EQ(hx_ble_service_state(service), HX_BLE_STATE_UNDISCOVERED);
  EXPECT_EQ(events.size(), 0u);
  hx_ble_service_destroy(service);
}

TEST_F(DeviceObject, a_late_child_map_is_dropped_and_freed) {
  ConnectAndDiscover();
  EventRecorder events;
  _HXBleEntry* service = hx_ble_service_create(device_, kService, EventRecorder::OnEntry, &events);
  hx_ble_entry_discovery_finished(device_, &service_handle_,
                                  MakeDiscoveredMap({{kLevel, &level_handle_}}), 0);
  EXPECT_EQ(level_handle_.retains, 0) << "the service was not discovering";
  hx_ble_service_destroy(service);
  hx_ble_entry_discovery_finished(device_, &service_handle_,
                                  MakeDiscoveredMap({{kLevel, &level_handle_}}), 0);
  EXPECT_EQ(level_handle_.retains, 0) << "the service is gone";
  EXPECT_EQ(events.size(), 0u);
}

TEST_F(DeviceObject, a_discovered_map_keeps_the_first_object_of_a_repeated_uuid) {
  _HXHashMap* map = MakeDiscoveredMap({{kLevel, &level_handle_}, {kLevel, &configuration_handle_}});
  EXPECT_EQ(hx_hashmap_size(map), 1u);
  EXPECT_EQ(hx_hashmap_find(map, &kLevel), &level_handle_);
  EXPECT_EQ(configuration_handle_.retains, 0);
  hx_hashmap_destroy_full(map, hx_ble_handles_destroy_func);
}

TEST_F(DeviceObject, destroy_releases_the_mutex_before_the_bridge_waits_for_a_posted_call) {
  ConnectAndDiscover();
  bridge_.race_posted_call_at_destroy = true;
  hx_ble_device_destroy(device_);
  device_ = nullptr;
  EXPECT_FALSE(bridge_.destroy_deadlocked);
  EXPECT_EQ(bridge_.disconnects, 1);
}

}  // namespace
}  // namespace tessaro::ble::testing
