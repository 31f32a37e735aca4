// The environment setting installs its simulated tracker once per process, so this suite runs
// in an executable of its own and never resets the radio.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "hx_scanner.h"
#include "tracker_test_support.h"

namespace tessaro::tracker::testing {
namespace {

struct Found {
  std::mutex mutex;
  std::condition_variable changed;
  bool found = false;
  HXTrackerInfo info{};
};

void OnScan(const _HXTrackerEvent* event, _HXScanner* scanner, void* user) {
  if (event->type != HX_TRACKER_EVENT_FOUND) return;
  auto* found = static_cast<Found*>(user);
  {
    std::lock_guard<std::mutex> lock(found->mutex);
    found->found = true;
    found->info = event->found.info;
  }
  hx_scanner_stop(scanner);
  found->changed.notify_all();
}

// Yaw of a rotation about the vertical axis, in degrees.
float YawDegrees(const Seen& seen) {
  return 2.0f * std::atan2(seen.quaternion[1], seen.quaternion[3]) * 180.0f / 3.14159265f;
}

TEST(SimulatedTrackerSetting, GivesAHostATrackerThatTurnsSlowly) {
  ASSERT_EQ(setenv("TESSARO_SIMULATED_TRACKER", "1", 1), 0);
  _HXScanner* scanner = hx_scanner_create(nullptr);
  ASSERT_NE(scanner, nullptr);
  Found found;
  hx_scanner_set_event_callback(scanner, OnScan, &found);
  hx_scanner_start(scanner);
  {
    std::unique_lock<std::mutex> lock(found.mutex);
    ASSERT_TRUE(found.changed.wait_for(lock, kTimeout, [&] { return found.found; }));
  }
  EXPECT_STREQ(found.info.name, "Simulated head tracker");

  EventLog log;
  _HXTracker* tracker = hx_tracker_create(&found.info, nullptr);
  ASSERT_NE(tracker, nullptr);
  hx_tracker_set_event_callback(tracker, EventLog::Callback, &log);
  hx_tracker_connect(tracker);
  ASSERT_TRUE(log.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
  // Notifications arrive every 20 ms; wait for a few after the connection.
  const size_t at_connection = log.OfType(HX_TRACKER_EVENT_ORIENTATION).size();
  ASSERT_TRUE(log.WaitForCountOf(HX_TRACKER_EVENT_ORIENTATION, at_connection + 5));
  const std::vector<Seen> turns = log.OfType(HX_TRACKER_EVENT_ORIENTATION);
  ASSERT_GE(turns.size(), at_connection + 5);
  const Seen& last = turns.back();
  EXPECT_NEAR(last.quaternion[0], 0.0f, 1e-6f);
  EXPECT_NEAR(last.quaternion[2], 0.0f, 1e-6f);
  const float norm = std::hypot(last.quaternion[1], last.quaternion[3]);
  EXPECT_NEAR(norm, 1.0f, 1e-5f);
  const float turned = YawDegrees(last) - YawDegrees(turns[at_connection]);
  EXPECT_GT(turned, 0.0f) << "keeps turning one way";
  EXPECT_LT(turned, 90.0f) << "slowly";

  hx_tracker_destroy(tracker);
  hx_scanner_destroy(scanner);
}

}  // namespace
}  // namespace tessaro::tracker::testing
