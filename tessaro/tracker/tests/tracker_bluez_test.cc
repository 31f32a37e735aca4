// The tracker library's whole sequence over the BlueZ radio, end to end over D-Bus, against
// python3-dbusmock's bluez5 template on a private bus with a tracker's GATT profile added.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "eventually.h"
#include "mock_bluez.h"
#include "private_bus.h"
#include "scan_log.h"

namespace tessaro::tracker::testing {
namespace {

using ble::testing::Bytes;
using ble::testing::Eventually;
using ble::testing::MockBluez;
using ble::testing::PrivateSystemBus;

::testing::Environment* const kPrivateBus =
    ::testing::AddGlobalTestEnvironment(new PrivateSystemBus);

constexpr char kTrackerService[] = "c0afd240-86dd-11e4-9809-0002a5d5c51b";
constexpr char kConfiguration[] = "00002902-0000-1000-8000-00805f9b34fb";
// The same address as the mock device's "C0:FF:EE:12:34:56", in the order it is written. The
// tracker also serves it as a characteristic value, and the test expects these bytes back
// unchanged.
const Bytes kTrackerAddress = {0xC0, 0xFF, 0xEE, 0x12, 0x34, 0x56};

// Adds no terminating zero. Where the value on the wire carries one, the caller appends it to the
// string, and it is kept as an ordinary byte.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The tracker's wire form of a quaternion, written out independently of the library: w, x, y,
// z as big-endian signed 32-bit numbers with 30 fraction bits.
Bytes Wire(double x, double y, double z, double w) {
  Bytes wire;
  // The arguments come as x, y, z, w, but w goes out first.
  for (double component : {w, x, y, z}) {
    // 1073741824 is 2 to the power 30, so 1.0 becomes 0x40000000. Going through int32_t keeps the
    // two's complement form of negative values: -0.5 gives -536870912, sent as 0xE0000000.
    const auto fixed =
        static_cast<uint32_t>(static_cast<int32_t>(std::lround(component * 1073741824.0)));
    for (int shift = 24; shift >= 0; shift -= 8)
      wire.push_back(static_cast<uint8_t>(fixed >> shift));
  }
  return wire;
}

// Builds a mock BlueZ with one adapter and one tracker for each test. The object paths kept here
// let a test send notifications from a characteristic or look at its state on the BlueZ side.
class TrackerOverBluez : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mock_.Start());
    ASSERT_FALSE(mock_.AddAdapter("hci0").empty());
    AddTrackerDevice();
  }

  // The library's handles go first, while the mock still runs, because the check that the link has
  // ended has to ask the mock.
  void TearDown() override {
    hx_tracker_destroy(tracker_);
    hx_scanner_destroy(scanner_);
    // Destroying the tracker ends its connection in BlueZ too.
    EXPECT_TRUE(Eventually([this] { return !mock_.IsConnected(device_); }));
    mock_.Stop();
  }

  // A head tracker as BlueZ exports it once connected: device information, battery and the
  // tracker service, every notifying characteristic with its configuration descriptor.
  void AddTrackerDevice() {
    device_ = mock_.AddDevice("hci0", "C0:FF:EE:12:34:56", "Head tracker");
    const std::string information =
        mock_.AddService(device_, "0000180a-0000-1000-8000-00805f9b34fb");
    // The manufacturer text is sent with a terminating zero and must arrive without it.
    mock_.AddCharacteristic(information, "00002a29-0000-1000-8000-00805f9b34fb", {"read"},
                            Text(std::string("Mock Instruments") + '\0'));
    // The firmware text starts after nine bytes. "revision " is exactly nine long, so the tracker
    // must report "2.4.1".
    mock_.AddCharacteristic(information, "00002a26-0000-1000-8000-00805f9b34fb", {"read"},
                            Text("revision 2.4.1"));
    const std::string battery = mock_.AddService(device_, "0000180f-0000-1000-8000-00805f9b34fb");
    battery_ = mock_.AddCharacteristic(battery, "00002a19-0000-1000-8000-00805f9b34fb",
                                       {"read", "notify"}, {87});
    mock_.AddDescriptor(battery_, kConfiguration, {0, 0});
    const std::string tracker = mock_.AddService(device_, kTrackerService);
    mock_.AddCharacteristic(tracker, "c0af0007-86dd-11e4-9809-0002a5d5c51b", {"read"},
                            kTrackerAddress);
    // Readable as well as notifying: its starting value, the identity rotation, is the one
    // orientation event expected while connecting.
    orientation_ = mock_.AddCharacteristic(tracker, "c0af0003-86dd-11e4-9809-0002a5d5c51b",
                                           {"read", "notify"}, Wire(0, 0, 0, 1));
    mock_.AddDescriptor(orientation_, kConfiguration, {0, 0});
    // Offers no read, so its starting value brings no event during connection; calibration is
    // learned from a notification.
    calibration_ = mock_.AddCharacteristic(tracker, "c0af0008-86dd-11e4-9809-0002a5d5c51b",
                                           {"notify"}, {1, 0, 0});
    mock_.AddDescriptor(calibration_, kConfiguration, {0, 0});
    control_ =
        mock_.AddCharacteristic(tracker, "c0af0002-86dd-11e4-9809-0002a5d5c51b", {"write"}, {});
    // Advertised last, when the whole profile is in place.
    mock_.Advertise(device_, -58, {kTrackerService});
  }

  // Scans for the tracker as the plug-in does, then connects the first one found.
  void FindAndConnect() {
    // The assertions here return only from this method, so tests call it inside
    // ASSERT_NO_FATAL_FAILURE to stop when it fails.
    scanner_ = hx_scanner_create(nullptr);
    ASSERT_NE(scanner_, nullptr);
    hx_scanner_set_event_callback(scanner_, ScanLog::Callback, &scan_log_);
    hx_scanner_start(scanner_);
    HXTrackerInfo info;
    ASSERT_TRUE(scan_log_.WaitFound(&info));
    hx_scanner_stop(scanner_);
    EXPECT_STREQ(info.name, "Head tracker");
    tracker_ = hx_tracker_create(&info, nullptr);
    ASSERT_NE(tracker_, nullptr);
    hx_tracker_set_event_callback(tracker_, EventLog::Callback, &log_);
    hx_tracker_connect(tracker_);
    ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, HX_TRACKER_ERROR_NONE));
  }

  // GoogleTest sets up global environments before it constructs a fixture, so the address is asked
  // for after the private bus environment has been set up.
  MockBluez mock_{PrivateSystemBus::Address()};
  std::string device_;
  std::string battery_;
  std::string orientation_;
  std::string calibration_;
  std::string control_;
  _HXScanner* scanner_ = nullptr;
  _HXTracker* tracker_ = nullptr;
  ScanLog scan_log_;
  EventLog log_;
};

