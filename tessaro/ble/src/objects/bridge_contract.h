// What the plain objects need of the platform bridge. Each operation that starts platform work
// only queues it and returns 0, or returns an error code when the work cannot be started; the
// result arrives later through the posted functions of the public headers, on the library's
// queue. A bridge object is opaque here.
//
// The destroy operations make the bridge object forget its plain object before releasing it:
// once they return, nothing is posted to that object any more. They wait for a posted call in
// progress, so the caller must not hold the plain object's mutex.
#ifndef TESSARO_BLE_OBJECTS_BRIDGE_CONTRACT_H
#define TESSARO_BLE_OBJECTS_BRIDGE_CONTRACT_H

#include <stdint.h>

#include "hx_ble_types.h"

typedef struct HXBleBridgeObject HXBleBridgeObject;

HXBleBridgeObject* hx_ble_scanner_priv_create(_HXBleScanner* scanner, void* context);
void hx_ble_scanner_priv_destroy(HXBleBridgeObject* object);
// Results: hx_ble_scanner_scan_result, hx_ble_scanner_scan_failed.
int32_t hx_ble_scanner_priv_start(HXBleBridgeObject* object);
int32_t hx_ble_scanner_priv_stop(HXBleBridgeObject* object);

// For the identifier of hx_ble_device_info(device).
HXBleBridgeObject* hx_ble_device_priv_create(_HXBleDevice* device, void* context);
void hx_ble_device_priv_destroy(HXBleBridgeObject* object);
// Result: hx_ble_device_connection_updated.
int32_t hx_ble_device_priv_connect(HXBleBridgeObject* object);
// Results: hx_ble_device_invalidated, then hx_ble_device_connection_updated.
int32_t hx_ble_device_priv_disconnect(HXBleBridgeObject* object);
// Result: hx_ble_device_discovery_finished with a map from service UUID to handle.
int32_t hx_ble_device_priv_discover(HXBleBridgeObject* object);
// Result: hx_ble_entry_discovery_finished with a map of the children.
int32_t hx_ble_device_priv_discover_entry(HXBleBridgeObject* object, int32_t kind,
                                          HXBlePlatformHandle handle);
// Result: hx_ble_entry_value_read.
int32_t hx_ble_device_priv_read_entry(HXBleBridgeObject* object, int32_t kind,
                                      HXBlePlatformHandle handle);
// Copies the bytes before it returns. Result: hx_ble_entry_value_written.
int32_t hx_ble_device_priv_write_entry(HXBleBridgeObject* object, int32_t kind,
                                       HXBlePlatformHandle handle, const uint8_t* data,
                                       uint64_t length);

#endif
