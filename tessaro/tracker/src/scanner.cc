// The tracker scanner: a BLE scanner whose scan events become tracker events.
#include "hx_ble.h"
#include "hx_memory.h"
#include "hx_scanner.h"
#include "hx_string.h"
#include "hx_thread.h"
#include "tracker_sim_setting.h"

// State of one scanner. The Bluetooth layer calls hx_scanner_callback with this record as its user
// pointer, so the record must outlive ble. The mutex keeps callback and user together, so that an
// event never pairs a new function with an old user pointer.
struct _HXScanner {
  _HXMutex mutex;
  HXScannerCallback callback;
  void* user;
  _HXBleScanner* ble;
};

namespace {

HXTrackerInfo InfoFromDevice(const _HXBleDeviceInfo& device) {
  HXTrackerInfo info;
  // Zeroing first keeps the ten bytes after a six-byte address at zero.
  hx_memset(&info, 0, sizeof info);
  hx_strcpy(info.name, device.name, sizeof info.name);
  const _HXBleAddress none = {};
  // An address of six zero bytes counts as absent: has_address becomes 0 and the identifier fills
  // the union instead.
  info.has_address = hx_memcmp(&device.address, &none, sizeof none) != 0 ? 1 : 0;
  if (info.has_address) {
    hx_memcpy(&info.id.address, &device.address, sizeof device.address);
  } else {
    hx_memcpy(&info.id.identifier, &device.identifier, sizeof device.identifier);
  }
  return info;
}

void Raise(_HXScanner* scanner, const _HXTrackerEvent& event) {
  if (scanner->callback != nullptr) scanner->callback(&event, scanner, scanner->user);
}

}  // namespace

_HXScanner* hx_scanner_create(void* context) {
  tessaro::tracker::InstallSimulatedTrackerIfAsked();
  auto* scanner = static_cast<_HXScanner*>(hx_malloc(sizeof(_HXScanner)));
  hx_memset(scanner, 0, sizeof *scanner);
  hx_mutex_init(&scanner->mutex);
  // The callback locks the mutex and reads the record, so both are ready before the BLE scanner
  // gets them. Until a callback is set, the zeroed pointer makes Raise drop events.
  scanner->ble = hx_ble_scanner_create(context, hx_scanner_callback, scanner);
  if (scanner->ble == nullptr) {
    hx_mutex_destroy(&scanner->mutex);
    hx_free(scanner);
    return nullptr;
  }
  return scanner;
}

void hx_scanner_destroy(_HXScanner* scanner) {
  if (scanner == nullptr) return;
  // The BLE scanner goes first, because its callback uses the mutex and the record that are
  // released after it.
  hx_ble_scanner_destroy(scanner->ble);
  hx_mutex_destroy(&scanner->mutex);
  hx_free(scanner);
}

void hx_scanner_set_event_callback(_HXScanner* scanner, HXScannerCallback callback, void* user) {
  if (scanner == nullptr) return;
  hx_mutex_lock(&scanner->mutex);
  scanner->callback = callback;
  scanner->user = user;
  hx_mutex_unlock(&scanner->mutex);
}

HXScannerCallback hx_scanner_event_callback(_HXScanner* scanner) {
  return scanner == nullptr ? nullptr : scanner->callback;
}

void* hx_scanner_event_callback_args(_HXScanner* scanner) {
  return scanner == nullptr ? nullptr : scanner->user;
}

void hx_scanner_start(_HXScanner* scanner) {
  if (scanner != nullptr) hx_ble_scanner_start(scanner->ble);
}

void hx_scanner_stop(_HXScanner* scanner) {
  if (scanner != nullptr) hx_ble_scanner_stop(scanner->ble);
}

bool hx_scanner_is_active(_HXScanner* scanner) {
  return scanner != nullptr && hx_ble_scanner_state(scanner->ble) == HX_BLE_STATE_SCANNING;
}

int32_t hx_scanner_error(_HXScanner* scanner) {
  if (scanner == nullptr) return HX_TRACKER_ERROR_NONE;
  // The Bluetooth code is translated on each call; for example, Bluetooth error 1 is returned as
  // HX_TRACKER_ERROR_UNSUPPORTED (2).
  return hx_tracker_error_from_ble(hx_ble_scanner_error(scanner->ble));
}

void hx_scanner_callback(const HXBleEvent* event, _HXBleScanner* /*sender*/, void* user) {
  auto* scanner = static_cast<_HXScanner*>(user);
  _HXTrackerEvent tracker_event;
  hx_memset(&tracker_event, 0, sizeof tracker_event);
  switch (event->type) {
    case HX_BLE_EVENT_SCAN_FAILED:
      tracker_event.scan_failed.type = HX_TRACKER_EVENT_SCAN_FAILED;
      tracker_event.scan_failed.error = hx_tracker_error_from_ble(event->scan_failed.error);
      break;
    case HX_BLE_EVENT_SCAN_RESULT:
      tracker_event.found.type = HX_TRACKER_EVENT_FOUND;
      tracker_event.found.info = InfoFromDevice(event->scan_result.info);
      break;
    default:
      // Other Bluetooth events have no tracker counterpart and end here, before the lock is taken.
      return;
  }
  // Held through the user's callback, so another thread that replaces the callback waits until the
  // running one has returned.
  hx_mutex_lock(&scanner->mutex);
  Raise(scanner, tracker_event);
  hx_mutex_unlock(&scanner->mutex);
}