TEST_F(TrackerOverBluez, FindsConnectsReadsSubscribesFollowsAStreamAndCentres) {
  ASSERT_NO_FATAL_FAILURE(FindAndConnect());
  const std::vector<Seen> connected = log_.Events();
  // The order of events for one connection. The indexes used below follow this list: 1 is the
  // manufacturer, 3 the battery level, 5 the orientation read at connection.
  const std::vector<int32_t> expected = {
      HX_TRACKER_EVENT_STATE_CHANGED, HX_TRACKER_EVENT_MANUFACTURER, HX_TRACKER_EVENT_FIRMWARE,
      HX_TRACKER_EVENT_BATTERY_LEVEL, HX_TRACKER_EVENT_ADDRESS,      HX_TRACKER_EVENT_ORIENTATION,
      HX_TRACKER_EVENT_STATE_CHANGED};
  EXPECT_EQ(log_.Types(), expected);
  EXPECT_EQ(connected[1].text, "Mock Instruments");
  EXPECT_EQ(connected[2].text, "2.4.1");
  EXPECT_EQ(connected[3].byte, 87);
  EXPECT_EQ(connected[4].address, kTrackerAddress);
  EXPECT_FLOAT_EQ(connected[5].quaternion[3], 1.0f);
  // All three subscriptions must already be in place when the tracker reports itself connected,
  // since nothing is waited for here.
  for (const std::string& characteristic : {battery_, orientation_, calibration_}) {
    EXPECT_TRUE(mock_.IsNotifying(characteristic)) << characteristic << " subscribed in BlueZ";
  }

  // Removes the orientation read at connection, so that values[i] lines up with stream[i].
  log_.Clear();
  // Unit quaternions as x, y, z, w, for example 0.6 squared plus 0.8 squared is 1. The second has
  // negative components, to check signs across the whole path.
  const std::vector<std::vector<double>> stream = {
      {0, 0.6, 0, 0.8}, {0.5, -0.5, 0.5, -0.5}, {0, 0, 0.6, 0.8}, {0, 0, 0, 1}, {0.6, 0, 0, 0.8}};
  for (const std::vector<double>& q : stream)
    mock_.Notify(orientation_, Wire(q[0], q[1], q[2], q[3]));
  ASSERT_TRUE(log_.WaitForCountOf(HX_TRACKER_EVENT_ORIENTATION, stream.size()));
  const std::vector<Seen> values = log_.OfType(HX_TRACKER_EVENT_ORIENTATION);
  for (size_t i = 0; i < stream.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      // The tolerance covers rounding to 30 fraction bits and then to float, both far below 1e-6
      // for these values.
      EXPECT_NEAR(values[i].quaternion[c], stream[i][c], 1e-6)
          << "value " << i << ", component " << c;
    }
  }
  // The first byte selects the report and the third is the flag. The starting value {1, 0, 0} had
  // the flag clear; here it is set.
  mock_.Notify(calibration_, {1, 0, 1});
  ASSERT_TRUE(log_.WaitForType(HX_TRACKER_EVENT_CALIBRATED));
  EXPECT_EQ(hx_tracker_is_calibrated(tracker_), 1);

  hx_tracker_center(tracker_);
  // The control value starts empty, so a match can only come from the centre command's write. It
  // may reach BlueZ after the call returns, hence the repeated check.
  EXPECT_TRUE(Eventually(
      [this] { return mock_.Value(control_) == Text(std::string("heading_reset") + '\0'); }));
}

TEST_F(TrackerOverBluez, LinkLossMidStreamIsTheTrackersLostConnection) {
  ASSERT_NO_FATAL_FAILURE(FindAndConnect());
  // Removes the connection's own orientation event, so that the wait for two counts only the two
  // notified below. Both must arrive before the link is dropped.
  log_.Clear();
  mock_.Notify(orientation_, Wire(0, 0.6, 0, 0.8));
  mock_.Notify(orientation_, Wire(0, 0, 0.6, 0.8));
  ASSERT_TRUE(log_.WaitForCountOf(HX_TRACKER_EVENT_ORIENTATION, 2));
  mock_.DropLink(device_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION));
  EXPECT_EQ(hx_tracker_state(tracker_), HX_TRACKER_STATE_DISCONNECTED);
  EXPECT_EQ(hx_tracker_error(tracker_), HX_TRACKER_ERROR_CONNECTION);

  // The tracker may connect again once BlueZ hears it.
  log_.Clear();
  // Uses the same tracker handle, without a new scan.
  hx_tracker_connect(tracker_);
  ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, HX_TRACKER_ERROR_NONE));
}

}  // namespace
}  // namespace tessaro::tracker::testing
