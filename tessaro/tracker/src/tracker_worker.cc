// The tracker's command worker: the loop, the start, wait and completion rules, and the
// commands themselves. Bluetooth requests are made outside every tracker lock; the completions
// arrive from BLE callbacks through hx_tracker_finish_cmd.
#include "hx_ble_uuid.h"
#include "hx_memory.h"
#include "hx_string.h"
#include "tracker_internal.h"
#include "tracker_registry.h"

namespace tessaro::tracker {
namespace {

constexpr uint16_t kConfigurationDescriptor = 0x2902;
// The descriptor's value is 16 bits, low byte first, so these bytes are 0x0001, the notification
// bit.
constexpr uint8_t kNotificationsOn[] = {0x01, 0x00};

// Holds the command mutex for a scope, early returns included. Copying is deleted because a copy
// would unlock the mutex a second time. Code that goes on to wake the worker or take the tracker's
// mutex closes this scope first.
class CommandLock {
 public:
  explicit CommandLock(_HXTracker* tracker) : tracker_(tracker) {
    hx_mutex_lock(&tracker_->command_mutex);
  }
  ~CommandLock() { hx_mutex_unlock(&tracker_->command_mutex); }
  CommandLock(const CommandLock&) = delete;
  CommandLock& operator=(const CommandLock&) = delete;

 private:
  _HXTracker* tracker_;
};

// Aborts the queued rest of the sequence and queues its failure; the caller holds the command
// mutex. Once the tracker is being destroyed, its own clean up is already queued.
void AbortSequence(_HXTracker* tracker, int32_t tracker_error) {
  // From here the worker passes over the requests and state changes still queued ahead of FAIL,
  // since they test this flag before they act. The callers here check it too, which keeps one
  // failure from being reported twice.
  tracker->aborted = true;
  if (tracker->connection_open) {
    tracker->connection_open = false;
    ReleaseIdentity(tracker);
  }
  if (tracker->destroying) return;
  // The three are queued under one hold of the command mutex. A connect queued from the callback
  // that FAIL raises therefore lands behind CLEANUP and CLEAR_ABORT, and finds the old device gone
  // and the flag cleared.
  _HXTrackerCmd* fail = hx_tracker_cmd_create(HX_TRACKER_CMD_FAIL);
  fail->error = tracker_error;
  QueueCommand(tracker, fail);
  QueueCommand(tracker, hx_tracker_cmd_create(HX_TRACKER_CMD_CLEANUP));
  QueueCommand(tracker, hx_tracker_cmd_create(HX_TRACKER_CMD_CLEAR_ABORT));
}

// The request was never made, or would be ignored by the BLE layer, so no completion will ever
// come: the pending command ends at once, failed or not.
void EndPending(_HXTracker* tracker, int32_t ble_error) {
  {
    CommandLock lock(tracker);
    // Null here means a callback has already ended the command, for example because the link
    // dropped just after it started. That path has dealt with the failure, so nothing is added.
    if (tracker->pending != nullptr) {
      tracker->pending = nullptr;
      if (ble_error != HX_BLE_ERROR_NONE && !tracker->aborted) {
        AbortSequence(tracker, hx_tracker_error_from_ble(ble_error));
      }
    }
  }
  hx_wait_condition_wake_all(&tracker->wait_condition);
}

bool EntryUsable(_HXBleEntry* entry) { return hx_ble_entry_state(entry) != HX_BLE_STATE_INVALID; }

// An entry found invalid after discovery: either the profile lacks it, and the device is still
// discovered, or the link has just been lost and the device's invalidation came in before its
// disconnection report. The failure is then the lost connection, which that report would have
// given had it come first.
int32_t InvalidEntryError(_HXTracker* tracker) {
  if (tracker->device != nullptr &&
      hx_ble_device_state(tracker->device) == HX_BLE_STATE_DISCOVERED) {
    return HX_BLE_ERROR_OPERATION_FAILED;
  }
  return HX_BLE_ERROR_CONNECTION;
}

}  // namespace

void QueueCommand(_HXTracker* tracker, _HXTrackerCmd* command) {
  // The worker frees the command after popping it, so the caller must not use the pointer once it
  // lets go of the command mutex.
  hx_queue_push(tracker->queue, command);
}

}  // namespace tessaro::tracker

using tessaro::tracker::CommandLock;
using tessaro::tracker::EndPending;
using tessaro::tracker::EntryUsable;
using tessaro::tracker::InvalidEntryError;

bool hx_tracker_start_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  // Testing the flags and setting pending under one lock leaves no gap: an abort either comes
  // first and the command is refused, or finds it pending and ends it. The commands call this
  // before they make their request, because an immediate failure can report from inside the
  // request and is matched against pending.
  CommandLock lock(tracker);
  if (tracker->aborted || tracker->destroying) return false;
  tracker->pending = command;
  return true;
}

