// Devices and entries over the bridge and the simulated radio.
#include <cstring>
#include <vector>

#include "hx_memory.h"
#include "sim_fixture.h"

namespace tessaro::ble::testing {
namespace {

// These tests run devices and their entries through the real bridge against a simulated radio, so
// answers arrive later and have to be waited for. The fixture's helpers build up a connection step
// by step, from connect through discovery to a characteristic and its descriptor, and the tests
// then read, write, break the link or destroy objects midway. The usual pattern is to note a
// recorder's event count, start an operation and wait for one event more. To show that nothing
// happened, a test drains the simulator first and then compares counts. InfoFor zeroes everything
// but the identifier, so a connect has only that to go by.
_HXBleDeviceInfo InfoFor(const _HXBleUUID& identifier) {
  _HXBleDeviceInfo info;
  std::memset(&info, 0, sizeof info);
  info.identifier = identifier;
  return info;
}

class RadioDevice : public SimTest {
 protected:
  void TearDown() override {
    // Entries are destroyed in the order they were made, so a service goes before its own
    // characteristics, and the device goes last. Tests that destroy objects themselves must clear
    // entries_ and device_, or they would be destroyed twice here.
    for (_HXBleEntry* entry : entries_) hx_ble_entry_destroy(entry);
    hx_ble_device_destroy(device_);
    SimTest::TearDown();
  }

  void Connect() {
    device_ = hx_ble_device_create(&info_, nullptr, EventRecorder::OnDevice, &device_events_);
    hx_ble_device_connect(device_);
    // Waiting for one event in total works because the device has just been created and has
    // reported nothing yet. A test that reconnects must count from its current size instead.
    ASSERT_TRUE(device_events_.WaitFor(1));
    ASSERT_EQ(device_events_.last().state, HX_BLE_STATE_CONNECTED);
  }

  void Discover() {
    // Taken before the request, since the answer could arrive before a later count and would then
    // be missed.
    const size_t before = device_events_.size();
    hx_ble_device_discover(device_);
    ASSERT_TRUE(device_events_.WaitFor(before + 1));
    ASSERT_EQ(device_events_.last().type, HX_BLE_EVENT_DISCOVERED);
    ASSERT_EQ(device_events_.last().error, 0);
  }

  // Hands the entry over to TearDown and returns it, so that creating and registering fit in one
  // expression.
  _HXBleEntry* Keep(_HXBleEntry* entry) {
    entries_.push_back(entry);
    return entry;
  }

  // Waits for the next event of the entry recorder after `before` events.
  RecordedEvent Next(size_t before) {
    // EXPECT is used because ASSERT can only appear in a function returning void. After a timeout
    // the test is marked failed but still goes on with the last recorded event.
    EXPECT_TRUE(entry_events_.WaitFor(before + 1));
    return entry_events_.last();
  }

  // Connects, discovers, and makes the tracker service, its orientation characteristic and
  // that characteristic's configuration descriptor, all discovered.
  void OpenOrientation() {
    Connect();
    Discover();
    service_ = Keep(
        hx_ble_service_create(device_, kTrackerService, EventRecorder::OnEntry, &entry_events_));
    // All entries share one recorder, so each step takes a new count and finishes before the next
    // begins. Two operations in flight could not be told apart by count.
    size_t before = entry_events_.size();
    hx_ble_service_discover(service_);
    ASSERT_EQ(Next(before).error, 0);
    orientation_ = Keep(hx_ble_characteristic_create(service_, kOrientation, EventRecorder::OnEntry,
                                                     &entry_events_));
    // The command characteristic is created but not discovered: writing to it needs no
    // descriptors. With it the fixture holds four entries, a number the link loss test relies on.
    command_ = Keep(
        hx_ble_characteristic_create(service_, kCommand, EventRecorder::OnEntry, &entry_events_));
    before = entry_events_.size();
    hx_ble_characteristic_discover(orientation_);
    ASSERT_EQ(Next(before).error, 0);
    // Made only after the characteristic's discovery has answered, since that is what finds its
    // descriptors.
    configuration_ = Keep(hx_ble_descriptor_create(orientation_, kConfiguration,
                                                   EventRecorder::OnEntry, &entry_events_));
    // The descriptor itself is not discovered; the tests write to it in this state.
    ASSERT_EQ(hx_ble_descriptor_state(configuration_), HX_BLE_STATE_UNDISCOVERED);
  }

