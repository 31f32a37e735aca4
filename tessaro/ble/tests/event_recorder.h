// Records the events of scanners, devices and entries, copied out of the callback, and lets a
// test wait for them with a time-out.
#ifndef TESSARO_BLE_TESTS_EVENT_RECORDER_H
#define TESSARO_BLE_TESTS_EVENT_RECORDER_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "hx_ble.h"
#include "hx_memory.h"
#include "hx_string.h"

namespace tessaro::ble::testing {

struct RecordedEvent {
  int32_t type = -1;
  int32_t state = -1;
  int32_t error = -1;
  bool has_data = false;
  std::vector<uint8_t> data;
  bool has_uuids = false;
  std::vector<_HXBleUUID> uuids;
  _HXBleDeviceInfo info{};
};

class EventRecorder {
 public:
  static void OnScanner(const HXBleEvent* event, _HXBleScanner*, void* user) {
    static_cast<EventRecorder*>(user)->Record(*event);
  }
  static void OnDevice(const HXBleEvent* event, _HXBleDevice*, void* user) {
    static_cast<EventRecorder*>(user)->Record(*event);
  }
  static void OnEntry(const HXBleEvent* event, _HXBleEntry* entry, void* user) {
    auto* recorder = static_cast<EventRecorder*>(user);
    recorder->Record(*event);
    if (recorder->on_entry_event) recorder->on_entry_event(entry, *event);
  }

  void Record(const HXBleEvent& event) {
    RecordedEvent copy;
    copy.type = event.type;
    switch (event.type) {
      case HX_BLE_EVENT_SCAN_RESULT:
        copy.info = event.scan_result.info;
        break;
      case HX_BLE_EVENT_SCAN_FAILED:
        copy.error = event.scan_failed.error;
        break;
      case HX_BLE_EVENT_STATE_CHANGED:
        copy.state = event.state_changed.state;
        copy.error = event.state_changed.error;
        break;
      case HX_BLE_EVENT_DISCOVERED:
        copy.error = event.discovered.error;
        copy.has_uuids = event.discovered.uuids != nullptr;
        if (copy.has_uuids) {
          for (size_t i = 0; i < hx_array_size(event.discovered.uuids); ++i) {
            copy.uuids.push_back(
                *static_cast<const _HXBleUUID*>(hx_array_at(event.discovered.uuids, i)));
          }
        }
        break;
      case HX_BLE_EVENT_VALUE_READ:
      case HX_BLE_EVENT_VALUE_WRITTEN:
      case HX_BLE_EVENT_VALUE_CHANGED:
        copy.error = event.value.error;
        copy.has_data = event.value.data != nullptr;
        if (copy.has_data)
          copy.data.assign(event.value.data, event.value.data + event.value.length);
        break;
      default:
        break;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(copy);
    }
    changed_.notify_all();
  }

  // True once at least count events were recorded, false after timeout.
  bool WaitFor(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
  }

  std::vector<RecordedEvent> events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  size_t size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
  }

  RecordedEvent last() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.empty() ? RecordedEvent{} : events_.back();
  }

  // Runs inside an entry's callback, with the device mutex held.
  std::function<void(_HXBleEntry*, const HXBleEvent&)> on_entry_event;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<RecordedEvent> events_;
};

inline _HXBleUUID UuidFromText(const char* text) {
  _HXBleUUID uuid;
  hx_ble_uuid_from_str(&uuid, text);
  return uuid;
}

inline bool SameUuid(const _HXBleUUID& a, const _HXBleUUID& b) {
  char x[37];
  char y[37];
  hx_ble_uuid_to_str(&a, x);
  hx_ble_uuid_to_str(&b, y);
  return std::string(x) == y;
}

}  // namespace tessaro::ble::testing

#endif
