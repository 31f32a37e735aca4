// The per-service and per-characteristic records of a tracker, and its command blocks.
#include "hx_ble_uuid.h"
#include "hx_memory.h"
#include "tracker_internal.h"

namespace tessaro::tracker {

int ServiceCount(const _HXTracker* tracker) {
  return static_cast<int>(hx_array_size(tracker->services));
}

int CharacteristicCount(const _HXTrackerSrv* service) {
  return static_cast<int>(hx_array_size(service->characteristics));
}

_HXTrackerSrv* ServiceAt(_HXTracker* tracker, int service) {
  // An index out of range gives null, and the lookup by tracker, service and row passes that null
  // on, so its callers need a single check.
  if (service < 0 || service >= ServiceCount(tracker)) return nullptr;
  return static_cast<_HXTrackerSrv*>(hx_array_at(tracker->services, service));
}

_HXTrackerChr* CharacteristicAt(_HXTrackerSrv* service, int row) {
  if (service == nullptr || row < 0 || row >= CharacteristicCount(service)) return nullptr;
  return static_cast<_HXTrackerChr*>(hx_array_at(service->characteristics, row));
}

_HXTrackerChr* CharacteristicAt(_HXTracker* tracker, int service, int row) {
  return CharacteristicAt(ServiceAt(tracker, service), row);
}

}  // namespace tessaro::tracker

// Returns false, with the record untouched, when the index is out of range or the table row has a
// null UUID.
bool hx_tracker_srv_init(_HXTrackerSrv* record, _HXTracker* tracker, int index) {
  if (index < 0 || index >= HX_TRACKER_SERVICE_COUNT) return false;
  const _HXTrackerSrvDesc* desc = &TRACKER_DESC[index];
  if (hx_ble_uuid_is_null(&desc->uuid)) return false;
  record->tracker = tracker;
  record->desc = desc;
  record->service = nullptr;
  // The records' addresses are handed to the BLE layer as user pointers, so the array gets its
  // whole capacity first and never moves afterwards.
  record->characteristics = hx_array_create(sizeof(_HXTrackerChr));
  hx_array_reserve(record->characteristics, HX_TRACKER_CHARACTERISTIC_COUNT);
  for (int row = 0; row < HX_TRACKER_CHARACTERISTIC_COUNT; ++row) {
    _HXTrackerChr characteristic{};
    hx_array_push_back(record->characteristics, &characteristic);
    auto* slot = static_cast<_HXTrackerChr*>(hx_array_back(record->characteristics));
    // The first row with a null UUID ends the list, and its blank slot is taken off again. The
    // battery service describes one row, so row 1 fails here and the count ends at 1.
    if (!hx_tracker_chr_init(slot, record, row)) {
      hx_array_pop_back(record->characteristics);
      break;
    }
  }
  return true;
}

// Frees the decoders' buffers and the array but not the BLE entries; hx_tracker_cleanup_cmd has to
// destroy those first, while the records still hold their pointers. Clearing the array pointer
// makes a second call return at once.
void hx_tracker_srv_destroy(_HXTrackerSrv* record) {
  if (record == nullptr || record->characteristics == nullptr) return;
  for (int row = 0; row < tessaro::tracker::CharacteristicCount(record); ++row) {
    hx_tracker_chr_destroy(tessaro::tracker::CharacteristicAt(record, row));
  }
  hx_array_destroy(record->characteristics);
  record->characteristics = nullptr;
}

// Reads the tracker and the table row through service, so hx_tracker_srv_init sets both fields
// before it calls this.
bool hx_tracker_chr_init(_HXTrackerChr* record, _HXTrackerSrv* service, int index) {
  if (index < 0 || index >= HX_TRACKER_CHARACTERISTIC_COUNT) return false;
  const _HXTrackerChrDesc* desc = &service->desc->characteristics[index];
  if (hx_ble_uuid_is_null(&desc->uuid)) return false;
  record->tracker = service->tracker;
  record->desc = desc;
  hx_memset(&record->value, 0, sizeof record->value);
  record->buffer = nullptr;
  record->characteristic = nullptr;
  record->descriptor = nullptr;
  return true;
}

void hx_tracker_chr_destroy(_HXTrackerChr* record) {
  if (record == nullptr) return;
  hx_free(record->buffer);
  record->buffer = nullptr;
}

_HXTrackerCmd* hx_tracker_cmd_create(int32_t type) {
  auto* command = static_cast<_HXTrackerCmd*>(hx_malloc(sizeof(_HXTrackerCmd)));
  // Fields a command has no use for stay null or 0; CLEANUP, for instance, is queued with nothing
  // but its type. The worker frees the block after running it, or unrun when it drains the queue.
  hx_memset(command, 0, sizeof *command);
  command->type = type;
  return command;
}

void hx_tracker_cmd_destroy(_HXTrackerCmd* command) { hx_free(command); }
