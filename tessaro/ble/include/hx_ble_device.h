/* Device: connects to one peripheral named by a found-device record and discovers its services.
 *
 * States: 2 disconnected, 3 connecting, 4 connected, 6 discovering, 7 discovered,
 * 8 disconnecting. Events: 2 state changed (4 on connection; 2 on failure or loss with error 4,
 * or with 0 after a requested disconnect), 3 discovered (the service UUIDs), 7 invalidated (a
 * discovered device lost its connection: every entry under it is invalid from then on).
 * Any thread may call these functions; the callback runs with the device's mutex held. */
#ifndef HX_BLE_DEVICE_H
#define HX_BLE_DEVICE_H

#include <stdint.h>

#include "hx_array.h"
#include "hx_ble_types.h"
#include "hx_export.h"
#include "hx_hashmap.h"

HX_EXTERN_C_BEGIN

/* Copies info; connects later to info->identifier. context is handed to the bridge (null
 * here). */
HX_EXPORT _HXBleDevice* hx_ble_device_create(const _HXBleDeviceInfo* info, void* context,
                                             HXBleDeviceCallback callback, void* user);
/* Disconnects, then frees the device; once it returns no event reaches the callback. Destroy
 * every entry of the device first. Null does nothing. Not from the device's own callback. */
HX_EXPORT void hx_ble_device_destroy(_HXBleDevice* device);
/* From state 2 only. */
HX_EXPORT void hx_ble_device_connect(_HXBleDevice* device);
/* From any state but 2: state 8 until the platform reports the disconnection. */
HX_EXPORT void hx_ble_device_disconnect(_HXBleDevice* device);
/* From state 4 only. */
HX_EXPORT void hx_ble_device_discover(_HXBleDevice* device);
/* The record given at creation, by value. */
HX_EXPORT _HXBleDeviceInfo hx_ble_device_info(_HXBleDevice* device);
HX_EXPORT int32_t hx_ble_device_state(_HXBleDevice* device);
HX_EXPORT int32_t hx_ble_device_error(_HXBleDevice* device);
/* A fresh copy of the service UUIDs (array of _HXBleUUID) that the caller frees with
 * hx_array_destroy, or null before the first successful discovery. The order follows no
 * rule. */
HX_EXPORT _HXArray* hx_ble_device_services(_HXBleDevice* device);

/* Posted by the bridge on the library's queue. */
HX_EXPORT void hx_ble_device_connection_updated(_HXBleDevice* device, int32_t state, int32_t error);
/* Takes map (heap _HXBleUUID key to retained platform handle, or null) in every case: the
 * device keeps it or destroys it with hx_ble_handles_destroy_func. */
HX_EXPORT void hx_ble_device_discovery_finished(_HXBleDevice* device, _HXHashMap* map,
                                                int32_t error);
HX_EXPORT void hx_ble_device_invalidated(_HXBleDevice* device);

HX_EXTERN_C_END

#endif