  _HXBleDeviceInfo info_ = InfoFor(kTrackerId);
  _HXBleDevice* device_ = nullptr;
  EventRecorder device_events_;
  EventRecorder entry_events_;
  std::vector<_HXBleEntry*> entries_;
  _HXBleEntry* service_ = nullptr;
  _HXBleEntry* orientation_ = nullptr;
  _HXBleEntry* command_ = nullptr;
  _HXBleEntry* configuration_ = nullptr;
};

TEST_F(RadioDevice, connects_and_discovers_the_services) {
  AddTracker();
  Connect();
  Discover();
  const RecordedEvent discovered = device_events_.last();
  ASSERT_EQ(discovered.uuids.size(), 2u);
  // The order of the services is not assumed: each one reported counts if it matches either
  // expected identifier.
  int found = 0;
  for (const _HXBleUUID& uuid : discovered.uuids) {
    found += SameUuid(uuid, kTrackerService) || SameUuid(uuid, kBatteryService);
  }
  EXPECT_EQ(found, 2);
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_DISCOVERED);
  _HXArray* services = hx_ble_device_services(device_);
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(hx_array_size(services), 2u);
  // The caller owns the returned array and has to destroy it.
  hx_array_destroy(services);
}

TEST_F(RadioDevice, a_connect_parked_while_resetting_runs_once_the_adapter_is_on) {
  AddTracker();
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_RESETTING);
  device_ = hx_ble_device_create(&info_, nullptr, EventRecorder::OnDevice, &device_events_);
  hx_ble_device_connect(device_);
  // Once the simulator has drained, an absent event really is absent and not just late. The
  // connect is still pending, so the device stays in CONNECTING with no error.
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(device_events_.size(), 0u);
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_CONNECTING);
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_ON);
  ASSERT_TRUE(device_events_.WaitFor(1));
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_CONNECTED);
}

TEST_F(RadioDevice, a_disconnect_while_the_connect_is_parked_cancels_it_without_an_event) {
  _HXBleSimPeripheral* tracker = AddTracker();
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_RESETTING);
  device_ = hx_ble_device_create(&info_, nullptr, EventRecorder::OnDevice, &device_events_);
  hx_ble_device_connect(device_);
  hx_ble_device_disconnect(device_);
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  hx_ble_sim_set_adapter_state(HX_BLE_SIM_ADAPTER_POWERED_ON);
  // The second drain gives the adapter's return every chance to start the cancelled connect. None
  // may start, which the connection count of 0 confirms at the peripheral.
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(device_events_.size(), 0u);
  // No connection was ever made, so no disconnected event arrives to move the device on from this
  // state.
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_DISCONNECTING);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 0);
}

// One way for a connect to fail. When known is false no peripheral is added, and fail_connect then
// has no effect.
struct FailedConnectCase {
  const char* what;
  bool known;
  int adapter_state;
  bool fail_connect;
};

// RadioDevice is already a test class, so only the parameter interface is added to it.
class RadioDeviceFailedConnect : public RadioDevice,
                                 public ::testing::WithParamInterface<FailedConnectCase> {};

TEST_P(RadioDeviceFailedConnect, ends_disconnected_with_error_4) {
  const FailedConnectCase& c = GetParam();
  if (c.known) {
    _HXBleSimPeripheral* tracker = AddTracker();
    if (c.fail_connect) hx_ble_sim_peripheral_fail_next(tracker, HX_BLE_SIM_OP_CONNECT);
  }
  hx_ble_sim_set_adapter_state(c.adapter_state);
  device_ = hx_ble_device_create(&info_, nullptr, EventRecorder::OnDevice, &device_events_);
  hx_ble_device_connect(device_);
  ASSERT_TRUE(device_events_.WaitFor(1)) << c.what;
  // The wait proves that one event came, and the drain followed by the size check proves that no
  // second one did.
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(device_events_.size(), 1u) << c.what;
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_DISCONNECTED) << c.what;
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_CONNECTION) << c.what;
}

