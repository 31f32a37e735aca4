#include "BinauralHeadTracker.h"

#include <cmath>
#include <cstdio>
#include <cstring>

BinauralHeadTracker::BinauralHeadTracker(OrientationSink orientationSink)
    : sink(std::move(orientationSink)) {
  scanner = hx_scanner_create(nullptr);
  if (scanner == nullptr) return;
  hx_scanner_set_event_callback(scanner, &BinauralHeadTracker::scannerCallback, this);
  hx_scanner_start(scanner);
}

BinauralHeadTracker::~BinauralHeadTracker() {
  closing.store(true);
  // A scanner callback already past its check may still make a tracker; once the scanner is
  // destroyed none is running, so the tracker found below is the last one.
  hx_scanner_destroy(scanner);
  destroyTracker();
}

void BinauralHeadTracker::scan() {
  destroyTracker();
  hx_scanner_start(scanner);
}

void BinauralHeadTracker::connectTracker() {
  {
    const std::lock_guard<std::mutex> lock(trackerLock);
    if (!trackerFound) return;
    createTracker();
  }
  // Outside trackerLock: a scanner callback holds the scanner's mutex while it waits for it.
  hx_scanner_stop(scanner);
}

bool BinauralHeadTracker::center() {
  _HXTracker* connected = nullptr;
  {
    const std::lock_guard<std::mutex> lock(trackerLock);
    if (!isConnected()) return false;
    connected = tracker;
  }
  // Only the message thread destroys trackers, so this one outlives the call; queuing it
  // outside trackerLock keeps that lock clear of the tracker's own command lock.
  hx_tracker_center(connected);
  return true;
}

bool BinauralHeadTracker::isConnected() const noexcept {
  return current.load() != nullptr && state.load() == HX_TRACKER_STATE_CONNECTED;
}

juce::String BinauralHeadTracker::getName() const {
  const std::lock_guard<std::mutex> lock(trackerLock);
  return isConnected() ? trackerName : juce::String();
}

bool BinauralHeadTracker::normalise(_HXQuaternion& q) noexcept {
  const double norm =
      std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
  if (!std::isfinite(norm) || norm < 1e-6) return false;
  q = {static_cast<float>(q.x / norm), static_cast<float>(q.y / norm),
       static_cast<float>(q.z / norm), static_cast<float>(q.w / norm)};
  return true;
}

void BinauralHeadTracker::scannerCallback(const _HXTrackerEvent* event, _HXScanner*, void* user) {
  static_cast<BinauralHeadTracker*>(user)->scannerEvent(*event);
}

void BinauralHeadTracker::trackerCallback(const _HXTrackerEvent* event, _HXTracker* sender,
                                          void* user) {
  static_cast<BinauralHeadTracker*>(user)->trackerEvent(*event, sender);
}

void BinauralHeadTracker::scannerEvent(const _HXTrackerEvent& event) {
  if (closing.load()) return;
  if (event.type == HX_TRACKER_EVENT_FOUND) {
    {
      const std::lock_guard<std::mutex> lock(trackerLock);
      found = event.found.info;
      trackerFound = true;
      createTracker();
    }
    // The scan has done its work with its first report; later ones are ignored while a
    // tracker exists.
    hx_scanner_stop(scanner);
  } else if (event.type == HX_TRACKER_EVENT_SCAN_FAILED && event.scan_failed.error != 0) {
    std::printf("ERROR: Scan finished with error: %d\n", event.scan_failed.error);
  }
}

void BinauralHeadTracker::createTracker() {
  if (tracker != nullptr) return;
  // Null while another tracker (another plug-in instance) holds the device.
  tracker = hx_tracker_create(&found, nullptr);
  if (tracker == nullptr) return;
  trackerName = juce::String::fromUTF8(found.name, static_cast<int>(strnlen(found.name, 64)));
  current.store(tracker);
  hx_tracker_set_event_callback(tracker, &BinauralHeadTracker::trackerCallback, this);
  hx_tracker_connect(tracker);
}

void BinauralHeadTracker::destroyTracker() {
  _HXTracker* old = nullptr;
  {
    const std::lock_guard<std::mutex> lock(trackerLock);
    old = tracker;
    tracker = nullptr;
    current.store(nullptr);
  }
  // No callback of the old tracker runs once this returns, so the state set after it stays.
  hx_tracker_destroy(old);
  state.store(HX_TRACKER_STATE_DISCONNECTED);
}

void BinauralHeadTracker::trackerEvent(const _HXTrackerEvent& event, _HXTracker* sender) {
  if (closing.load() || sender != current.load()) return;
  const HXTrackerValue& value = event.value.value;
  switch (event.type) {
    case HX_TRACKER_EVENT_STATE_CHANGED:
      if (event.state_changed.error != 0)
        std::printf("ERROR: Tracker disconnected with error: %d\n", event.state_changed.error);
      state.store(event.state_changed.state);
      break;
    case HX_TRACKER_EVENT_MANUFACTURER:
      std::printf(" - Manufacturer: %s\n", value.text);
      break;
    case HX_TRACKER_EVENT_FIRMWARE:
      std::printf(" - Firmware: %s\n", value.text);
      break;
    case HX_TRACKER_EVENT_ADDRESS:
      std::printf(" - Address: %02X:%02X:%02X:%02X:%02X:%02X\n", value.address[0], value.address[1],
                  value.address[2], value.address[3], value.address[4], value.address[5]);
      break;
    case HX_TRACKER_EVENT_BATTERY_LEVEL:
      batteryPercent.store(value.byte);
      break;
    case HX_TRACKER_EVENT_ORIENTATION: {
      _HXQuaternion q = {value.quaternion[0], value.quaternion[1], value.quaternion[2],
                         value.quaternion[3]};
      if (normalise(q)) sink(q);
      break;
    }
    case HX_TRACKER_EVENT_CALIBRATED:
      std::printf(" - Calibrated: %s\n", value.byte != 0 ? "yes" : "no");
      break;
    default:
      break;
  }
}
