// A host process without a system bus, as inside a sandbox or a minimal container: the tracker
// library chooses BlueZ, never waits for it, and reports Bluetooth as unsupported.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "scan_log.h"

namespace tessaro::tracker::testing {
namespace {

// Registered during static initialisation, so SetUp runs before the first test and the library
// finds the variables already changed. GoogleTest owns and deletes the object.
class NoSystemBus : public ::testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/tessaro-no-bus-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    // Nothing creates this socket in the new folder, so a connection attempt has no listener to
    // reach.
    const std::string nowhere = "unix:path=" + folder_ + "/bus";
    ASSERT_EQ(setenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere.c_str(), 1), 0);
    unsetenv("TESSARO_SIMULATED_TRACKER");
  }
  void TearDown() override { rmdir(folder_.c_str()); }

 private:
  std::string folder_;
};

::testing::Environment* const kNoSystemBus = ::testing::AddGlobalTestEnvironment(new NoSystemBus);

TEST(TrackerWithoutSystemBus, EveryScanFailsAsUnsupported) {
  ScanLog log;
  _HXScanner* scanner = hx_scanner_create(nullptr);
  ASSERT_NE(scanner, nullptr);
  hx_scanner_set_event_callback(scanner, ScanLog::Callback, &log);
  hx_scanner_start(scanner);
  EXPECT_EQ(log.WaitFailure(1), HX_TRACKER_ERROR_UNSUPPORTED);
  EXPECT_FALSE(hx_scanner_is_active(scanner));
  // Starting again after a failure must produce a second failure event, not silence.
  hx_scanner_start(scanner);
  EXPECT_EQ(log.WaitFailure(2), HX_TRACKER_ERROR_UNSUPPORTED);
  hx_scanner_destroy(scanner);
}

TEST(TrackerWithoutSystemBus, ConnectingATrackerEndsDisconnectedWithAConnectionError) {
  // Declared before the tracker and destroyed after it, because the callback holds its address.
  EventLog log;
  const HXTrackerInfo info = InfoFor(TrackerIdentifier(7), "Head tracker");
  _HXTracker* tracker = hx_tracker_create(&info, nullptr);
  ASSERT_NE(tracker, nullptr);
  hx_tracker_set_event_callback(tracker, EventLog::Callback, &log);
  hx_tracker_connect(tracker);
  EXPECT_TRUE(log.WaitForState(HX_TRACKER_STATE_DISCONNECTED, HX_TRACKER_ERROR_CONNECTION));
  hx_tracker_destroy(tracker);
}

}  // namespace
}  // namespace tessaro::tracker::testing