// Each row has a single cause, and all four must end in the same error. A scan is more specific:
// for the powered-off and unauthorised adapters it reports 3 and 2.
INSTANTIATE_TEST_SUITE_P(
    Causes, RadioDeviceFailedConnect,
    ::testing::Values(
        FailedConnectCase{"unknown identifier", false, HX_BLE_SIM_ADAPTER_POWERED_ON, false},
        FailedConnectCase{"connection refused", true, HX_BLE_SIM_ADAPTER_POWERED_ON, true},
        FailedConnectCase{"powered off", true, HX_BLE_SIM_ADAPTER_POWERED_OFF, false},
        FailedConnectCase{"unauthorised", true, HX_BLE_SIM_ADAPTER_UNAUTHORIZED, false}));

TEST_F(RadioDevice, reads_writes_and_switches_notifications_through_the_configuration_descriptor) {
  _HXBleSimPeripheral* tracker = AddTracker();
  OpenOrientation();

  size_t before = entry_events_.size();
  hx_ble_characteristic_read(orientation_);
  RecordedEvent read = Next(before);
  EXPECT_EQ(read.type, HX_BLE_EVENT_VALUE_READ);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.data, (std::vector<uint8_t>{1, 2, 3, 4}));

  const uint8_t command[] = {0x10, 0x20};
  before = entry_events_.size();
  hx_ble_characteristic_write(command_, command, sizeof command);
  RecordedEvent written = Next(before);
  EXPECT_EQ(written.type, HX_BLE_EVENT_VALUE_WRITTEN);
  EXPECT_EQ(written.data, (std::vector<uint8_t>{0x10, 0x20}));
  // The event alone could be an echo of the request, so the value is also fetched from the
  // peripheral. The buffer returned belongs to the test and is released with hx_free.
  uint8_t* stored = nullptr;
  size_t stored_length = 0;
  ASSERT_EQ(
      hx_ble_sim_peripheral_value(tracker, kTrackerService, kCommand, &stored, &stored_length), 1);
  EXPECT_EQ(std::vector<uint8_t>(stored, stored + stored_length),
            (std::vector<uint8_t>{0x10, 0x20}));
  hx_free(stored);

  // Two bytes, low byte first: 01 00 is the value 1, which switches notifications on, and 00 00
  // further down switches them off.
  const uint8_t on[] = {0x01, 0x00};
  before = entry_events_.size();
  hx_ble_descriptor_write(configuration_, on, sizeof on);
  written = Next(before);
  EXPECT_EQ(written.type, HX_BLE_EVENT_VALUE_WRITTEN);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.data, (std::vector<uint8_t>{0x01, 0x00}));
  // The write went to the descriptor, but its effect is looked up on the characteristic that owns
  // it.
  EXPECT_EQ(hx_ble_sim_peripheral_is_notifying(tracker, kTrackerService, kOrientation), 1);

  const uint8_t quaternion[] = {9, 8, 7};
  before = entry_events_.size();
  // No read is pending here. The event is therefore a value change and not the answer to a
  // request.
  hx_ble_sim_peripheral_notify(tracker, kTrackerService, kOrientation, quaternion,
                               sizeof quaternion);
  RecordedEvent changed = Next(before);
  EXPECT_EQ(changed.type, HX_BLE_EVENT_VALUE_CHANGED);
  EXPECT_EQ(changed.data, (std::vector<uint8_t>{9, 8, 7}));

  const uint8_t off[] = {0x00, 0x00};
  before = entry_events_.size();
  hx_ble_descriptor_write(configuration_, off, sizeof off);
  EXPECT_EQ(Next(before).error, 0);
  EXPECT_EQ(hx_ble_sim_peripheral_is_notifying(tracker, kTrackerService, kOrientation), 0);
  before = entry_events_.size();
  hx_ble_sim_peripheral_notify(tracker, kTrackerService, kOrientation, quaternion, 1);
  // Nothing is expected, so there is nothing to wait for; the drain has to finish before the count
  // means anything.
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(entry_events_.size(), before) << "no notification once switched off";
}

