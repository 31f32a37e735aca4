/* Entries: one record for a service (kind 0), characteristic (kind 1) or descriptor (kind 2) of
 * a device, with discovery of its children, read, write and change notification.
 *
 * Create an entry only after its parent's discovery reported success; it takes its platform
 * handle from the parent's discovered children. An entry whose UUID was not found, or whose
 * device was invalidated, is invalid (state 9) for good and ignores discover, read and write.
 * States: 5 undiscovered, 6 discovering, 7 discovered, 9 invalid. Events: 3 discovered, 4 value
 * read, 5 value written, 6 value changed (a notification), 7 invalidated. Entries lock their
 * device's mutex; destroy every entry before its device. */
#ifndef HX_BLE_ENTRY_H
#define HX_BLE_ENTRY_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "hx_array.h"
#include "hx_ble_types.h"
#include "hx_export.h"
#include "hx_hashmap.h"

HX_EXTERN_C_BEGIN

/* Generic entry functions, for any kind. */
/* A service entry (kind 0) under device. */
HX_EXPORT _HXBleEntry* hx_ble_entry_init_device(_HXBleDevice* device, _HXBleUUID uuid,
                                                HXBleEntryCallback callback, void* user);
/* An entry one level below parent: a characteristic under a service, a descriptor under a
 * characteristic. Null when parent is null or a descriptor. */
HX_EXPORT _HXBleEntry* hx_ble_entry_init_parent(_HXBleEntry* parent, _HXBleUUID uuid,
                                                HXBleEntryCallback callback, void* user);
/* Unregisters, releases the handle and frees the entry. Null does nothing. */
HX_EXPORT void hx_ble_entry_destroy(_HXBleEntry* entry);
HX_EXPORT _HXBleUUID hx_ble_entry_uuid(_HXBleEntry* entry);
HX_EXPORT int32_t hx_ble_entry_state(_HXBleEntry* entry);
HX_EXPORT int32_t hx_ble_entry_error(_HXBleEntry* entry);
/* A fresh copy of the children's UUIDs (free with hx_array_destroy), or null. */
HX_EXPORT _HXArray* hx_ble_entry_child_entries(_HXBleEntry* entry);
/* From state 5 only (services and characteristics). */
HX_EXPORT void hx_ble_entry_discover(_HXBleEntry* entry);
/* Unless invalid (characteristics and descriptors). One read and one write may be outstanding
 * per device: callers serialise their reads and their writes. */
HX_EXPORT void hx_ble_entry_read(_HXBleEntry* entry);
/* Copies the bytes before it returns. */
HX_EXPORT void hx_ble_entry_write(_HXBleEntry* entry, const uint8_t* data, uint64_t length);
/* *data := a fresh hx_malloc copy of the stored value (free with hx_free) and *length := its
 * length; null and 0 while no value is stored. */
HX_EXPORT void hx_ble_entry_value(_HXBleEntry* entry, uint8_t** data, uint64_t* length);

/* Kind-specific forms. */
HX_EXPORT _HXBleEntry* hx_ble_service_create(_HXBleDevice* device, _HXBleUUID uuid,
                                             HXBleEntryCallback callback, void* user);
HX_EXPORT void hx_ble_service_destroy(_HXBleEntry* service);
HX_EXPORT _HXBleUUID hx_ble_service_uuid(_HXBleEntry* service);
HX_EXPORT int32_t hx_ble_service_state(_HXBleEntry* service);
HX_EXPORT int32_t hx_ble_service_error(_HXBleEntry* service);
HX_EXPORT _HXArray* hx_ble_service_characteristics(_HXBleEntry* service);
HX_EXPORT void hx_ble_service_discover(_HXBleEntry* service);

HX_EXPORT _HXBleEntry* hx_ble_characteristic_create(_HXBleEntry* service, _HXBleUUID uuid,
                                                    HXBleEntryCallback callback, void* user);
HX_EXPORT void hx_ble_characteristic_destroy(_HXBleEntry* characteristic);
HX_EXPORT _HXBleUUID hx_ble_characteristic_uuid(_HXBleEntry* characteristic);
HX_EXPORT int32_t hx_ble_characteristic_state(_HXBleEntry* characteristic);
HX_EXPORT int32_t hx_ble_characteristic_error(_HXBleEntry* characteristic);
HX_EXPORT _HXArray* hx_ble_characteristic_descriptors(_HXBleEntry* characteristic);
HX_EXPORT void hx_ble_characteristic_discover(_HXBleEntry* characteristic);
HX_EXPORT void hx_ble_characteristic_read(_HXBleEntry* characteristic);
/* Write with response. */
HX_EXPORT void hx_ble_characteristic_write(_HXBleEntry* characteristic, const uint8_t* data,
                                           uint64_t length);
HX_EXPORT void hx_ble_characteristic_value(_HXBleEntry* characteristic, uint8_t** data,
                                           uint64_t* length);

/* Writing 01 00 (02 00 for indications) to the configuration descriptor 0x2902 switches the
 * characteristic's notifications on, 00 00 switches them off. */
HX_EXPORT _HXBleEntry* hx_ble_descriptor_create(_HXBleEntry* characteristic, _HXBleUUID uuid,
                                                HXBleEntryCallback callback, void* user);
HX_EXPORT void hx_ble_descriptor_destroy(_HXBleEntry* descriptor);
HX_EXPORT _HXBleUUID hx_ble_descriptor_uuid(_HXBleEntry* descriptor);
HX_EXPORT int32_t hx_ble_descriptor_state(_HXBleEntry* descriptor);
HX_EXPORT int32_t hx_ble_descriptor_error(_HXBleEntry* descriptor);
HX_EXPORT void hx_ble_descriptor_read(_HXBleEntry* descriptor);
HX_EXPORT void hx_ble_descriptor_write(_HXBleEntry* descriptor, const uint8_t* data,
                                       uint64_t length);
HX_EXPORT void hx_ble_descriptor_value(_HXBleEntry* descriptor, uint8_t** data, uint64_t* length);

/* Posted by the bridge on the library's queue, for the entry registered under handle; a result
 * for a handle without a registered entry is dropped. discovery_finished takes map as
 * hx_ble_device_discovery_finished does. */
HX_EXPORT void hx_ble_entry_discovery_finished(_HXBleDevice* device, HXBlePlatformHandle handle,
                                               _HXHashMap* map, int32_t error);
HX_EXPORT void hx_ble_entry_value_read(_HXBleDevice* device, HXBlePlatformHandle handle,
                                       const uint8_t* data, uint64_t length, int32_t error);
HX_EXPORT void hx_ble_entry_value_written(_HXBleDevice* device, HXBlePlatformHandle handle,
                                          const uint8_t* data, uint64_t length, int32_t error);
HX_EXPORT void hx_ble_entry_value_changed(_HXBleDevice* device, HXBlePlatformHandle handle,
                                          const uint8_t* data, uint64_t length);

/* Platform handles: hashed by address, equal when the same handle; retain and release go to the
 * platform object. A discovered map owns its heap UUID keys and one retain per value, and is
 * destroyed with hx_hashmap_destroy_full(map, hx_ble_handles_destroy_func). */
HX_EXPORT size_t hx_ble_entry_handle_hash(const void* handle);
HX_EXPORT bool hx_ble_entry_handle_equal(const void* a, const void* b);
HX_EXPORT void hx_ble_entry_handle_retain(HXBlePlatformHandle handle);
HX_EXPORT void hx_ble_entry_handle_release(HXBlePlatformHandle handle);
HX_EXPORT void hx_ble_handles_destroy_func(const void* key, void* value);

HX_EXTERN_C_END

#endif
