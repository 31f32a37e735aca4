#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

#include "hx_quaternion.h"
#include "hx_scanner.h"
#include "hx_tracker.h"

// The renderer bridge's side of head tracking: one tracker scanner, and at most one tracker,
// made from the first report of a scan and connected at once. Orientation events reach the
// owner as unit quaternions; diagnostics (scan and disconnect errors, manufacturer, firmware,
// address, calibration) go to standard output.
//
// Threads: scanner events and value events arrive on the Bluetooth library's queue, state
// changes on the tracker's worker. The callbacks never wait for the message thread: they touch
// only atomics, the orientation sink and, for a found tracker, `trackerLock`, which no one holds
// while calling into the tracker library's destroy functions. The queries may be called from
// any thread; scan, connectTracker, center and the destructor belong to the message thread.
class BinauralHeadTracker {
 public:
  // Receives every orientation the tracker reports, made unit length; values that are not
  // finite or have no length are dropped. Runs on the Bluetooth library's queue.
  using OrientationSink = std::function<void(const _HXQuaternion&)>;

  // Creates the scanner and starts scanning.
  explicit BinauralHeadTracker(OrientationSink sink);
  // The scanner goes first, then the tracker; events that arrive meanwhile do nothing.
  ~BinauralHeadTracker();
  BinauralHeadTracker(const BinauralHeadTracker&) = delete;
  BinauralHeadTracker& operator=(const BinauralHeadTracker&) = delete;

  // Destroys the tracker this client holds, if any, and scans again; the first tracker the new
  // scan reports becomes this client's tracker.
  void scan();
  // Makes a tracker from the last report when this client has none (what a scan report does).
  void connectTracker();
  // Queues the tracker's heading reset; false, nothing sent, when not connected.
  bool center();

  // This client has a tracker and that tracker is connected.
  bool isConnected() const noexcept;
  // The connected tracker's advertised name; empty when not connected.
  juce::String getName() const;
  // The last battery report in percent, 0 before the first.
  int getBatteryPercent() const noexcept { return batteryPercent.load(); }

  // Unit length, or false (q unchanged) for a value that is not finite or has no length.
  static bool normalise(_HXQuaternion& q) noexcept;

 private:
  static void scannerCallback(const _HXTrackerEvent* event, _HXScanner* sender, void* user);
  static void trackerCallback(const _HXTrackerEvent* event, _HXTracker* sender, void* user);
  void scannerEvent(const _HXTrackerEvent& event);
  void trackerEvent(const _HXTrackerEvent& event, _HXTracker* sender);
  // With trackerLock held: a tracker from `found`, connected, unless one exists.
  void createTracker();
  // Takes the tracker out (under trackerLock) and destroys it (outside).
  void destroyTracker();

  const OrientationSink sink;
  std::atomic<bool> closing{false};
  _HXScanner* scanner = nullptr;

  mutable std::mutex trackerLock;
  _HXTracker* tracker = nullptr;
  HXTrackerInfo found{};
  bool trackerFound = false;
  juce::String trackerName;

  // What the callbacks read without trackerLock: events from a tracker that is being replaced
  // are told apart by `current`.
  std::atomic<_HXTracker*> current{nullptr};
  std::atomic<int32_t> state{HX_TRACKER_STATE_DISCONNECTED};
  std::atomic<int> batteryPercent{0};
};