TEST_F(RadioDevice, a_failed_read_keeps_the_value_and_a_failed_notification_is_an_empty_change) {
  _HXBleSimPeripheral* tracker = AddTracker();
  OpenOrientation();
  size_t before = entry_events_.size();
  hx_ble_characteristic_read(orientation_);
  // The first read succeeds and stores 1, 2, 3, 4, which the failed read below must still deliver
  // beside its error.
  Next(before);

  hx_ble_sim_peripheral_fail_next(tracker, HX_BLE_SIM_OP_READ);
  before = entry_events_.size();
  hx_ble_characteristic_read(orientation_);
  RecordedEvent failed = Next(before);
  EXPECT_EQ(failed.type, HX_BLE_EVENT_VALUE_READ);
  EXPECT_EQ(failed.error, HX_BLE_ERROR_OPERATION_FAILED);
  EXPECT_EQ(failed.data, (std::vector<uint8_t>{1, 2, 3, 4}));

  const uint8_t on[] = {0x01, 0x00};
  before = entry_events_.size();
  hx_ble_descriptor_write(configuration_, on, sizeof on);
  Next(before);
  before = entry_events_.size();
  hx_ble_sim_peripheral_notify_error(tracker, kTrackerService, kOrientation);
  RecordedEvent changed = Next(before);
  EXPECT_EQ(changed.type, HX_BLE_EVENT_VALUE_CHANGED);
  // A failed notification does not carry an error. An empty value with error 0 is all that a
  // listener can recognise it by.
  EXPECT_EQ(changed.error, 0);
  EXPECT_TRUE(changed.data.empty());
}

TEST_F(RadioDevice, a_failed_discovery_or_write_reports_error_5) {
  _HXBleSimPeripheral* tracker = AddTracker();
  Connect();
  hx_ble_sim_peripheral_fail_next(tracker, HX_BLE_SIM_OP_DISCOVER_SERVICES);
  hx_ble_device_discover(device_);
  // The first event is the connection, the second the failed discovery.
  ASSERT_TRUE(device_events_.WaitFor(2));
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_OPERATION_FAILED);
  // The device falls back to connected and not to disconnected, so the discovery can be repeated
  // at once. That repeat succeeds because only the next operation was set to fail.
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_CONNECTED);

  Discover();
  service_ =
      Keep(hx_ble_service_create(device_, kTrackerService, EventRecorder::OnEntry, &entry_events_));
  size_t before = entry_events_.size();
  hx_ble_service_discover(service_);
  Next(before);
  command_ = Keep(
      hx_ble_characteristic_create(service_, kCommand, EventRecorder::OnEntry, &entry_events_));
  hx_ble_sim_peripheral_fail_next(tracker, HX_BLE_SIM_OP_WRITE);
  const uint8_t byte = 7;
  before = entry_events_.size();
  hx_ble_characteristic_write(command_, &byte, 1);
  RecordedEvent written = Next(before);
  EXPECT_EQ(written.type, HX_BLE_EVENT_VALUE_WRITTEN);
  EXPECT_EQ(written.error, HX_BLE_ERROR_OPERATION_FAILED);
  // The count shows that the failed write did not reach the peripheral's value either.
  EXPECT_EQ(hx_ble_sim_peripheral_write_count(tracker, kTrackerService, kCommand), 0);
}

TEST_F(RadioDevice, link_loss_invalidates_the_entries_and_ends_with_error_4) {
  _HXBleSimPeripheral* tracker = AddTracker();
  OpenOrientation();
  const size_t device_before = device_events_.size();
  const size_t entry_before = entry_events_.size();
  hx_ble_sim_peripheral_drop_link(tracker);
  // Losing the link of a discovered device gives two device events in a fixed order: first the
  // invalidation, then the disconnected state with its error.
  ASSERT_TRUE(device_events_.WaitFor(device_before + 2));
  const auto events = device_events_.events();
  EXPECT_EQ(events[device_before].type, HX_BLE_EVENT_INVALIDATED);
  EXPECT_EQ(events[device_before + 1].state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(events[device_before + 1].error, HX_BLE_ERROR_CONNECTION);
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  // The four are the service, the two characteristics and the descriptor made by OpenOrientation.
  // The drain before this check would also let a surplus event come in.
  EXPECT_EQ(entry_events_.size(), entry_before + 4) << "one invalidation per entry";
  for (_HXBleEntry* entry : entries_) EXPECT_EQ(hx_ble_entry_state(entry), HX_BLE_STATE_INVALID);
  EXPECT_EQ(hx_ble_device_services(device_), nullptr);
}

TEST_F(RadioDevice, drop_after_n_operations_cuts_the_link_after_the_nth_answer) {
  _HXBleSimPeripheral* tracker = AddTracker();
  OpenOrientation();
  // With a limit of 2, the first read is answered and leaves the connection count at 1; the second
  // brings it to 0.
  hx_ble_sim_peripheral_drop_link_after(tracker, 2);
  size_t before = entry_events_.size();
  hx_ble_characteristic_read(orientation_);
  EXPECT_EQ(Next(before).error, 0);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 1);
  const size_t device_before = device_events_.size();
  hx_ble_characteristic_read(orientation_);
  // The two events are the invalidation and the disconnection, as with any lost link, so last() is
  // the disconnection.
  ASSERT_TRUE(device_events_.WaitFor(device_before + 2));
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_CONNECTION);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 0);
}

