// Every operation whose bridge call cannot start reports its failure at once, on the calling
// thread, and leaves the object where the operation found it.
#include <gtest/gtest.h>

#include <functional>

#include "event_recorder.h"
#include "fake_bridge.h"

namespace tessaro::ble::testing {
namespace {

// These tests make one bridge call return an error and check that the object above it answers with
// one event carrying that error. The Rig plays the bridge's part itself: it calls the completion
// functions directly to bring a device, a service and a characteristic into place, so nothing here
// waits for another thread. Each table row gives a preparation, a failing call and the expected
// outcome, and one test body runs them all. The rows share the single FakeBridge, so it has to be
// reset before each Rig. The scanner has a separate test because it needs no device.
const _HXBleUUID kService = UuidFromText("180F");
const _HXBleUUID kLevel = UuidFromText("2A19");

// A device in state 7 with a discovered service entry holding a characteristic entry.
struct Rig {
  Rig() {
    // The fake is shared by the whole process, so the reset has to come before the first call. A
    // result of 5 left by the previous row would otherwise make the connect below fail.
    FakeBridge::Get().Reset();
    _HXBleDeviceInfo info{};
    device = hx_ble_device_create(&info, nullptr, EventRecorder::OnDevice, &device_events);
    hx_ble_device_connect(device);
    // Each request is followed by its completion, with error 0, because the next step depends on
    // the state it leaves: connect, connected, discover, discovered, and only then the service
    // entry.
    hx_ble_device_connection_updated(device, HX_BLE_STATE_CONNECTED, 0);
    hx_ble_device_discover(device);
    hx_ble_device_discovery_finished(device, MakeDiscoveredMap({{kService, &service_handle}}), 0);
    service = hx_ble_service_create(device, kService, EventRecorder::OnEntry, &entry_events);
    hx_ble_service_discover(service);
    // The completion names the service by the handle address that the device's discovery supplied,
    // and its map gives the address for the characteristic created next.
    hx_ble_entry_discovery_finished(device, &service_handle,
                                    MakeDiscoveredMap({{kLevel, &level_handle}}), 0);
    level = hx_ble_characteristic_create(service, kLevel, EventRecorder::OnEntry, &entry_events);
    const uint8_t old_value[] = {42};
    // This gives the characteristic a known value, 42, which the read and write rows expect to
    // find unchanged in their failure events. It is fed in as a completion, without a read
    // request.
    hx_ble_entry_value_read(device, &level_handle, old_value, 1, 0);
  }
  // Children go before their parents. The body runs before the members are destroyed, so the
  // recorders and handles still exist while the objects that point to them are torn down.
  ~Rig() {
    hx_ble_characteristic_destroy(level);
    hx_ble_service_destroy(service);
    hx_ble_device_destroy(device);
  }

