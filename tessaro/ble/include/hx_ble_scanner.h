/* Scanner: reports advertising peripherals that offer the tracker service.
 *
 * States 0 (idle) and 1 (scanning). Events: 0 scan result (a tracker is reported again for
 * every advertisement while the scan runs), 1 scan failed (the scanner is idle again). Any
 * thread may call these functions; the callback runs with the scanner's mutex held. */
#ifndef HX_BLE_SCANNER_H
#define HX_BLE_SCANNER_H

#include <stdint.h>

#include "hx_ble_types.h"
#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* A new idle scanner. context is handed to the platform bridge (null here). */
HX_EXPORT _HXBleScanner* hx_ble_scanner_create(void* context, HXBleScannerCallback callback,
                                               void* user);
/* Stops a running scan and frees the scanner; once it returns no event reaches the callback.
 * Null does nothing. Must not be called from the scanner's own callback. */
HX_EXPORT void hx_ble_scanner_destroy(_HXBleScanner* scanner);
/* From idle only. */
HX_EXPORT void hx_ble_scanner_start(_HXBleScanner* scanner);
/* From scanning only; raises no event. */
HX_EXPORT void hx_ble_scanner_stop(_HXBleScanner* scanner);
HX_EXPORT int32_t hx_ble_scanner_state(_HXBleScanner* scanner);
HX_EXPORT int32_t hx_ble_scanner_error(_HXBleScanner* scanner);

/* Posted by the bridge on the library's queue. A result is reported only while scanning; a
 * failure ends a running scan with the error. */
HX_EXPORT void hx_ble_scanner_scan_result(_HXBleScanner* scanner, const _HXBleDeviceInfo* info);
HX_EXPORT void hx_ble_scanner_scan_failed(_HXBleScanner* scanner, int32_t error);

HX_EXTERN_C_END

#endif
