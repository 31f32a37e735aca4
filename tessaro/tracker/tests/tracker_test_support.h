// Shared pieces of the tracker's threaded tests: a recorder of tracker events with bounded
// waits, and a fixture that resets the simulated radio and adds a simulated tracker.
#ifndef TESSARO_TRACKER_TESTS_TRACKER_TEST_SUPPORT_H
#define TESSARO_TRACKER_TESTS_TRACKER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hx_ble_sim.h"
#include "hx_tracker.h"
#include "hx_tracker_sim.h"

namespace tessaro::tracker::testing {

// Upper bound of a single wait: a condition that is met ends the wait early, so only a failing one
// costs the full five seconds.
constexpr auto kTimeout = std::chrono::seconds(5);

// What a callback saw, copied out of the event record (which lives only during the callback).
struct Seen {
  // The -1 defaults stay in place for events that carry no state or error, so such a record cannot
  // pass for state 0 with error 0.
  int32_t type = -1;
  int32_t state = -1;
  int32_t error = -1;
  std::string text;
  std::vector<uint8_t> address;
  uint8_t byte = 0;
  float quaternion[4] = {0, 0, 0, 0};
};

// The type is compared as well, because state and error are filled in for state changes alone.
inline bool IsState(const Seen& seen, int32_t state, int32_t error) {
  return seen.type == HX_TRACKER_EVENT_STATE_CHANGED && seen.state == state && seen.error == error;
}

class EventLog {
 public:
  // Static, so that it can be registered as a plain function pointer; the user argument must be
  // the EventLog that is to receive the events.
  static void Callback(const _HXTrackerEvent* event, _HXTracker* tracker, void* user) {
    static_cast<EventLog*>(user)->Record(*event, tracker);
  }

  // Copies the fields that belong to the event's type, stores the copy under the mutex, then runs
  // the hook and wakes the waiters. A type without a case is still stored, with just its type set,
  // so WaitForType and Types see it.
  void Record(const _HXTrackerEvent& event, _HXTracker* tracker) {
    Seen seen;
    seen.type = event.type;
    switch (event.type) {
      case HX_TRACKER_EVENT_STATE_CHANGED:
        seen.state = event.state_changed.state;
        seen.error = event.state_changed.error;
        break;
      case HX_TRACKER_EVENT_MANUFACTURER:
      case HX_TRACKER_EVENT_FIRMWARE:
        seen.text = event.value.value.text;
        break;
      case HX_TRACKER_EVENT_ADDRESS:
        seen.address.assign(event.value.value.address, event.value.value.address + 6);
        break;
      case HX_TRACKER_EVENT_BATTERY_LEVEL:
      case HX_TRACKER_EVENT_CALIBRATED:
        seen.byte = event.value.value.byte;
        break;
      case HX_TRACKER_EVENT_ORIENTATION:
        std::memcpy(seen.quaternion, event.value.value.quaternion, sizeof seen.quaternion);
        break;
    }
    // The hook is copied under the lock and called after its release. It may therefore call
    // Events, Clear or even SetHook on this log, which would lock the non-recursive mutex a second
    // time if it were still held. The event is already stored by then, so a wait that starts
    // meanwhile can succeed before the hook has returned.
    std::function<void(const Seen&, _HXTracker*)> hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(seen);
      hook = hook_;
    }
    if (hook) hook(seen, tracker);
    changed_.notify_all();
  }

  // Runs inside the callback, on the thread that raised the event.
  void SetHook(std::function<void(const Seen&, _HXTracker*)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }

