/* The tracker scanner: finds head trackers by wrapping a Bluetooth LE scanner and turns its scan
 * events into tracker events.
 *
 * Events (HX_TRACKER_EVENT_FOUND with an HXTrackerInfo, HX_TRACKER_EVENT_SCAN_FAILED with a
 * tracker error) arrive on the Bluetooth library's serial queue, with the BLE scanner's mutex
 * and then this scanner's mutex held; both are recursive, so a callback may stop the scanner and
 * create and connect a tracker. It must not destroy the scanner. While the scan runs, the same
 * tracker is reported again for every advertisement. */
#ifndef HX_SCANNER_H
#define HX_SCANNER_H

#include <stdbool.h>
#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"
#include "hx_tracker_event.h"

HX_EXTERN_C_BEGIN

typedef struct _HXScanner _HXScanner;

typedef void (*HXScannerCallback)(const _HXTrackerEvent* event, _HXScanner* scanner, void* user);

/* context is handed to the BLE scanner (pass null). No callback is set. Destroy with
 * hx_scanner_destroy, which also stops a running scan; null does nothing. Neither may be called
 * from inside the scanner's own callback. */
HX_EXPORT _HXScanner* hx_scanner_create(void* context);
HX_EXPORT void hx_scanner_destroy(_HXScanner* scanner);

/* Stored under the scanner's mutex, so it never overlaps a callback in progress. */
HX_EXPORT void hx_scanner_set_event_callback(_HXScanner* scanner, HXScannerCallback callback,
                                             void* user);
HX_EXPORT HXScannerCallback hx_scanner_event_callback(_HXScanner* scanner);
HX_EXPORT void* hx_scanner_event_callback_args(_HXScanner* scanner);

/* Start only from idle, stop only while scanning; otherwise nothing happens. A scan that cannot
 * run arrives later as HX_TRACKER_EVENT_SCAN_FAILED. */
HX_EXPORT void hx_scanner_start(_HXScanner* scanner);
HX_EXPORT void hx_scanner_stop(_HXScanner* scanner);
HX_EXPORT bool hx_scanner_is_active(_HXScanner* scanner);
/* The last error as a tracker error (HX_TRACKER_ERROR_*). */
HX_EXPORT int32_t hx_scanner_error(_HXScanner* scanner);

/* The callback given to the BLE scanner, user being the tracker scanner. */
HX_EXPORT void hx_scanner_callback(const HXBleEvent* event, _HXBleScanner* sender, void* user);

HX_EXTERN_C_END

#endif
