// Entries: services, characteristics and descriptors of a device. They lock their device's
// mutex and are found by the posted functions only through the device's entries map.
#include <cstring>

#include "hx_ble_entry.h"
#include "hx_memory.h"
#include "objects/ble_objects.h"
#include "objects/discovered_map.h"

namespace {

using tessaro::ble::MakeEvent;
using tessaro::ble::ObjectLock;

// Runs under the device's mutex. The callback may destroy the entry, so callers raise last and do
// not touch the entry afterwards.
void Raise(_HXBleEntry* entry, const HXBleEvent& event) {
  if (entry->callback != nullptr) entry->callback(&event, entry, entry->user);
}

void RaiseDiscovered(_HXBleEntry* entry, int32_t error) {
  HXBleEvent event = MakeEvent(HX_BLE_EVENT_DISCOVERED);
  event.discovered.uuids = entry->children;
  event.discovered.error = error;
  Raise(entry, event);
}

// Lends the entry's own buffer, valid until the next stored value reallocates it or the entry is
// destroyed. After a failed operation it still carries the earlier value: with three bytes stored,
// a failed read reports those three bytes together with the error.
void RaiseValue(_HXBleEntry* entry, int32_t type, int32_t error) {
  HXBleEvent event = MakeEvent(type);
  event.value.data = entry->value;
  event.value.length = entry->value != nullptr ? entry->length : 0;
  event.value.error = error;
  Raise(entry, event);
}

// The bytes in data must not lie in the entry's own buffer, because the reallocation may move or
// free it before the copy.
void StoreValue(_HXBleEntry* entry, const uint8_t* data, uint64_t length) {
  // At least one byte, so that an empty value still counts as stored.
  entry->value = static_cast<uint8_t*>(hx_realloc(entry->value, length > 0 ? length : 1));
  if (length > 0) hx_memcpy(entry->value, data, length);
  entry->length = length;
}

// The registered entry for handle, or null.
_HXBleEntry* FindEntry(_HXBleDevice* device, HXBlePlatformHandle handle) {
  // Entries that were never registered have a null handle, so results for them end here.
  if (handle == nullptr) return nullptr;
  return static_cast<_HXBleEntry*>(hx_hashmap_find(device->entries, handle));
}

// A finished read or write of a live entry: the value is kept only when it succeeded.
void FinishValueOperation(_HXBleDevice* device, HXBlePlatformHandle handle, const uint8_t* data,
                          uint64_t length, int32_t error, int32_t event) {
  ObjectLock lock(&device->mutex);
  // Results are matched by handle, not by entry pointer, so one that arrives after its entry was
  // destroyed finds nothing and never touches freed memory.
  _HXBleEntry* entry = FindEntry(device, handle);
  if (entry == nullptr || entry->state == HX_BLE_STATE_INVALID) return;
  if (error == HX_BLE_ERROR_NONE) StoreValue(entry, data, length);
  entry->error = error;
  RaiseValue(entry, event, error);
}

// The caller holds the device's mutex. An entry is returned even when the UUID is unknown or
// discovery has not happened; it is then INVALID with a null handle, so the caller checks the
// state and still has to destroy it.
_HXBleEntry* CreateEntry(int32_t kind, _HXBleDevice* device, _HXHashMap* parent_map,
                         _HXBleUUID uuid, HXBleEntryCallback callback, void* user) {
  _HXBleEntry* entry = static_cast<_HXBleEntry*>(hx_malloc(sizeof(_HXBleEntry)));
  hx_memset(entry, 0, sizeof(_HXBleEntry));
  entry->kind = kind;
  entry->device = device;
  entry->callback = callback;
  entry->user = user;
  entry->uuid = uuid;
  entry->state = HX_BLE_STATE_UNDISCOVERED;
  HXBlePlatformHandle handle =
      parent_map != nullptr ? hx_hashmap_find(parent_map, &entry->uuid) : nullptr;
  // A handle registered twice would let one entry's destroy unregister the other; the second
  // entry is refused and stays invalid.
  if (handle == nullptr || FindEntry(device, handle) != nullptr) {
    entry->state = HX_BLE_STATE_INVALID;
    return entry;
  }
  // The entry's own retain keeps the handle valid as the map's key even after the parent's
  // discovered map has been destroyed. The entries map itself retains nothing.
  hx_ble_entry_handle_retain(handle);
  entry->handle = handle;
  hx_hashmap_insert(device->entries, handle, entry);
  return entry;
}

}  // namespace