  // Waits (bounded) until an event satisfying the predicate has been seen.
  bool WaitFor(const std::function<bool(const Seen&)>& predicate) {
    // The whole log is searched, so an event that arrived before the call counts too; call Clear
    // first to wait for a new one. The predicate runs with the mutex held and must not call back
    // into this log.
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [&] {
      for (const Seen& seen : events_) {
        if (predicate(seen)) return true;
      }
      return false;
    });
  }

  // The count covers everything since the last Clear, not since this call: with two matching
  // events already stored, a count of 3 waits for one more.
  bool WaitForCountOf(int32_t type, size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [&] {
      size_t seen = 0;
      for (const Seen& event : events_) seen += event.type == type ? 1 : 0;
      return seen >= count;
    });
  }

  bool WaitForState(int32_t state, int32_t error) {
    return WaitFor([=](const Seen& seen) { return IsState(seen, state, error); });
  }

  bool WaitForType(int32_t type) {
    return WaitFor([=](const Seen& seen) { return seen.type == type; });
  }

  // Returns a copy, which stays valid while callbacks go on appending.
  std::vector<Seen> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  std::vector<Seen> OfType(int32_t type) {
    std::vector<Seen> found;
    // Events takes the lock for the copy only; the filtering then works on that snapshot.
    for (const Seen& seen : Events()) {
      if (seen.type == type) found.push_back(seen);
    }
    return found;
  }

  std::vector<int32_t> Types() {
    std::vector<int32_t> types;
    for (const Seen& seen : Events()) types.push_back(seen.type);
    return types;
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Seen> events_;
  std::function<void(const Seen&, _HXTracker*)> hook_;
};

// Identifiers differ in their last byte alone, so different arguments give different trackers.
inline _HXBleUUID TrackerIdentifier(uint8_t last) {
  return {0x7E57AB1E, 0x0002, 0x4000, {0x81, 0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, last}};
}

inline HXTrackerInfo InfoFor(_HXBleUUID identifier, const char* name) {
  HXTrackerInfo info;
  std::memset(&info, 0, sizeof info);
  // The copy stops one byte short of the field, and the memset has zeroed that byte, so a name
  // that is too long is cut but still terminated.
  std::strncpy(info.name, name, sizeof info.name - 1);
  std::memcpy(&info.id.identifier, &identifier, sizeof identifier);
  return info;
}

// Every test starts from an empty, powered-on radio with one simulated tracker.
class SimulatedTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { hx_ble_sim_reset(); }

  void TearDown() override {
    // The tracker goes first, since the live-object count below is expected to be zero only once
    // its teardown has drained. The count is read before the reset, so that it describes what the
    // test left behind.
    hx_tracker_destroy(tracker_);
    EXPECT_EQ(hx_ble_sim_drain(5000), 1);
    EXPECT_EQ(hx_ble_sim_live_objects(), 0u) << "every BLE object is torn down";
    hx_ble_sim_reset();
  }

  // The helpers with ASSERT_ macros return void because those macros leave the function by a plain
  // return.
  void AddTracker(unsigned without = 0) {
    peripheral_ = hx_tracker_sim_add(TrackerIdentifier(1), "Head tracker", without);
    ASSERT_NE(peripheral_, nullptr);
  }

  void CreateTracker() {
    // Uses the same identifier as AddTracker, which ties the created tracker to the simulated
    // peripheral.
    const HXTrackerInfo info = InfoFor(TrackerIdentifier(1), "Head tracker");
    tracker_ = hx_tracker_create(&info, nullptr);
    ASSERT_NE(tracker_, nullptr);
    // The log's address is handed out here, so the log must outlive the tracker; as a fixture
    // member it is destroyed only after TearDown has run.
    hx_tracker_set_event_callback(tracker_, EventLog::Callback, &log_);
  }

  void ConnectFully() {
    AddTracker();
    CreateTracker();
    hx_tracker_connect(tracker_);
    ASSERT_TRUE(log_.WaitForState(HX_TRACKER_STATE_CONNECTED, 0));
  }

  // Lets everything in flight arrive, so that a test can check that nothing more came: the
  // worker may still be running commands queued by the last completion.
  void Settle() {
    ASSERT_EQ(hx_ble_sim_drain(5000), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(hx_ble_sim_drain(5000), 1);
  }

  _HXBleSimPeripheral* peripheral_ = nullptr;
  _HXTracker* tracker_ = nullptr;
  EventLog log_;
};

}  // namespace tessaro::tracker::testing

#endif
