// The library over the BlueZ radio, end to end over D-Bus against python3-dbusmock's bluez5
// template on a private bus.
#include <cctype>
#include <string>
#include <vector>

#include "bluez_fixture.h"

namespace tessaro::ble::testing {
namespace {

::testing::Environment* const kPrivateBus =
    ::testing::AddGlobalTestEnvironment(new PrivateSystemBus);

std::string Lower(std::string text) {
  // std::tolower is defined only for unsigned char values and EOF, so a char that may be negative
  // is cast first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

using BluezScan = BluezTest;

TEST_F(BluezScan, FindsADeviceByItsAdvertisedServiceAndPassesOverOthers) {
  const std::string other = mock_.AddDevice("hci0", "C0:FF:EE:00:00:02", "Keyboard");
  mock_.Advertise(other, -40, {kBatteryServiceText});
  AddTracker();
  StartScanner();
  // No advertisement is sent between the start of the scan and this wait: the first result comes
  // from what BlueZ already knew of the tracker.
  ASSERT_TRUE(scanner_events_.WaitFor(1));
  // The keyboard advertises ahead of the tracker, so an event wrongly let through for it would be
  // recorded before the tracker's second one.
  mock_.Advertise(other, -41, {kBatteryServiceText});
  mock_.Advertise(tracker_, -47, {kTrackerServiceText});
  ASSERT_TRUE(scanner_events_.WaitFor(2));
  // Two events having arrived does not show that no others are on their way. CatchUp lets the
  // radio handle what the mock sent and Drain empties the queue, so a stray event is in the
  // recorder before the loop looks.
  CatchUp();
  ASSERT_TRUE(hx_ble_central_queue()->Drain(kBluezTimeout));
  for (const RecordedEvent& event : scanner_events_.events()) {
    ASSERT_EQ(event.type, HX_BLE_EVENT_SCAN_RESULT);
    EXPECT_STREQ(event.info.name, "Head tracker");
  }
  EXPECT_EQ(static_cast<int16_t>(scanner_events_.last().info.rssi), -47);
  EXPECT_TRUE(
      SameUuid(scanner_events_.events()[0].info.identifier, scanner_events_.last().info.identifier))
      << "one device keeps one identifier";
  EXPECT_TRUE(mock_.IsDiscovering(adapter_));
  EXPECT_EQ(mock_.DiscoveryUuids(adapter_), std::vector<std::string>{Lower(kTrackerServiceText)})
      << "BlueZ itself filters on the tracker service";
}

TEST_F(BluezScan, ReportsEveryAdvertisementUntilStoppedAndStoppingEndsDiscovery) {
  AddTracker();
  StartScanner();
  ASSERT_TRUE(scanner_events_.WaitFor(1));
  mock_.Advertise(tracker_, -50, {kTrackerServiceText});
  mock_.Advertise(tracker_, -51, {kTrackerServiceText});
  // One result for the tracker as the scan found it, and one for each of the two advertisements:
  // three.
  ASSERT_TRUE(scanner_events_.WaitFor(3));
  hx_ble_scanner_stop(scanner_);
  // The stop reaches BlueZ some time after the call returns, so the state is polled instead of
  // read once.
  EXPECT_TRUE(Eventually([&] { return !mock_.IsDiscovering(adapter_); }));
  // Counted after discovery has ended, so the advertisement at -52 is the only thing that could
  // raise the number. CatchUp and Drain then give an unwanted result the time to show.
  const size_t seen = scanner_events_.size();
  mock_.Advertise(tracker_, -52, {kTrackerServiceText});
  CatchUp();
  ASSERT_TRUE(hx_ble_central_queue()->Drain(kBluezTimeout));
  EXPECT_EQ(scanner_events_.size(), seen);
}

// The adapter's state as the scan meets it, and the error the scan fails with.
struct AdapterCase {
  // GoogleTest makes it the last part of the test's name, so it has to be unique in its table and
  // hold only letters, digits and underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*arrange)(MockBluez& mock, const std::string& adapter);
  int32_t error;
};

class BluezAdapterState : public BluezTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(BluezAdapterState, AScanFailsWithTheErrorOfTheAdapterState) {
  AddTracker();
  GetParam().arrange(mock_, adapter_);
  // The radio has to know of the change before the scan starts; otherwise the scan could begin on
  // the old state and the outcome would depend on timing.
  CatchUp();
  StartScanner();
  ASSERT_TRUE(scanner_events_.WaitFor(1));
  EXPECT_EQ(scanner_events_.last().type, HX_BLE_EVENT_SCAN_FAILED);
  EXPECT_EQ(scanner_events_.last().error, GetParam().error);
  // A scan that fails leaves the scanner idle by itself, with no call to stop it.
  EXPECT_EQ(hx_ble_scanner_state(scanner_), HX_BLE_STATE_IDLE);
}

// A missing adapter and a BlueZ that is not running share one error, while a switched-off adapter
// and a refused user each have their own.
INSTANTIATE_TEST_SUITE_P(
    States, BluezAdapterState,
    ::testing::Values(
        AdapterCase{
            "PoweredOff",
            [](MockBluez& mock, const std::string& adapter) { mock.SetPowered(adapter, false); },
            HX_BLE_ERROR_POWERED_OFF},
        AdapterCase{"Absent",
                    [](MockBluez& mock, const std::string&) { mock.RemoveAdapter("hci0"); },
                    HX_BLE_ERROR_UNSUPPORTED},
        AdapterCase{"BluezNotRunning", [](MockBluez& mock, const std::string&) { mock.Stop(); },
                    HX_BLE_ERROR_UNSUPPORTED},
        AdapterCase{"UserRefusedByTheBus",
                    [](MockBluez& mock, const std::string&) {
                      // Access is chosen when the mock starts, so the running one has to be
                      // replaced. The new one is given no adapter, yet the scan must report the
                      // refusal and not the missing adapter.
                      mock.Stop();
                      // ASSERT_TRUE returns from this lambda only; the test body goes on after a
                      // failure here.
                      ASSERT_TRUE(mock.Start(MockBluez::Access::kRefused));
                    },
                    HX_BLE_ERROR_UNAUTHORIZED}),
    [](const ::testing::TestParamInfo<AdapterCase>& info) { return info.param.name; });

using BluezDevice = BluezTest;

TEST_F(BluezDevice, AConnectedDeviceReadsWritesAndNotifiesOverDbus) {
  ASSERT_NO_FATAL_FAILURE(OpenOrientation());
  // Taken before the request, as the answer can be recorded at any moment after it. A count taken
  // later might include the answer, and NextEntryEvent would wait for one that never comes.
  size_t before = entry_events_.size();
  hx_ble_characteristic_read(orientation_);
  RecordedEvent read = NextEntryEvent(before);
  EXPECT_EQ(read.type, HX_BLE_EVENT_VALUE_READ);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.data, (Bytes{1, 2, 3, 4}));

  const uint8_t command[] = {7, 8};
  before = entry_events_.size();
  hx_ble_characteristic_write(command_, command, sizeof command);
  RecordedEvent written = NextEntryEvent(before);
  EXPECT_EQ(written.type, HX_BLE_EVENT_VALUE_WRITTEN);
  EXPECT_EQ(written.error, 0);
  // Read back from the mock, which shows that the bytes crossed the bus and were not merely
  // reported as written.
  EXPECT_EQ(mock_.Value(command_path_), (Bytes{7, 8}));

  // The configuration descriptor is a little-endian 16-bit number: {1, 0} is 0x0001, the
  // notification bit, and {0, 0} clears it. On BlueZ's side the write shows as the
  // characteristic's Notifying property.
  const uint8_t on[] = {1, 0};
  before = entry_events_.size();
  hx_ble_descriptor_write(configuration_, on, sizeof on);
  written = NextEntryEvent(before);
  EXPECT_EQ(written.type, HX_BLE_EVENT_VALUE_WRITTEN);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.data, (Bytes{1, 0}));
  EXPECT_TRUE(mock_.IsNotifying(orientation_path_));

