// The callbacks the tracker gives to its BLE objects. They run on the Bluetooth library's queue
// (or on the worker, for an immediate failure) with the BLE device's mutex held, finish the
// pending command and deliver values.
#include "hx_memory.h"
#include "tracker_internal.h"

namespace tessaro::tracker {
namespace {

// Decoding and the callback share one hold of the tracker's mutex, so no other thread can replace
// the value or its buffer in between. The caller already holds the BLE device's mutex, which fixes
// the order as device first, tracker second; code that holds the tracker's mutex must therefore
// not call into the device.
void DeliverValue(_HXTrackerChr* characteristic, const HXBleValueEvent& ble) {
  _HXTracker* tracker = characteristic->tracker;
  const _HXTrackerChrDesc* desc = characteristic->desc;
  if (desc->decoder == nullptr) return;
  hx_mutex_lock(&tracker->mutex);
  // The decoder stands first, so the record is refreshed even for a row without an event or while
  // the tracker is being destroyed. A rejected payload, such as 15 bytes of orientation where 16
  // are needed, keeps the earlier value and raises nothing.
  if (desc->decoder(&characteristic->value, &characteristic->buffer, ble.data, ble.length) &&
      desc->event != HX_TRACKER_NO_EVENT && !tracker->destroying) {
    _HXTrackerEvent event;
    hx_memset(&event, 0, sizeof event);
    event.value.type = desc->event;
    // A shallow copy: text and address values still point into the characteristic's buffer, which
    // the next value may move. A callback that needs them later has to copy the bytes before it
    // returns.
    event.value.value = characteristic->value;
    RaiseEvent(tracker, event);
  }
  hx_mutex_unlock(&tracker->mutex);
}

}  // namespace

// DeliverValue and the worker's state commands call this with the mutex already held, so the mutex
// has to let its owner lock it again.
void RaiseEvent(_HXTracker* tracker, const _HXTrackerEvent& event) {
  hx_mutex_lock(&tracker->mutex);
  if (tracker->callback != nullptr) tracker->callback(&event, tracker, tracker->user);
  hx_mutex_unlock(&tracker->mutex);
}

}  // namespace tessaro::tracker

void hx_tracker_device_callback(const HXBleEvent* event, _HXBleDevice* /*sender*/, void* user) {
  auto* tracker = static_cast<_HXTracker*>(user);
  switch (event->type) {
    case HX_BLE_EVENT_STATE_CHANGED:
      if (event->state_changed.state == HX_BLE_STATE_CONNECTED) {
        hx_tracker_finish_cmd(tracker, HX_TRACKER_CMD_CONNECT, nullptr, nullptr,
                              event->state_changed.error);
      } else if (event->state_changed.state == HX_BLE_STATE_DISCONNECTED) {
        // Without a disconnect of ours pending, the connection failed or was lost.
        if (!hx_tracker_finish_cmd(tracker, HX_TRACKER_CMD_DISCONNECT, nullptr, nullptr,
                                   event->state_changed.error)) {
          // A link lost during a read, for example, finds READ pending and not DISCONNECT, so the
          // call above returns false and this one ends the read as a lost connection.
          hx_tracker_force_finish_cmd(tracker);
        }
      }
      break;
    case HX_BLE_EVENT_DISCOVERED:
      hx_tracker_finish_cmd(tracker, HX_TRACKER_CMD_DISCOVER_DEVICE, nullptr, nullptr,
                            event->discovered.error);
      break;
    default:
      break;
  }
}

void hx_tracker_service_callback(const HXBleEvent* event, _HXBleEntry* /*sender*/, void* user) {
  auto* service = static_cast<_HXTrackerSrv*>(user);
  if (event->type == HX_BLE_EVENT_DISCOVERED) {
    hx_tracker_finish_cmd(service->tracker, HX_TRACKER_CMD_DISCOVER_SERVICE, service, nullptr,
                          event->discovered.error);
  }
}

void hx_tracker_characteristic_callback(const HXBleEvent* event, _HXBleEntry* /*sender*/,
                                        void* user) {
  auto* characteristic = static_cast<_HXTrackerChr*>(user);
  _HXTracker* tracker = characteristic->tracker;
  switch (event->type) {
    case HX_BLE_EVENT_DISCOVERED:
      hx_tracker_finish_cmd(tracker, HX_TRACKER_CMD_DISCOVER_CHARACTERISTIC, nullptr,
                            characteristic, event->discovered.error);
      break;
    case HX_BLE_EVENT_VALUE_READ:
      // A read that failed, or that was given up, carries no value of its own.
      if (hx_tracker_finish_cmd(tracker, HX_TRACKER_CMD_READ, nullptr, characteristic,
                                event->value.error) &&
          event->value.error == HX_BLE_ERROR_NONE) {
        tessaro::tracker::DeliverValue(characteristic, event->value);
      }
      break;
    case HX_BLE_EVENT_VALUE_WRITTEN:
      hx_tracker_finish_cmd(tracker, HX_TRACKER_CMD_WRITE, nullptr, characteristic,
                            event->value.error);
      break;
    case HX_BLE_EVENT_VALUE_CHANGED:
      // A notification answers no command, so the pending one is left alone.
      tessaro::tracker::DeliverValue(characteristic, event->value);
      break;
    default:
      break;
  }
}

void hx_tracker_descriptor_callback(const HXBleEvent* event, _HXBleEntry* /*sender*/, void* user) {
  // The descriptor has no record of its own. Its characteristic is the user pointer, and the
  // pending SUBSCRIBE command is matched by that same record.
  auto* characteristic = static_cast<_HXTrackerChr*>(user);
  if (event->type == HX_BLE_EVENT_VALUE_WRITTEN) {
    hx_tracker_finish_cmd(characteristic->tracker, HX_TRACKER_CMD_SUBSCRIBE, nullptr,
                          characteristic, event->value.error);
  }
}