extern "C" {

_HXBleEntry* hx_ble_entry_init_device(_HXBleDevice* device, _HXBleUUID uuid,
                                      HXBleEntryCallback callback, void* user) {
  if (device == nullptr) return nullptr;
  ObjectLock lock(&device->mutex);
  return CreateEntry(HX_BLE_ENTRY_SERVICE, device, device->discovered_services, uuid, callback,
                     user);
}

_HXBleEntry* hx_ble_entry_init_parent(_HXBleEntry* parent, _HXBleUUID uuid,
                                      HXBleEntryCallback callback, void* user) {
  if (parent == nullptr || parent->kind == HX_BLE_ENTRY_DESCRIPTOR) return nullptr;
  _HXBleDevice* device = parent->device;
  ObjectLock lock(&device->mutex);
  // Adding one relies on the kinds being numbered in the order service, characteristic,
  // descriptor; descriptors were turned away above because they have no children.
  return CreateEntry(parent->kind + 1, device, parent->discovered_children, uuid, callback, user);
}

void hx_ble_entry_destroy(_HXBleEntry* entry) {
  if (entry == nullptr) return;
  _HXBleDevice* device = entry->device;
  {
    // The scope ends before the frees below. Once the entry is out of the map, no posted function
    // can find it, so the rest needs no lock.
    ObjectLock lock(&device->mutex);
    if (entry->handle != nullptr) {
      // After an invalidation cleared the map, a newer entry may be registered under the same
      // handle. Erasing without this comparison would unregister that one.
      if (FindEntry(device, entry->handle) == entry)
        hx_hashmap_erase(device->entries, entry->handle);
      // Released only after the erase, so the handle is still alive while the map hashes and
      // compares it.
      hx_ble_entry_handle_release(entry->handle);
      entry->handle = nullptr;
    }
    // The count is zero unless an invalidation is raising its events, so the loop normally does
    // nothing.
    for (size_t i = 0; i < device->invalidating_count; ++i) {
      if (device->invalidating[i] == entry) device->invalidating[i] = nullptr;
    }
  }
  hx_array_destroy(entry->children);
  hx_ble_discovered_map_destroy(entry->discovered_children);
  hx_free(entry->value);
  hx_free(entry);
}

_HXBleUUID hx_ble_entry_uuid(_HXBleEntry* entry) { return entry->uuid; }

int32_t hx_ble_entry_state(_HXBleEntry* entry) {
  ObjectLock lock(&entry->device->mutex);
  return entry->state;
}

int32_t hx_ble_entry_error(_HXBleEntry* entry) {
  ObjectLock lock(&entry->device->mutex);
  return entry->error;
}

_HXArray* hx_ble_entry_child_entries(_HXBleEntry* entry) {
  ObjectLock lock(&entry->device->mutex);
  // A copy, as the entry's own array is freed when the entry is invalidated or destroyed.
  return entry->children != nullptr ? hx_array_copy(entry->children) : nullptr;
}

void hx_ble_entry_discover(_HXBleEntry* entry) {
  // Kept in a local because a refused request raises an event below whose callback may destroy the
  // entry, while the lock still has to be released.
  _HXBleDevice* device = entry->device;
  ObjectLock lock(&device->mutex);
  // A successful discovery is not repeated for the same entry; a failed one returns it to
  // UNDISCOVERED, from where it can be tried again.
  if (entry->kind == HX_BLE_ENTRY_DESCRIPTOR || entry->state != HX_BLE_STATE_UNDISCOVERED) return;
  entry->state = HX_BLE_STATE_DISCOVERING;
  const int32_t result =
      hx_ble_device_priv_discover_entry(device->bridge, entry->kind, entry->handle);
  entry->error = result;
  if (result != HX_BLE_ERROR_NONE) {
    // A refusal takes the same path as a posted failure. That path acts only on a DISCOVERING
    // entry, which is why the state is set before the bridge is asked. The event is raised on the
    // calling thread, before this function returns.
    hx_ble_entry_discovery_finished(device, entry->handle, nullptr, result);
  }
}

void hx_ble_entry_read(_HXBleEntry* entry) {
  _HXBleDevice* device = entry->device;
  ObjectLock lock(&device->mutex);
  // Children need not be discovered before reading. The state does not change either, so it does
  // not show that a read is under way.
  if (entry->kind == HX_BLE_ENTRY_SERVICE || entry->state == HX_BLE_STATE_INVALID) return;
  const int32_t result = hx_ble_device_priv_read_entry(device->bridge, entry->kind, entry->handle);
  entry->error = result;
  if (result != HX_BLE_ERROR_NONE) {
    hx_ble_entry_value_read(device, entry->handle, nullptr, 0, result);
  }
}

void hx_ble_entry_write(_HXBleEntry* entry, const uint8_t* data, uint64_t length) {
  _HXBleDevice* device = entry->device;
  ObjectLock lock(&device->mutex);
  if (entry->kind == HX_BLE_ENTRY_SERVICE || entry->state == HX_BLE_STATE_INVALID) return;
  // The bridge copies the bytes before it returns, so the caller may free them afterwards. The
  // stored value stays as it was until the result arrives.
  const int32_t result =
      hx_ble_device_priv_write_entry(device->bridge, entry->kind, entry->handle, data, length);
  entry->error = result;
  if (result != HX_BLE_ERROR_NONE) {
    // The null data is never stored, because a value is kept only on success; the event shows the
    // earlier value with the error.
    hx_ble_entry_value_written(device, entry->handle, nullptr, 0, result);
  }
}

void hx_ble_entry_value(_HXBleEntry* entry, uint8_t** data, uint64_t* length) {
  *data = nullptr;
  *length = 0;
  ObjectLock lock(&entry->device->mutex);
  // No stored value gives null and 0, while a stored empty value gives a one-byte buffer and
  // length 0, so the caller tells them apart by the pointer. The buffer is a heap copy that the
  // caller has to free.
  if (entry->value == nullptr) return;
  *data = static_cast<uint8_t*>(hx_malloc(entry->length > 0 ? entry->length : 1));
  if (entry->length > 0) hx_memcpy(*data, entry->value, entry->length);
  *length = entry->length;
}

// Takes ownership of the map whatever the outcome. It is null when hx_ble_entry_discover reports a
// refusal.
void hx_ble_entry_discovery_finished(_HXBleDevice* device, HXBlePlatformHandle handle,
                                     _HXHashMap* map, int32_t error) {
  ObjectLock lock(&device->mutex);
  _HXBleEntry* entry = FindEntry(device, handle);
  if (entry == nullptr || entry->state != HX_BLE_STATE_DISCOVERING || error != HX_BLE_ERROR_NONE) {
    // A map that is not kept must not leak its keys and retains.
    hx_ble_discovered_map_destroy(map);
    // An entry destroyed or invalidated while its discovery was under way gets no event.
    if (entry == nullptr || entry->state != HX_BLE_STATE_DISCOVERING) return;
    entry->state = HX_BLE_STATE_UNDISCOVERED;
    entry->error = error;
    RaiseDiscovered(entry, error);
    return;
  }
  hx_array_destroy(entry->children);
  hx_ble_discovered_map_destroy(entry->discovered_children);
  // Kept for hx_ble_entry_init_parent, which looks up child handles in it; the children array
  // holds only the UUIDs.
  entry->discovered_children = map;
  entry->children = tessaro::ble::UuidArrayFromKeys(map);
  entry->state = HX_BLE_STATE_DISCOVERED;
  entry->error = HX_BLE_ERROR_NONE;
  RaiseDiscovered(entry, HX_BLE_ERROR_NONE);
}

void hx_ble_entry_value_read(_HXBleDevice* device, HXBlePlatformHandle handle, const uint8_t* data,
                             uint64_t length, int32_t error) {
  FinishValueOperation(device, handle, data, length, error, HX_BLE_EVENT_VALUE_READ);
}

// On success the bytes passed here replace the stored value, as they do for a read.
void hx_ble_entry_value_written(_HXBleDevice* device, HXBlePlatformHandle handle,
                                const uint8_t* data, uint64_t length, int32_t error) {
  FinishValueOperation(device, handle, data, length, error, HX_BLE_EVENT_VALUE_WRITTEN);
}

void hx_ble_entry_value_changed(_HXBleDevice* device, HXBlePlatformHandle handle,
                                const uint8_t* data, uint64_t length) {
  ObjectLock lock(&device->mutex);
  _HXBleEntry* entry = FindEntry(device, handle);
  if (entry == nullptr || entry->state == HX_BLE_STATE_INVALID) return;
  // A change nobody requested: the value is replaced, but the error of the last read, write or
  // discovery stays in place.
  StoreValue(entry, data, length);
  RaiseValue(entry, HX_BLE_EVENT_VALUE_CHANGED, HX_BLE_ERROR_NONE);
}

}  // extern "C"