  before = entry_events_.size();
  mock_.Notify(orientation_path_, {9, 8, 7});
  mock_.Notify(orientation_path_, {6, 5});
  ASSERT_TRUE(entry_events_.WaitFor(before + 2));
  // Picked out by index because last() would show only the newer one: with before at 5, the two
  // notifications are events 5 and 6. Their different lengths also show that each keeps its own
  // size.
  const std::vector<RecordedEvent> events = entry_events_.events();
  EXPECT_EQ(events[before].type, HX_BLE_EVENT_VALUE_CHANGED);
  EXPECT_EQ(events[before].data, (Bytes{9, 8, 7}));
  EXPECT_EQ(events[before + 1].data, (Bytes{6, 5}));

  const uint8_t off[] = {0, 0};
  before = entry_events_.size();
  hx_ble_descriptor_write(configuration_, off, sizeof off);
  EXPECT_EQ(NextEntryEvent(before).error, 0);
  EXPECT_FALSE(mock_.IsNotifying(orientation_path_));
}

// A request BlueZ answers with a D-Bus error: the method that fails and the request that
// meets it, which must end with the operation's error and keep the entry's value.
class BluezFailure;

struct FailureCase {
  const char* name;
  const char* method;
  // Takes the fixture as an argument because a lambda without captures has no other way to the
  // entries of the running test.
  void (*request)(BluezFailure& test);
  // The type of event that ends the request. A failure has the same type as a success and differs
  // in its error.
  int32_t event;
};

// The using declarations make these protected members public, since the lambdas in the table are
// not members of the fixture.
class BluezFailure : public BluezTest, public ::testing::WithParamInterface<FailureCase> {
 public:
  using BluezTest::command_;
  using BluezTest::configuration_;
  using BluezTest::orientation_;
};

TEST_P(BluezFailure, AMethodAnsweringWithADbusErrorFailsTheOperation) {
  ASSERT_NO_FATAL_FAILURE(OpenOrientation());
  size_t before = entry_events_.size();
  // This read succeeds and gives the entry the value {1, 2, 3, 4}, which the failing read has to
  // report again.
  hx_ble_characteristic_read(orientation_);
  ASSERT_EQ(NextEntryEvent(before).error, 0);
  // WriteValue is called on the command characteristic, ReadValue and StartNotify on the
  // orientation one. The StartNotify case writes to the descriptor, but the D-Bus call it causes
  // goes to the characteristic. The std::string makes this a comparison of text, not of pointers.
  const std::string path =
      GetParam().method == std::string("WriteValue") ? command_path_ : orientation_path_;
  // Set only after the first read, which would otherwise use up the ReadValue failure itself.
  mock_.FailNext(path, GetParam().method, "org.bluez.Error.Failed");
  before = entry_events_.size();
  GetParam().request(*this);
  const RecordedEvent failed = NextEntryEvent(before);
  EXPECT_EQ(failed.type, GetParam().event);
  EXPECT_EQ(failed.error, HX_BLE_ERROR_OPERATION_FAILED);
  if (GetParam().event == HX_BLE_EVENT_VALUE_READ) {
    EXPECT_EQ(failed.data, (Bytes{1, 2, 3, 4})) << "a failed read keeps the value read before";
  }
  EXPECT_EQ(hx_ble_device_state(device_), HX_BLE_STATE_DISCOVERED) << "the link stays up";
}

INSTANTIATE_TEST_SUITE_P(
    Methods, BluezFailure,
    ::testing::Values(FailureCase{"ReadValue", "ReadValue",
                                  [](BluezFailure& test) {
                                    hx_ble_characteristic_read(test.orientation_);
                                  },
                                  HX_BLE_EVENT_VALUE_READ},
                      FailureCase{"WriteValue", "WriteValue",
                                  [](BluezFailure& test) {
                                    const uint8_t command[] = {1};
                                    hx_ble_characteristic_write(test.command_, command,
                                                                sizeof command);
                                  },
                                  HX_BLE_EVENT_VALUE_WRITTEN},
                      FailureCase{"StartNotify", "StartNotify",
                                  [](BluezFailure& test) {
                                    const uint8_t on[] = {1, 0};
                                    hx_ble_descriptor_write(test.configuration_, on, sizeof on);
                                  },
                                  HX_BLE_EVENT_VALUE_WRITTEN}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(BluezDevice, ACharacteristicThatVanishesFailsLaterRequests) {
  ASSERT_NO_FATAL_FAILURE(OpenOrientation());
  mock_.RemoveObject(orientation_path_);
  // Makes sure the radio has handled the removal, so the read below meets an object already known
  // to be gone.
  CatchUp();
  const size_t before = entry_events_.size();
  hx_ble_characteristic_read(orientation_);
  const RecordedEvent failed = NextEntryEvent(before);
  EXPECT_EQ(failed.type, HX_BLE_EVENT_VALUE_READ);
  EXPECT_EQ(failed.error, HX_BLE_ERROR_OPERATION_FAILED);
}

TEST_F(BluezDevice, ALostLinkInvalidatesTheEntriesAndReportsTheLostConnection) {
  ASSERT_NO_FATAL_FAILURE(OpenOrientation());
  const size_t before = device_events_.size();
  mock_.DropLink(tracker_);
  // After a discovery the end of the link brings two events, and their order counts: the entries
  // are invalidated first, then the device is reported disconnected.
  ASSERT_TRUE(device_events_.WaitFor(before + 2));
  const std::vector<RecordedEvent> events = device_events_.events();
  EXPECT_EQ(events[before].type, HX_BLE_EVENT_INVALIDATED);
  EXPECT_EQ(events[before + 1].state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(events[before + 1].error, HX_BLE_ERROR_CONNECTION);
  EXPECT_EQ(hx_ble_characteristic_state(orientation_), HX_BLE_STATE_INVALID);
}

TEST_F(BluezDevice, ADeviceBluezForgetsWhileConnectedIsLost) {
  ASSERT_NO_FATAL_FAILURE(ConnectTracker());
  mock_.RemoveDevice(adapter_, tracker_);
  // The first event was the connection. Nothing has been discovered here, so no invalidation comes
  // in between and the second event is already the disconnect.
  ASSERT_TRUE(device_events_.WaitFor(2));
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_CONNECTION);
}

TEST_F(BluezDevice, PoweringTheAdapterOffEndsTheLinkWithALostConnection) {
  ASSERT_NO_FATAL_FAILURE(ConnectTracker());
  mock_.SetPowered(adapter_, false);
  ASSERT_TRUE(device_events_.WaitFor(2));
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_CONNECTION);
}

TEST_F(BluezDevice, AConnectBluezRefusesEndsDisconnectedWithAConnectionError) {
  AddTracker();
  // ConnectTracker would not do here, as it asserts that the connection succeeds; its steps are
  // repeated with the failure set just before the connect.
  const _HXBleDeviceInfo info = FindTracker();
  mock_.FailNext(tracker_, "Connect", "org.bluez.Error.Failed");
  device_ = hx_ble_device_create(&info, nullptr, EventRecorder::OnDevice, &device_events_);
  hx_ble_device_connect(device_);
  ASSERT_TRUE(device_events_.WaitFor(1));
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_CONNECTION);
  EXPECT_FALSE(mock_.IsConnected(tracker_));
}

TEST_F(BluezDevice, DestroyingAConnectedDeviceDisconnectsItInBluez) {
  ASSERT_NO_FATAL_FAILURE(ConnectTracker());
  EXPECT_TRUE(mock_.IsConnected(tracker_));
  hx_ble_device_destroy(device_);
  // TearDown destroys device_ as well; without this line it would destroy the same device twice.
  device_ = nullptr;
  // The disconnect travels to BlueZ after the destroy call has returned, so it is waited for.
  EXPECT_TRUE(Eventually([&] { return !mock_.IsConnected(tracker_); }));
}

using BluezPresence = BluezTest;

TEST_F(BluezPresence, BluezLeavingEndsTheLinkAndBluezComingBackIsFollowed) {
  ASSERT_NO_FATAL_FAILURE(ConnectTracker());
  mock_.Stop();
  ASSERT_TRUE(device_events_.WaitFor(2));
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_DISCONNECTED);
  EXPECT_EQ(device_events_.last().error, HX_BLE_ERROR_CONNECTION);

  ASSERT_TRUE(mock_.Start());
  // The new mock process starts empty, so the adapter and the tracker are made again under the
  // same name and address.
  mock_.AddAdapter("hci0");
  AddTracker();
  CatchUp();
  // The recorder still holds the results of the first scan, so the wait counts on from here.
  const size_t scanned = scanner_events_.size();
  // The scanner from the first scan is started again. StartScanner would put a new one in
  // scanner_, and TearDown would then destroy only that one.
  hx_ble_scanner_start(scanner_);
  ASSERT_TRUE(scanner_events_.WaitFor(scanned + 1));
  EXPECT_EQ(scanner_events_.last().type, HX_BLE_EVENT_SCAN_RESULT);
  const size_t before = device_events_.size();
  // device_ still comes from the record of the first scan; connecting it shows that a device
  // outlives a restart of BlueZ.
  hx_ble_device_connect(device_);
  ASSERT_TRUE(device_events_.WaitFor(before + 1));
  EXPECT_EQ(device_events_.last().state, HX_BLE_STATE_CONNECTED) << "the same device, again";
}

}  // namespace
}  // namespace tessaro::ble::testing