  // Only the addresses of these two matter to the calls here: they stand for the native objects
  // and tie a completion to its entry.
  FakeHandle service_handle;
  FakeHandle level_handle;
  // Device events and entry events are kept apart, so an event count on one side is not disturbed
  // by the other.
  EventRecorder device_events;
  EventRecorder entry_events;
  _HXBleDevice* device = nullptr;
  _HXBleEntry* service = nullptr;
  _HXBleEntry* level = nullptr;
};

// One row of the table. The error is not a field: the test body expects 5 for every row, so each
// fail function must script exactly that number.
struct FailureCase {
  const char* what;
  std::function<void(Rig&)> prepare;  // brings the object into the operation's state
  std::function<void(Rig&)> fail;     // scripts result 5 and calls the operation
  bool on_device;
  int32_t event_type;
  // Expected state of the device or of the characteristic, chosen by on_device. In a state-changed
  // event the same number must also be in the event itself.
  int32_t state_after;
  std::vector<uint8_t> value;  // the value an event carries
};

class ImmediateFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ImmediateFailure, raises_its_event_with_the_result) {
  const FailureCase& c = GetParam();
  Rig rig;
  // Rows that start from the Rig's own state pass nullptr. Calling an empty std::function would
  // throw, hence the test.
  if (c.prepare) c.prepare(rig);
  EventRecorder& events = c.on_device ? rig.device_events : rig.entry_events;
  // Counted after the preparation, because building the Rig and preparing the row can record
  // events of their own.
  const size_t before = events.size();
  c.fail(rig);
  // There is no wait between the call and this check, so the event must have been delivered before
  // the call returned. Exactly one is allowed.
  ASSERT_EQ(events.size(), before + 1) << c.what;
  const RecordedEvent event = events.last();
  EXPECT_EQ(event.type, c.event_type) << c.what;
  EXPECT_EQ(event.error, 5) << c.what;
  if (c.event_type == HX_BLE_EVENT_STATE_CHANGED) {
    EXPECT_EQ(event.state, c.state_after) << c.what;
  }
  // Only these two event types carry a value. For the other types the row's value is left empty
  // and is not compared.
  if (c.event_type == HX_BLE_EVENT_VALUE_READ || c.event_type == HX_BLE_EVENT_VALUE_WRITTEN) {
    EXPECT_EQ(event.data, c.value) << c.what << ": the old value comes with the error";
  }
  // Every row that is not about the device works on the characteristic, so the service's state is
  // never consulted here.
  const int32_t state =
      c.on_device ? hx_ble_device_state(rig.device) : hx_ble_entry_state(rig.level);
  EXPECT_EQ(state, c.state_after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Operations, ImmediateFailure,
                         ::testing::Values(FailureCase{"device connect",
                                                       [](Rig& r) {
                                                         // The Rig ends discovered, and a connect has to
                                                         // start from a disconnected device. The event this
                                                         // may record falls before the count is taken.
                                                         hx_ble_device_connection_updated(
                                                             r.device, HX_BLE_STATE_DISCONNECTED,
                                                             0);
                                                       },
                                                       [](Rig& r) {
                                                         // Scripted only now, after the Rig's own connect has
                                                         // gone through with the normal result.
                                                         FakeBridge::Get().connect_result = 5;
                                                         hx_ble_device_connect(r.device);
                                                       },
                                                       true,
                                                       HX_BLE_EVENT_STATE_CHANGED,
                                                       HX_BLE_STATE_DISCONNECTED,
                                                       {}},
                                           FailureCase{"device disconnect",
                                                       nullptr,
                                                       [](Rig& r) {
                                                         // A disconnect that cannot start still raises a
                                                         // state-changed event, but with the state the device
                                                         // already had: DISCOVERED together with error 5.
                                                         FakeBridge::Get().disconnect_result = 5;
                                                         hx_ble_device_disconnect(r.device);
                                                       },
                                                       true,
                                                       HX_BLE_EVENT_STATE_CHANGED,
                                                       HX_BLE_STATE_DISCOVERED,
                                                       {}},
                                           FailureCase{"device discover",
                                                       [](Rig& r) {
                                                         // Reporting the connection again takes the device
                                                         // back from discovered to connected, the state from
                                                         // which a discovery can start and to which the
                                                         // failure must return it.
                                                         hx_ble_device_connection_updated(
                                                             r.device, HX_BLE_STATE_CONNECTED, 0);
                                                       },
                                                       [](Rig& r) {
                                                         FakeBridge::Get().discover_result = 5;
                                                         hx_ble_device_discover(r.device);
                                                       },
                                                       true,
                                                       HX_BLE_EVENT_DISCOVERED,
                                                       HX_BLE_STATE_CONNECTED,
                                                       {}},
                                           FailureCase{"characteristic read",
                                                       nullptr,
                                                       [](Rig& r) {
                                                         FakeBridge::Get().read_result = 5;
                                                         hx_ble_characteristic_read(r.level);
                                                       },
                                                       false,
                                                       HX_BLE_EVENT_VALUE_READ,
                                                       HX_BLE_STATE_UNDISCOVERED,
                                                       {42}},
                                           FailureCase{"characteristic write",
                                                       nullptr,
                                                       [](Rig& r) {
                                                         FakeBridge::Get().write_result = 5;
                                                         // These bytes must not show up in the event. The row
                                                         // expects 42, so a write that never started must not
                                                         // replace the stored value.
                                                         const uint8_t bytes[] = {1, 2};
                                                         hx_ble_characteristic_write(r.level, bytes,
                                                                                     2);
                                                       },
                                                       false,
                                                       HX_BLE_EVENT_VALUE_WRITTEN,
                                                       HX_BLE_STATE_UNDISCOVERED,
                                                       {42}},
                                           FailureCase{"characteristic discover",
                                                       nullptr,
                                                       [](Rig& r) {
                                                         // Entry discovery has its own scripted result,
                                                         // separate from the discover_result that the device
                                                         // row uses.
                                                         FakeBridge::Get().discover_entry_result =
                                                             5;
                                                         hx_ble_characteristic_discover(r.level);
                                                       },
                                                       false,
                                                       HX_BLE_EVENT_DISCOVERED,
                                                       HX_BLE_STATE_UNDISCOVERED,
                                                       {}}));

TEST(ImmediateFailureScanner, start_failure_returns_to_idle_with_event_1) {
  FakeBridge::Get().Reset();
  // Set after the reset, which would otherwise wipe it, and before the start that is to fail.
  FakeBridge::Get().start_result = 3;
  EventRecorder events;
  _HXBleScanner* scanner = hx_ble_scanner_create(nullptr, EventRecorder::OnScanner, &events);
  hx_ble_scanner_start(scanner);
  // As in the table test, the event is expected without waiting, here with the bridge's own number
  // 3 passed on as the error.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.last().type, HX_BLE_EVENT_SCAN_FAILED);
  EXPECT_EQ(events.last().error, 3);
  EXPECT_EQ(hx_ble_scanner_state(scanner), HX_BLE_STATE_IDLE);
  hx_ble_scanner_destroy(scanner);
}

}  // namespace
}  // namespace tessaro::ble::testing
