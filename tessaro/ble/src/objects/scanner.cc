// The scanner object: state 0 idle or 1 scanning, driven by the bridge's posted results.
#include "hx_ble_scanner.h"
#include "hx_memory.h"
#include "objects/ble_objects.h"

namespace {

using tessaro::ble::MakeEvent;
using tessaro::ble::ObjectLock;

// Callers hold the scanner mutex, so the callback runs under it. The event lives on the caller's
// stack and is valid only during the callback.
void Raise(_HXBleScanner* scanner, const HXBleEvent& event) {
  if (scanner->callback != nullptr) scanner->callback(&event, scanner, scanner->user);
}

void RaiseScanFailed(_HXBleScanner* scanner, int32_t error) {
  HXBleEvent event = MakeEvent(HX_BLE_EVENT_SCAN_FAILED);
  event.scan_failed.error = error;
  Raise(scanner, event);
}

}  // namespace

extern "C" {

_HXBleScanner* hx_ble_scanner_create(void* context, HXBleScannerCallback callback, void* user) {
  _HXBleScanner* scanner = static_cast<_HXBleScanner*>(hx_malloc(sizeof(_HXBleScanner)));
  hx_memset(scanner, 0, sizeof(_HXBleScanner));
  hx_mutex_init(&scanner->mutex);
  scanner->callback = callback;
  scanner->user = user;
  scanner->state = HX_BLE_STATE_IDLE;
  scanner->error = HX_BLE_ERROR_NONE;
  // Created last because the bridge is handed the scanner and posts results to it, so the mutex,
  // callback and state must be ready by then.
  scanner->bridge = hx_ble_scanner_priv_create(scanner, context);
  return scanner;
}

void hx_ble_scanner_destroy(_HXBleScanner* scanner) {
  if (scanner == nullptr) return;
  {
    ObjectLock lock(&scanner->mutex);
    if (scanner->state == HX_BLE_STATE_SCANNING) {
      // With the state idle, a result or failure that was already posted is dropped by the state
      // checks below instead of reaching the callback.
      scanner->state = HX_BLE_STATE_IDLE;
      hx_ble_scanner_priv_stop(scanner->bridge);
    }
  }
  // Outside the mutex: the bridge waits here for a posted call in progress, and that call may
  // itself be waiting for the mutex.
  hx_ble_scanner_priv_destroy(scanner->bridge);
  hx_mutex_destroy(&scanner->mutex);
  hx_free(scanner);
}

void hx_ble_scanner_start(_HXBleScanner* scanner) {
  ObjectLock lock(&scanner->mutex);
  if (scanner->state != HX_BLE_STATE_IDLE) return;
  // Set before the bridge starts, since results that come in while the state is idle are
  // discarded.
  scanner->state = HX_BLE_STATE_SCANNING;
  const int32_t result = hx_ble_scanner_priv_start(scanner->bridge);
  scanner->error = result;
  // If the state has already left scanning during the start call, the failure is not raised here a
  // second time.
  if (result != HX_BLE_ERROR_NONE && scanner->state == HX_BLE_STATE_SCANNING) {
    scanner->state = HX_BLE_STATE_IDLE;
    RaiseScanFailed(scanner, result);
  }
}

void hx_ble_scanner_stop(_HXBleScanner* scanner) {
  ObjectLock lock(&scanner->mutex);
  if (scanner->state != HX_BLE_STATE_SCANNING) return;
  // Going idle first shuts out late results. The error then holds the outcome of this stop,
  // replacing that of the start.
  scanner->state = HX_BLE_STATE_IDLE;
  scanner->error = hx_ble_scanner_priv_stop(scanner->bridge);
}

int32_t hx_ble_scanner_state(_HXBleScanner* scanner) {
  ObjectLock lock(&scanner->mutex);
  return scanner->state;
}

int32_t hx_ble_scanner_error(_HXBleScanner* scanner) {
  ObjectLock lock(&scanner->mutex);
  return scanner->error;
}

void hx_ble_scanner_scan_result(_HXBleScanner* scanner, const _HXBleDeviceInfo* info) {
  ObjectLock lock(&scanner->mutex);
  if (scanner->state != HX_BLE_STATE_SCANNING) return;
  HXBleEvent event = MakeEvent(HX_BLE_EVENT_SCAN_RESULT);
  event.scan_result.info = *info;
  Raise(scanner, event);
}

void hx_ble_scanner_scan_failed(_HXBleScanner* scanner, int32_t error) {
  ObjectLock lock(&scanner->mutex);
  // Only the first failure of a scan is raised. One that arrives after a stop or an earlier
  // failure leaves the stored error alone.
  if (scanner->state != HX_BLE_STATE_SCANNING) return;
  scanner->state = HX_BLE_STATE_IDLE;
  scanner->error = error;
  RaiseScanFailed(scanner, error);
}

}  // extern "C"