TEST_F(RadioDevice, requested_disconnect_ends_without_error_and_a_reconnection_works_afresh) {
  _HXBleSimPeripheral* tracker = AddTracker();
  OpenOrientation();
  size_t before = device_events_.size();
  hx_ble_device_disconnect(device_);
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_DISCONNECTING);
  // Only a discovered device (state 7) is invalidated; one that is disconnecting is not.
  ASSERT_TRUE(device_events_.WaitFor(before + 1));
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_NONE);
  for (_HXBleEntry* entry : entries_) hx_ble_entry_destroy(entry);
  // Entries belong to the old connection and are replaced, not reused. The list is cleared so that
  // TearDown does not destroy them a second time.
  entries_.clear();

  before = device_events_.size();
  hx_ble_device_connect(device_);
  ASSERT_TRUE(device_events_.WaitFor(before + 1));
  ASSERT_EQ(device_events_.last().state, HX_BLE_STATE_CONNECTED);
  Discover();
  service_ =
      Keep(hx_ble_service_create(device_, kTrackerService, EventRecorder::OnEntry, &entry_events_));
  // The new service entry starts undiscovered although the earlier one had been discovered:
  // nothing of that state carries over to the new connection.
  EXPECT_EQ(hx_ble_service_state(service_), HX_BLE_STATE_UNDISCOVERED);
  before = entry_events_.size();
  hx_ble_service_discover(service_);
  EXPECT_EQ(Next(before).error, 0);
  EXPECT_EQ(hx_ble_sim_peripheral_connection_count(tracker), 1);
}

TEST_F(RadioDevice, destroy_while_the_radio_holds_an_answer_posts_nothing_and_leaks_nothing) {
  AddTracker();
  OpenOrientation();
  hx_ble_sim_hold_responses();
  hx_ble_characteristic_read(orientation_);
  hx_ble_service_discover(service_);
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  // Two requests were made, but the test does not depend on how many answers are held at this
  // moment, only that there is at least one.
  EXPECT_GE(hx_ble_sim_held_responses(), 1u);
  const size_t entry_before = entry_events_.size();
  const size_t device_before = device_events_.size();
  for (_HXBleEntry* entry : entries_) hx_ble_entry_destroy(entry);
  entries_.clear();
  hx_ble_device_destroy(device_);
  device_ = nullptr;
  // Released only after the owners are gone. The late answers must then find no one to report to,
  // so both event counts have to stay as they were.
  hx_ble_sim_release_responses();
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(entry_events_.size(), entry_before);
  EXPECT_EQ(device_events_.size(), device_before);
  // Counts what the simulator still holds alive. Zero means that the undelivered answers have let
  // go of their objects too.
  EXPECT_EQ(hx_ble_sim_live_objects(), 0u);
}

TEST_F(RadioDevice, a_device_destroyed_while_connecting_hears_nothing_after_destroy) {
  AddTracker();
  device_ = hx_ble_device_create(&info_, nullptr, EventRecorder::OnDevice, &device_events_);
  hx_ble_device_connect(device_);
  hx_ble_device_destroy(device_);
  device_ = nullptr;
  // The connection may have been reported before destroy detached the device; nothing after.
  const size_t at_destroy = device_events_.size();
  // The count may be 0 or 1 here, depending on which thread was faster; either is accepted as long
  // as it does not grow while the simulator drains.
  ASSERT_EQ(hx_ble_sim_drain(kDrainMs), 1);
  EXPECT_EQ(device_events_.size(), at_destroy);
}

}  // namespace
}  // namespace tessaro::ble::testing