void hx_tracker_wait_cmd(_HXTracker* tracker) {
  CommandLock lock(tracker);
  // The completion may come before the worker gets here; pending is then null and there is no
  // wait. The test is repeated after each wake, since completions that matched nothing also wake
  // the worker. Setting destroying ends the wait without a completion.
  while (tracker->pending != nullptr && !tracker->destroying) {
    hx_wait_condition_wait(&tracker->wait_condition, &tracker->command_mutex);
  }
  // The worker frees the command block soon after this returns. If destroying ended the wait,
  // pending would still point at it, and a late completion would compare against freed memory.
  tracker->pending = nullptr;
}

// Ends the pending command when type and target fit, and tells the caller whether they did. A null
// service or characteristic matches whichever is pending. A late read report for one
// characteristic, while a read of another is pending, gives false and the worker goes on waiting
// for its own.
bool hx_tracker_finish_cmd(_HXTracker* tracker, int32_t type, _HXTrackerSrv* service,
                           _HXTrackerChr* characteristic, int32_t ble_error) {
  bool matched = false;
  {
    CommandLock lock(tracker);
    const _HXTrackerCmd* pending = tracker->pending;
    matched = pending != nullptr && pending->type == type &&
              (service == nullptr || pending->service == service) &&
              (characteristic == nullptr || pending->characteristic == characteristic);
    if (matched) {
      tracker->pending = nullptr;
      // Once the sequence is aborted, the first error stands and this one is dropped.
      if (ble_error != HX_BLE_ERROR_NONE && !tracker->aborted) {
        tessaro::tracker::AbortSequence(tracker, hx_tracker_error_from_ble(ble_error));
      }
    }
  }
  hx_wait_condition_wake_all(&tracker->wait_condition);
  return matched;
}

// Ends the pending command, whatever its type, as a lost connection. If a failed read has already
// aborted the sequence, the disconnection that follows adds no second FAIL.
void hx_tracker_force_finish_cmd(_HXTracker* tracker) {
  {
    CommandLock lock(tracker);
    if (!tracker->aborted) {
      tracker->pending = nullptr;
      tessaro::tracker::AbortSequence(tracker, HX_TRACKER_ERROR_CONNECTION);
    }
  }
  hx_wait_condition_wake_all(&tracker->wait_condition);
}

