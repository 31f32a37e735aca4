// The tracker's public operations: create and destroy, the sequences the caller queues, and
// the getters.
#include <vector>

#include "hx_error.h"
#include "hx_memory.h"
#include "hx_string.h"
#include "tracker_internal.h"
#include "tracker_registry.h"

namespace tessaro::tracker {
namespace {

// Holds a mutex for the length of a scope, so early returns release it too. It cannot be copied,
// since a copy would unlock the same mutex a second time.
class Lock {
 public:
  explicit Lock(_HXMutex* mutex) : mutex_(mutex) { hx_mutex_lock(mutex_); }
  ~Lock() { hx_mutex_unlock(mutex_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  _HXMutex* mutex_;
};

_HXTrackerCmd* SetState(int32_t state) {
  _HXTrackerCmd* command = hx_tracker_cmd_create(HX_TRACKER_CMD_SET_STATE);
  command->state = state;
  return command;
}

// Commands start zeroed, so what is not set here stays null or zero. Reads, writes and
// subscriptions pass a null service; only the discovery commands name one.
_HXTrackerCmd* ForCharacteristic(int32_t type, _HXTrackerSrv* service,
                                 _HXTrackerChr* characteristic) {
  _HXTrackerCmd* command = hx_tracker_cmd_create(type);
  command->service = service;
  command->characteristic = characteristic;
  return command;
}

void BuildServices(_HXTracker* tracker) {
  tracker->services = hx_array_create(sizeof(_HXTrackerSrv));
  // Records are handed to the BLE layer by address: reserve everything before filling.
  hx_array_reserve(tracker->services, HX_TRACKER_SERVICE_COUNT);
  for (int index = 0; index < HX_TRACKER_SERVICE_COUNT; ++index) {
    // A blank record is pushed and then filled in its slot, so that hx_tracker_srv_init sees the
    // record's lasting address and not that of this local variable.
    _HXTrackerSrv service{};
    hx_array_push_back(tracker->services, &service);
    auto* slot = static_cast<_HXTrackerSrv*>(hx_array_back(tracker->services));
    // False means an all-zero UUID ended the table, and nothing needs destroying, so removing the
    // slot is enough. If index 2 ended it, two services would remain. Stopping here keeps each
    // record at its table position, which the HX_TRACKER_SERVICE_* lookups rely on.
    if (!hx_tracker_srv_init(slot, tracker, index)) {
      hx_array_pop_back(tracker->services);
      break;
    }
  }
}

// Built before the command mutex is taken, since reading a stored value needs the tracker
// mutex, which is never taken inside the command mutex.
std::vector<_HXTrackerCmd*> BuildConnectSequence(_HXTracker* tracker) {
  std::vector<_HXTrackerCmd*> sequence;
  sequence.push_back(SetState(HX_TRACKER_STATE_CONNECTING));
  sequence.push_back(hx_tracker_cmd_create(HX_TRACKER_CMD_CONNECT));
  sequence.push_back(hx_tracker_cmd_create(HX_TRACKER_CMD_DISCOVER_DEVICE));
  for (int s = 0; s < ServiceCount(tracker); ++s) {
    _HXTrackerSrv* service = ServiceAt(tracker, s);
    // A service is discovered before its characteristics, and each characteristic before it is
    // read, written or subscribed to, since the worker runs the queue one command at a time.
    sequence.push_back(ForCharacteristic(HX_TRACKER_CMD_DISCOVER_SERVICE, service, nullptr));
    for (int row = 0; row < CharacteristicCount(service); ++row) {
      _HXTrackerChr* characteristic = CharacteristicAt(service, row);
      const int32_t flags = characteristic->desc->flags;
      sequence.push_back(
          ForCharacteristic(HX_TRACKER_CMD_DISCOVER_CHARACTERISTIC, service, characteristic));
      // The flags are independent bits. A row with flags 5 (read and subscribe) yields three
      // commands: discover, read, subscribe.
      if (flags & HX_TRACKER_FLAG_READ) {
        sequence.push_back(ForCharacteristic(HX_TRACKER_CMD_READ, nullptr, characteristic));
      }
      if (flags & HX_TRACKER_FLAG_WRITE) {
        _HXTrackerCmd* write = ForCharacteristic(HX_TRACKER_CMD_WRITE, nullptr, characteristic);
        Lock lock(&tracker->mutex);
        // The command takes its own copy of the value at the time of the connect call. The tracker
        // mutex guards the stored value against a decoder changing it during the copy.
        write->value = characteristic->value;
        sequence.push_back(write);
      }
      if (flags & HX_TRACKER_FLAG_SUBSCRIBE) {
        sequence.push_back(ForCharacteristic(HX_TRACKER_CMD_SUBSCRIBE, nullptr, characteristic));
      }
    }
  }
  // Queued last, so the connected state is reported only after the whole profile has been walked.
  // A failed step aborts the rest of the sequence, this command included.
  sequence.push_back(SetState(HX_TRACKER_STATE_CONNECTED));
  return sequence;
}

// Queues a text for the control characteristic and returns without waiting for the write. Only the
// pointer is stored, so text must stay valid until the worker has encoded it; the callers pass
// string literals, which live as long as the program. A profile without the control row makes this
// do nothing.
void QueueControl(_HXTracker* tracker, const char* text) {
  _HXTrackerChr* control =
      CharacteristicAt(tracker, HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_CONTROL);
  if (control == nullptr) return;
  _HXTrackerCmd* write = ForCharacteristic(HX_TRACKER_CMD_WRITE, nullptr, control);
  write->value.text = text;
  Lock lock(&tracker->command_mutex);
  QueueCommand(tracker, write);
}

// Returns a copy from hx_malloc that the caller owns, or null when the row is missing or has no
// text yet. Copying under the mutex matters because the next value from the device may reallocate
// the buffer behind the stored pointer. The text "1.2.3" takes 6 bytes with its terminator.
char* CopyText(_HXTracker* tracker, int service, int row) {
  Lock lock(&tracker->mutex);
  const _HXTrackerChr* characteristic = CharacteristicAt(tracker, service, row);
  if (characteristic == nullptr || characteristic->value.text == nullptr) return nullptr;
  const size_t size = hx_strlen(characteristic->value.text) + 1;
  auto* copy = static_cast<char*>(hx_malloc(size));
  hx_memcpy(copy, characteristic->value.text, size);
  return copy;
}

// Returns the 16-byte union by value, all zero when the row is missing. That suits bytes and
// quaternions, which lie inside the union. A text or address would still point into the tracker's
// buffer after the lock is gone, so those getters copy under the lock instead.
HXTrackerValue ValueOf(_HXTracker* tracker, int service, int row) {
  Lock lock(&tracker->mutex);
  const _HXTrackerChr* characteristic = CharacteristicAt(tracker, service, row);
  HXTrackerValue value;
  hx_memset(&value, 0, sizeof value);
  if (characteristic != nullptr) value = characteristic->value;
  return value;
}

}  // namespace
}  // namespace tessaro::tracker

using tessaro::tracker::Lock;

_HXTracker* hx_tracker_create(const HXTrackerInfo* info, void* context) {
  // Clears the error of an earlier call, so that after a null result the error tells why this call
  // failed.
  hx_reset_error();
  if (info == nullptr) {
    hx_raise_error(HX_TRACKER_ERROR_OPERATION);
    return nullptr;
  }
  // Creating a tracker for every report of a running scan must not start a second connection
  // to a tracker that is already in use.
  if (tessaro::tracker::IdentityHeld(*info, nullptr)) {
    hx_raise_error(HX_TRACKER_ERROR_CONNECTION);
    return nullptr;
  }
  auto* tracker = new _HXTracker();
  hx_mutex_init(&tracker->mutex);
  tracker->state = HX_TRACKER_STATE_DISCONNECTED;
  tracker->error = HX_TRACKER_ERROR_NONE;
  hx_memcpy(&tracker->info, info, sizeof tracker->info);
  tracker->context = context;
  // This only prepares the records from the table; no Bluetooth request is made until a connect
  // sequence is queued.
  tessaro::tracker::BuildServices(tracker);
  hx_mutex_init(&tracker->command_mutex);
  hx_wait_condition_init(&tracker->wait_condition);
  tracker->queue = hx_queue_create();
  // The thread comes last because its routine receives the tracker and needs the records, mutexes,
  // wait condition and queue to exist.
  hx_thread_init(&tracker->worker, hx_tracker_routine, tracker);
  return tracker;
}

void hx_tracker_destroy(_HXTracker* tracker) {
  if (tracker == nullptr) return;
  {
    // One critical section changes all the flags and queues the last two commands. Clearing
    // pending and setting destroying ends a wait for a Bluetooth answer that may never come;
    // aborted makes Bluetooth commands still in the queue do nothing when their turn comes.
    Lock lock(&tracker->command_mutex);
    tracker->pending = nullptr;
    tracker->aborted = true;
    tracker->destroying = true;
    // Gives up the identity if a connection still holds it, so that another tracker can be created
    // for the same device.
    if (tracker->connection_open) {
      tracker->connection_open = false;
      tessaro::tracker::ReleaseIdentity(tracker);
    }
    // Cleanup must precede stop: the worker takes commands in order and leaves its loop at stop.
    tessaro::tracker::QueueCommand(tracker, hx_tracker_cmd_create(HX_TRACKER_CMD_CLEANUP));
    tessaro::tracker::QueueCommand(tracker, hx_tracker_cmd_create(HX_TRACKER_CMD_STOP));
  }
  // Wakes a worker that is waiting for a pending command, so that it sees the flags set above and
  // the join can finish.
  hx_wait_condition_wake_all(&tracker->wait_condition);
  hx_thread_join(&tracker->worker);
  hx_thread_destroy(&tracker->worker);

  // After the join the worker no longer touches the tracker, so its parts can be released. The
  // service records are destroyed before the array whose memory holds them.
  hx_queue_destroy(tracker->queue);
  for (int s = 0; s < tessaro::tracker::ServiceCount(tracker); ++s) {
    hx_tracker_srv_destroy(tessaro::tracker::ServiceAt(tracker, s));
  }
  hx_array_destroy(tracker->services);
  hx_mutex_destroy(&tracker->command_mutex);
  hx_wait_condition_destroy(&tracker->wait_condition);
  hx_mutex_destroy(&tracker->mutex);
  delete tracker;
}

void hx_tracker_set_event_callback(_HXTracker* tracker, HXTrackerCallback callback, void* user) {
  if (tracker == nullptr) return;
  Lock lock(&tracker->mutex);
  tracker->callback = callback;
  tracker->user = user;
}

HXTrackerCallback hx_tracker_event_callback(_HXTracker* tracker) {
  return tracker == nullptr ? nullptr : tracker->callback;
}

void* hx_tracker_event_callback_args(_HXTracker* tracker) {
  return tracker == nullptr ? nullptr : tracker->user;
}

HXTrackerInfo hx_tracker_info(_HXTracker* tracker) {
  HXTrackerInfo info;
  // A null tracker yields an all-zero record: an empty name and has_address 0.
  hx_memset(&info, 0, sizeof info);
  if (tracker != nullptr) hx_memcpy(&info, &tracker->info, sizeof info);
  return info;
}

int32_t hx_tracker_state(_HXTracker* tracker) {
  if (tracker == nullptr) return HX_TRACKER_STATE_DISCONNECTED;
  Lock lock(&tracker->mutex);
  return tracker->state;
}

int32_t hx_tracker_error(_HXTracker* tracker) {
  if (tracker == nullptr) return HX_TRACKER_ERROR_NONE;
  Lock lock(&tracker->mutex);
  return tracker->error;
}

// Queues the whole connect sequence or none of it, and returns before any of it has run. The
// outcome arrives through state changes.
void hx_tracker_connect(_HXTracker* tracker) {
  if (tracker == nullptr) return;
  std::vector<_HXTrackerCmd*> sequence = tessaro::tracker::BuildConnectSequence(tracker);
  {
    Lock lock(&tracker->command_mutex);
    // A second sequence while a connection is held would leak the first device and let its
    // events finish the second sequence.
    if (!tracker->destroying && !tracker->connection_open &&
        tessaro::tracker::ClaimIdentity(tracker)) {
      // Marks the connection as held from the moment of queuing, not from when the link is up, so
      // a second connect call right after the first is dropped.
      tracker->connection_open = true;
      for (_HXTrackerCmd* command : sequence) tessaro::tracker::QueueCommand(tracker, command);
      return;
    }
  }
  // The queue took none of these commands, so they are still owned here and must be freed.
  for (_HXTrackerCmd* command : sequence) hx_tracker_cmd_destroy(command);
}

// Does nothing unless a connect call holds the connection, so a second disconnect in a row has no
// effect. The four commands are queued under one lock, so no other command can come between them:
// disconnecting, the disconnect itself, disconnected, then cleanup.
void hx_tracker_disconnect(_HXTracker* tracker) {
  if (tracker == nullptr) return;
  Lock lock(&tracker->command_mutex);
  if (tracker->destroying || !tracker->connection_open) return;
  tracker->connection_open = false;
  tessaro::tracker::ReleaseIdentity(tracker);
  tessaro::tracker::QueueCommand(tracker,
                                 tessaro::tracker::SetState(HX_TRACKER_STATE_DISCONNECTING));
  tessaro::tracker::QueueCommand(tracker, hx_tracker_cmd_create(HX_TRACKER_CMD_DISCONNECT));
  tessaro::tracker::QueueCommand(tracker,
                                 tessaro::tracker::SetState(HX_TRACKER_STATE_DISCONNECTED));
  tessaro::tracker::QueueCommand(tracker, hx_tracker_cmd_create(HX_TRACKER_CMD_CLEANUP));
}

void hx_tracker_center(_HXTracker* tracker) {
  if (tracker != nullptr) tessaro::tracker::QueueControl(tracker, HX_TRACKER_COMMAND_CENTER);
}

void hx_tracker_calibrate(_HXTracker* tracker) {
  if (tracker != nullptr) tessaro::tracker::QueueControl(tracker, HX_TRACKER_COMMAND_CALIBRATE);
}

// The caller owns the returned copy and frees it with hx_free. Null means a null tracker or a text
// not received yet.
char* hx_tracker_manufacturer(_HXTracker* tracker) {
  if (tracker == nullptr) return nullptr;
  return tessaro::tracker::CopyText(tracker, HX_TRACKER_SERVICE_DEVICE_INFORMATION,
                                    HX_TRACKER_ROW_MANUFACTURER);
}

char* hx_tracker_firmware(_HXTracker* tracker) {
  if (tracker == nullptr) return nullptr;
  return tessaro::tracker::CopyText(tracker, HX_TRACKER_SERVICE_DEVICE_INFORMATION,
                                    HX_TRACKER_ROW_FIRMWARE);
}

void hx_tracker_address(_HXTracker* tracker, uint8_t address[6]) {
  // Cleared first, so six zero bytes mean that there is no tracker or no address value yet. The
  // result is the value read from the address characteristic, not the address in the tracker's
  // info.
  hx_memset(address, 0, 6);
  if (tracker == nullptr) return;
  Lock lock(&tracker->mutex);
  const _HXTrackerChr* characteristic = tessaro::tracker::CharacteristicAt(
      tracker, HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_ADDRESS);
  if (characteristic != nullptr && characteristic->value.address != nullptr) {
    hx_memcpy(address, characteristic->value.address, 6);
  }
}

// Returns 0 for a null tracker and before the first reading, which looks the same as an empty
// battery.
uint8_t hx_tracker_battery_level(_HXTracker* tracker) {
  if (tracker == nullptr) return 0;
  return tessaro::tracker::ValueOf(tracker, HX_TRACKER_SERVICE_BATTERY,
                                   HX_TRACKER_ROW_BATTERY_LEVEL)
      .byte;
}

void hx_tracker_orientation(_HXTracker* tracker, float quaternion[4]) {
  // Four zeros mean no orientation yet. A rotation is a quaternion of length 1, so callers can
  // tell the two apart.
  hx_memset(quaternion, 0, 4 * sizeof(float));
  if (tracker == nullptr) return;
  const HXTrackerValue value =
      tessaro::tracker::ValueOf(tracker, HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_ORIENTATION);
  hx_memcpy(quaternion, value.quaternion, sizeof value.quaternion);
}

// Gives the flag of the last status report, or 0 before one arrives. The bytes 01 00 05 give 1; a
// message starting with 03 carries no value and leaves the stored flag as it was.
uint8_t hx_tracker_is_calibrated(_HXTracker* tracker) {
  if (tracker == nullptr) return 0;
  return tessaro::tracker::ValueOf(tracker, HX_TRACKER_SERVICE_TRACKER, HX_TRACKER_ROW_CALIBRATION)
      .byte;
}
