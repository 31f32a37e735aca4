// The kind-specific entry functions: each forwards to its generic form.
#include "hx_ble_entry.h"
#include "objects/ble_objects.h"

extern "C" {

// A service is the root of an entry tree, so it is built from the device. Characteristics and
// descriptors are built from a parent entry through hx_ble_entry_init_parent instead.
_HXBleEntry* hx_ble_service_create(_HXBleDevice* device, _HXBleUUID uuid,
                                   HXBleEntryCallback callback, void* user) {
  return hx_ble_entry_init_device(device, uuid, callback, user);
}
void hx_ble_service_destroy(_HXBleEntry* service) { hx_ble_entry_destroy(service); }
_HXBleUUID hx_ble_service_uuid(_HXBleEntry* service) { return hx_ble_entry_uuid(service); }
int32_t hx_ble_service_state(_HXBleEntry* service) { return hx_ble_entry_state(service); }
int32_t hx_ble_service_error(_HXBleEntry* service) { return hx_ble_entry_error(service); }
// Services and characteristics share one generic child list. The create functions below fix what
// it holds: characteristics under a service, descriptors under a characteristic.
_HXArray* hx_ble_service_characteristics(_HXBleEntry* service) {
  return hx_ble_entry_child_entries(service);
}
void hx_ble_service_discover(_HXBleEntry* service) { hx_ble_entry_discover(service); }

_HXBleEntry* hx_ble_characteristic_create(_HXBleEntry* service, _HXBleUUID uuid,
                                          HXBleEntryCallback callback, void* user) {
  // Keeps the tree in order: a characteristic can only hang under a service. The null test must
  // come first because the kind test reads through the pointer. A refused parent gives null, and
  // no entry is set up with the callback.
  if (service == nullptr || service->kind != HX_BLE_ENTRY_SERVICE) return nullptr;
  return hx_ble_entry_init_parent(service, uuid, callback, user);
}
void hx_ble_characteristic_destroy(_HXBleEntry* characteristic) {
  hx_ble_entry_destroy(characteristic);
}
_HXBleUUID hx_ble_characteristic_uuid(_HXBleEntry* characteristic) {
  return hx_ble_entry_uuid(characteristic);
}
int32_t hx_ble_characteristic_state(_HXBleEntry* characteristic) {
  return hx_ble_entry_state(characteristic);
}
int32_t hx_ble_characteristic_error(_HXBleEntry* characteristic) {
  return hx_ble_entry_error(characteristic);
}
_HXArray* hx_ble_characteristic_descriptors(_HXBleEntry* characteristic) {
  return hx_ble_entry_child_entries(characteristic);
}
void hx_ble_characteristic_discover(_HXBleEntry* characteristic) {
  hx_ble_entry_discover(characteristic);
}
void hx_ble_characteristic_read(_HXBleEntry* characteristic) { hx_ble_entry_read(characteristic); }
// The kind is not checked here or in the other forwarders, so the caller must pass an entry of the
// kind the function name says.
void hx_ble_characteristic_write(_HXBleEntry* characteristic, const uint8_t* data,
                                 uint64_t length) {
  hx_ble_entry_write(characteristic, data, length);
}
void hx_ble_characteristic_value(_HXBleEntry* characteristic, uint8_t** data, uint64_t* length) {
  hx_ble_entry_value(characteristic, data, length);
}

_HXBleEntry* hx_ble_descriptor_create(_HXBleEntry* characteristic, _HXBleUUID uuid,
                                      HXBleEntryCallback callback, void* user) {
  // The same guard one level down. Passing a service here returns null, so a descriptor cannot
  // skip the characteristic level.
  if (characteristic == nullptr || characteristic->kind != HX_BLE_ENTRY_CHARACTERISTIC) {
    return nullptr;
  }
  return hx_ble_entry_init_parent(characteristic, uuid, callback, user);
}
void hx_ble_descriptor_destroy(_HXBleEntry* descriptor) { hx_ble_entry_destroy(descriptor); }
_HXBleUUID hx_ble_descriptor_uuid(_HXBleEntry* descriptor) { return hx_ble_entry_uuid(descriptor); }
int32_t hx_ble_descriptor_state(_HXBleEntry* descriptor) { return hx_ble_entry_state(descriptor); }
int32_t hx_ble_descriptor_error(_HXBleEntry* descriptor) { return hx_ble_entry_error(descriptor); }
// Descriptors are the leaves of the tree: they can be read and written like characteristics, but
// they have no discover function and no child list.
void hx_ble_descriptor_read(_HXBleEntry* descriptor) { hx_ble_entry_read(descriptor); }
void hx_ble_descriptor_write(_HXBleEntry* descriptor, const uint8_t* data, uint64_t length) {
  hx_ble_entry_write(descriptor, data, length);
}
void hx_ble_descriptor_value(_HXBleEntry* descriptor, uint8_t** data, uint64_t* length) {
  hx_ble_entry_value(descriptor, data, length);
}

}  // extern "C"