void hx_tracker_connect_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  if (tracker->device != nullptr) {
    // A second device would leak the first and let its events finish this sequence.
    EndPending(tracker, HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  _HXBleDeviceInfo info;
  hx_memset(&info, 0, sizeof info);
  hx_strcpy(info.name, tracker->info.name, sizeof info.name);
  if (tracker->info.has_address) {
    hx_memcpy(&info.address, &tracker->info.id.address, sizeof info.address);
  } else {
    hx_memcpy(&info.identifier, &tracker->info.id.identifier, sizeof info.identifier);
  }
  tracker->device =
      hx_ble_device_create(&info, tracker->context, hx_tracker_device_callback, tracker);
  if (tracker->device == nullptr) {
    EndPending(tracker, HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  // The CONNECTED report ends the wait below; a DISCONNECTED report ends it as a failure through
  // hx_tracker_force_finish_cmd.
  hx_ble_device_connect(tracker->device);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_disconnect_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  // A device already disconnected would report nothing more.
  if (tracker->device == nullptr ||
      hx_ble_device_state(tracker->device) == HX_BLE_STATE_DISCONNECTED) {
    // No error is passed, so a disconnect with nothing left to do does not abort the sequence.
    EndPending(tracker, HX_BLE_ERROR_NONE);
    return;
  }
  hx_ble_device_disconnect(tracker->device);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_discover_dev_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  if (tracker->device == nullptr) {
    // A missing parent skips the command without an error, and the discoveries, reads and writes
    // that depend on it skip in the same way. A wrong state, as tested below, fails the sequence
    // instead.
    EndPending(tracker, HX_BLE_ERROR_NONE);
    return;
  }
  if (hx_ble_device_state(tracker->device) != HX_BLE_STATE_CONNECTED) {
    EndPending(tracker, HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  hx_ble_device_discover(tracker->device);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_discover_srv_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  _HXTrackerSrv* service = command->service;
  // A non-null entry means the service was already created for this connection. Replacing the
  // pointer would lose an entry that cleanup has to destroy.
  if (tracker->device == nullptr || service->service != nullptr) {
    EndPending(tracker,
               tracker->device == nullptr ? HX_BLE_ERROR_NONE : HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  service->service = hx_ble_service_create(tracker->device, service->desc->uuid,
                                           hx_tracker_service_callback, service);
  // A service the tracker does not offer gives an invalid entry, which ignores discovery.
  if (service->service == nullptr) {
    EndPending(tracker, HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  if (hx_ble_service_state(service->service) != HX_BLE_STATE_UNDISCOVERED) {
    EndPending(tracker, InvalidEntryError(tracker));
    return;
  }
  hx_ble_service_discover(service->service);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_discover_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  _HXTrackerSrv* service = command->service;
  _HXTrackerChr* characteristic = command->characteristic;
  // Without the service's entry there is nothing to look in, so the command is skipped; an entry
  // of its own that already exists is a failure.
  if (service->service == nullptr || characteristic->characteristic != nullptr) {
    EndPending(tracker,
               service->service == nullptr ? HX_BLE_ERROR_NONE : HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  characteristic->characteristic =
      hx_ble_characteristic_create(service->service, characteristic->desc->uuid,
                                   hx_tracker_characteristic_callback, characteristic);
  if (characteristic->characteristic == nullptr) {
    EndPending(tracker, HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  if (hx_ble_characteristic_state(characteristic->characteristic) != HX_BLE_STATE_UNDISCOVERED) {
    EndPending(tracker, InvalidEntryError(tracker));
    return;
  }
  hx_ble_characteristic_discover(characteristic->characteristic);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_read_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  _HXBleEntry* entry = command->characteristic->characteristic;
  // A null entry skips the read, and one that has become invalid fails the sequence. Otherwise the
  // value arrives in hx_tracker_characteristic_callback, which ends this command before it
  // delivers the value.
  if (entry == nullptr || !EntryUsable(entry)) {
    EndPending(tracker, entry == nullptr ? HX_BLE_ERROR_NONE : InvalidEntryError(tracker));
    return;
  }
  hx_ble_characteristic_read(entry);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_write_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  _HXTrackerChr* characteristic = command->characteristic;
  _HXBleEntry* entry = characteristic->characteristic;
  const HXTrackerMarshalFunc encoder = characteristic->desc->encoder;
  uint8_t* bytes = nullptr;
  uint64_t length = 0;
  // The encoder is tested last, so it runs only when there is an entry to write to. A null text
  // makes hx_tracker_marshal_control return false before it allocates, and the write is dropped
  // without an error.
  if (entry == nullptr || encoder == nullptr || !encoder(&command->value, &bytes, &length)) {
    EndPending(tracker, HX_BLE_ERROR_NONE);
    return;
  }
  if (!EntryUsable(entry)) {
    // The encoder has succeeded by now, so this early return has a block to free as well.
    hx_free(bytes);
    EndPending(tracker, InvalidEntryError(tracker));
    return;
  }
  hx_ble_characteristic_write(entry, bytes, length);
  hx_free(bytes);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_subscribe_chr_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  if (!hx_tracker_start_cmd(tracker, command)) return;
  _HXTrackerChr* characteristic = command->characteristic;
  // A non-null descriptor marks an earlier subscribe on this connection; cleanup sets it back to
  // null.
  if (characteristic->characteristic == nullptr || characteristic->descriptor != nullptr) {
    EndPending(tracker, characteristic->characteristic == nullptr ? HX_BLE_ERROR_NONE
                                                                  : HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  _HXBleUUID uuid;
  hx_ble_uuid_from_i16(&uuid, tessaro::tracker::kConfigurationDescriptor);
  characteristic->descriptor = hx_ble_descriptor_create(
      characteristic->characteristic, uuid, hx_tracker_descriptor_callback, characteristic);
  // A characteristic without a configuration descriptor cannot notify.
  if (characteristic->descriptor == nullptr) {
    EndPending(tracker, HX_BLE_ERROR_OPERATION_FAILED);
    return;
  }
  if (!EntryUsable(characteristic->descriptor)) {
    EndPending(tracker, InvalidEntryError(tracker));
    return;
  }
  // The completion of this write ends SUBSCRIBE. Later values reach the characteristic's callback
  // as HX_BLE_EVENT_VALUE_CHANGED.
  hx_ble_descriptor_write(characteristic->descriptor, tessaro::tracker::kNotificationsOn,
                          sizeof tessaro::tracker::kNotificationsOn);
  hx_tracker_wait_cmd(tracker);
}

void hx_tracker_update_state_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  // The command mutex is never taken inside the tracker mutex: callbacks that run under the
  // tracker mutex queue commands.
  {
    CommandLock lock(tracker);
    // An abort that comes just after this test still has the last word: its FAIL is queued behind
    // this command and sets the state to HX_TRACKER_STATE_DISCONNECTED.
    if (tracker->aborted || tracker->destroying) return;
  }
  hx_mutex_lock(&tracker->mutex);
  // The state is stored and the event raised under one hold of the mutex, so the callback runs
  // while the stored state and the event agree.
  tracker->state = command->state;
  tracker->error = HX_TRACKER_ERROR_NONE;
  _HXTrackerEvent event;
  hx_memset(&event, 0, sizeof event);
  event.state_changed.type = HX_TRACKER_EVENT_STATE_CHANGED;
  event.state_changed.state = command->state;
  event.state_changed.error = HX_TRACKER_ERROR_NONE;
  tessaro::tracker::RaiseEvent(tracker, event);
  hx_mutex_unlock(&tracker->mutex);
}

void hx_tracker_update_error_cmd(_HXTracker* tracker, _HXTrackerCmd* command) {
  // Runs while aborted: it reports the failure that set the flag. During destroy the caller
  // is tearing the tracker down and gets no more events.
  if (tracker->destroying) return;
  hx_mutex_lock(&tracker->mutex);
  tracker->state = HX_TRACKER_STATE_DISCONNECTED;
  tracker->error = command->error;
  _HXTrackerEvent event;
  hx_memset(&event, 0, sizeof event);
  event.state_changed.type = HX_TRACKER_EVENT_STATE_CHANGED;
  event.state_changed.state = HX_TRACKER_STATE_DISCONNECTED;
  event.state_changed.error = command->error;
  tessaro::tracker::RaiseEvent(tracker, event);
  hx_mutex_unlock(&tracker->mutex);
}

void hx_tracker_cleanup_cmd(_HXTracker* tracker, _HXTrackerCmd* /*command*/) {
  // Children go before parents: descriptor, characteristic, service, then device. No tracker lock
  // is held meanwhile, because BLE callbacks take those locks with the device's mutex already
  // held. The pointers are set to null since the next sequence takes a non-null one as already
  // created. Decoded values and their buffers stay.
  for (int s = 0; s < tessaro::tracker::ServiceCount(tracker); ++s) {
    _HXTrackerSrv* service = tessaro::tracker::ServiceAt(tracker, s);
    for (int row = 0; row < tessaro::tracker::CharacteristicCount(service); ++row) {
      _HXTrackerChr* characteristic = tessaro::tracker::CharacteristicAt(service, row);
      hx_ble_descriptor_destroy(characteristic->descriptor);
      characteristic->descriptor = nullptr;
      hx_ble_characteristic_destroy(characteristic->characteristic);
      characteristic->characteristic = nullptr;
    }
    hx_ble_service_destroy(service->service);
    service->service = nullptr;
  }
  hx_ble_device_destroy(tracker->device);
  tracker->device = nullptr;
  CommandLock lock(tracker);
  // Cleared after the last old entry is gone, so that no command starts against a half-dismantled
  // connection.
  tracker->aborted = false;
}

// Commands run one at a time, each to its completion, so a single pending pointer is enough. This
// loop owns the commands it pops and frees them.
void hx_tracker_routine(const void* argument) {
  auto* tracker = static_cast<_HXTracker*>(const_cast<void*>(argument));
  for (;;) {
    auto* command = static_cast<_HXTrackerCmd*>(hx_queue_pop(tracker->queue));
    // Copied because the block is freed before the STOP test at the end of the loop. STOP itself
    // has no case and passes through default.
    const int32_t type = command->type;
    switch (type) {
      case HX_TRACKER_CMD_CONNECT:
        hx_tracker_connect_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_DISCONNECT:
        hx_tracker_disconnect_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_DISCOVER_DEVICE:
        hx_tracker_discover_dev_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_DISCOVER_SERVICE:
        hx_tracker_discover_srv_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_DISCOVER_CHARACTERISTIC:
        hx_tracker_discover_chr_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_READ:
        hx_tracker_read_chr_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_WRITE:
        hx_tracker_write_chr_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_SUBSCRIBE:
        hx_tracker_subscribe_chr_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_SET_STATE:
        hx_tracker_update_state_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_FAIL:
        hx_tracker_update_error_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_CLEANUP:
        hx_tracker_cleanup_cmd(tracker, command);
        break;
      case HX_TRACKER_CMD_CLEAR_ABORT: {
        CommandLock lock(tracker);
        tracker->aborted = false;
        break;
      }
      default:
        break;
    }
    hx_tracker_cmd_destroy(command);
    if (type == HX_TRACKER_CMD_STOP) break;
  }
  // Commands queued behind STOP are freed without being run.
  while (auto* left = static_cast<_HXTrackerCmd*>(hx_queue_try_pop(tracker->queue))) {
    hx_tracker_cmd_destroy(left);
  }
}
