// The device object: connection and service discovery, driven by the bridge's posted results.
#include <vector>

#include "hx_ble_device.h"
#include "hx_ble_entry.h"
#include "hx_memory.h"
#include "objects/ble_objects.h"
#include "objects/discovered_map.h"

namespace {

using tessaro::ble::MakeEvent;
using tessaro::ble::ObjectLock;

// Runs with the device's mutex held by the caller. The mutex is recursive, so the callback may
// call back into the device on the same thread. The event lives on the caller's stack and is gone
// once the callback returns.
void Raise(_HXBleDevice* device, const HXBleEvent& event) {
  if (device->callback != nullptr) device->callback(&event, device, device->user);
}

void RaiseStateChanged(_HXBleDevice* device, int32_t state, int32_t error) {
  HXBleEvent event = MakeEvent(HX_BLE_EVENT_STATE_CHANGED);
  event.state_changed.state = state;
  event.state_changed.error = error;
  Raise(device, event);
}

// The event lends the device's own array, which the next DropDiscovery frees; a callback that
// needs it longer must copy it.
void RaiseDiscovered(_HXBleDevice* device, int32_t error) {
  HXBleEvent event = MakeEvent(HX_BLE_EVENT_DISCOVERED);
  event.discovered.uuids = device->services;
  event.discovered.error = error;
  Raise(device, event);
}

void DropDiscovery(_HXBleDevice* device) {
  hx_array_destroy(device->services);
  device->services = nullptr;
  hx_ble_discovered_map_destroy(device->discovered_services);
  device->discovered_services = nullptr;
}

// Leaves the handle and the stored value alone: the handle is still released by
// hx_ble_entry_destroy, and hx_ble_entry_value can still return the last value.
void InvalidateEntry(_HXBleEntry* entry) {
  entry->state = HX_BLE_STATE_INVALID;
  hx_array_destroy(entry->children);
  entry->children = nullptr;
  hx_ble_discovered_map_destroy(entry->discovered_children);
  entry->discovered_children = nullptr;
}

}  // namespace

extern "C" {

_HXBleDevice* hx_ble_device_create(const _HXBleDeviceInfo* info, void* context,
                                   HXBleDeviceCallback callback, void* user) {
  _HXBleDevice* device = static_cast<_HXBleDevice*>(hx_malloc(sizeof(_HXBleDevice)));
  hx_memset(device, 0, sizeof(_HXBleDevice));
  hx_mutex_init(&device->mutex);
  device->callback = callback;
  device->user = user;
  device->info = *info;
  device->state = HX_BLE_STATE_DISCONNECTED;
  device->error = HX_BLE_ERROR_NONE;
  device->entries = hx_hashmap_create(hx_ble_entry_handle_hash, hx_ble_entry_handle_equal);
  // Created last, because the bridge reads the identifier from the device's info and may need the
  // mutex.
  device->bridge = hx_ble_device_priv_create(device, context);
  return device;
}

// Must not be called from a device or entry callback: those run with the mutex held, which the
// bridge's destroy forbids. Entries have to be destroyed before their device, since
// hx_ble_entry_destroy locks this mutex and searches this map.
void hx_ble_device_destroy(_HXBleDevice* device) {
  if (device == nullptr) return;
  hx_ble_device_disconnect(device);
  // Outside the mutex, as for the scanner: the bridge may wait for a posted call in progress.
  hx_ble_device_priv_destroy(device->bridge);
  DropDiscovery(device);
  // Frees only the map; the entries belong to whoever created them.
  hx_hashmap_destroy(device->entries);
  hx_mutex_destroy(&device->mutex);
  hx_free(device);
}

void hx_ble_device_connect(_HXBleDevice* device) {
  ObjectLock lock(&device->mutex);
  if (device->state != HX_BLE_STATE_DISCONNECTED) return;
  // Set before the bridge is asked, with the mutex held across both, so a result posted from the
  // queue waits until the error below is stored and cannot be overwritten by it. No event is
  // raised for CONNECTING itself.
  device->state = HX_BLE_STATE_CONNECTING;
  const int32_t result = hx_ble_device_priv_connect(device->bridge);
  device->error = result;
  if (result != HX_BLE_ERROR_NONE && device->state != HX_BLE_STATE_DISCONNECTED) {
    device->state = HX_BLE_STATE_DISCONNECTED;
    RaiseStateChanged(device, HX_BLE_STATE_DISCONNECTED, result);
  }
}

void hx_ble_device_disconnect(_HXBleDevice* device) {
  ObjectLock lock(&device->mutex);
  if (device->state == HX_BLE_STATE_DISCONNECTED) return;
  // Kept so that a refusal can put the device back where it was: a refused disconnect from
  // DISCOVERED returns to DISCOVERED and raises a state change carrying the error.
  const int32_t previous = device->state;
  device->state = HX_BLE_STATE_DISCONNECTING;
  const int32_t result = hx_ble_device_priv_disconnect(device->bridge);
  device->error = result;
  if (result != HX_BLE_ERROR_NONE && device->state != previous) {
    device->state = previous;
    RaiseStateChanged(device, previous, result);
  }
}

void hx_ble_device_discover(_HXBleDevice* device) {
  ObjectLock lock(&device->mutex);
  // A device that is already DISCOVERED ignores the call; it has to return to CONNECTED first.
  if (device->state != HX_BLE_STATE_CONNECTED) return;
  device->state = HX_BLE_STATE_DISCOVERING;
  const int32_t result = hx_ble_device_priv_discover(device->bridge);
  device->error = result;
  if (result != HX_BLE_ERROR_NONE && device->state == HX_BLE_STATE_DISCOVERING) {
    device->state = HX_BLE_STATE_CONNECTED;
    RaiseDiscovered(device, result);
  }
}

// Needs no lock, as info is written only during creation.
_HXBleDeviceInfo hx_ble_device_info(_HXBleDevice* device) { return device->info; }

int32_t hx_ble_device_state(_HXBleDevice* device) {
  ObjectLock lock(&device->mutex);
  return device->state;
}

int32_t hx_ble_device_error(_HXBleDevice* device) {
  ObjectLock lock(&device->mutex);
  return device->error;
}

_HXArray* hx_ble_device_services(_HXBleDevice* device) {
  ObjectLock lock(&device->mutex);
  // A copy, so the caller's list survives the next DropDiscovery.
  return device->services != nullptr ? hx_array_copy(device->services) : nullptr;
}

void hx_ble_device_connection_updated(_HXBleDevice* device, int32_t state, int32_t error) {
  ObjectLock lock(&device->mutex);
  // A repeated report of the current state raises no event and leaves the stored error as it was.
  if (state == device->state) return;
  device->state = state;
  device->error = error;
  RaiseStateChanged(device, state, error);
}

void hx_ble_device_discovery_finished(_HXBleDevice* device, _HXHashMap* map, int32_t error) {
  ObjectLock lock(&device->mutex);
  if (device->state != HX_BLE_STATE_DISCOVERING || error != HX_BLE_ERROR_NONE) {
    // The map was handed over; one that is not kept must not leak its keys and retains.
    hx_ble_discovered_map_destroy(map);
    // An answer that comes too late, for example after a disconnect moved the state to
    // DISCONNECTING, is dropped without an event. Only a failure while still DISCOVERING is
    // reported, and it returns the device to CONNECTED so that discovery can be tried again.
    if (device->state != HX_BLE_STATE_DISCOVERING) return;
    device->state = HX_BLE_STATE_CONNECTED;
    device->error = error;
    RaiseDiscovered(device, error);
    return;
  }
  DropDiscovery(device);
  device->discovered_services = map;
  device->services = tessaro::ble::UuidArrayFromKeys(map);
  device->state = HX_BLE_STATE_DISCOVERED;
  device->error = HX_BLE_ERROR_NONE;
  RaiseDiscovered(device, HX_BLE_ERROR_NONE);
}

void hx_ble_device_invalidated(_HXBleDevice* device) {
  ObjectLock lock(&device->mutex);
  if (device->state != HX_BLE_STATE_DISCOVERED) return;
  device->state = HX_BLE_STATE_CONNECTED;
  DropDiscovery(device);
  // State and discovery are reset by now, so the callback may start a new discovery at once. An
  // entry it destroys leaves the map before the snapshot is taken.
  Raise(device, MakeEvent(HX_BLE_EVENT_INVALIDATED));

  // Take the entries out of the map before any entry callback runs: a callback may destroy
  // entries, which unregisters them and would change the map under the walk.
  std::vector<_HXBleEntry*> snapshot;
  snapshot.reserve(hx_hashmap_size(device->entries));
  _HXHashMapIterator iterator;
  hx_hashmap_iterator(device->entries, &iterator);
  const void* key = nullptr;
  void* value = nullptr;
  while (hx_hashmap_iterator_next(&iterator, &key, &value)) {
    snapshot.push_back(static_cast<_HXBleEntry*>(value));
  }
  // From here on no posted result can reach the old entries, and a later discovery can register
  // the same handles for new ones.
  hx_hashmap_clear(device->entries);
  // All entries are marked before the first callback, so a callback that looks at another entry
  // already finds it INVALID.
  for (_HXBleEntry* entry : snapshot) InvalidateEntry(entry);

  // Lets hx_ble_entry_destroy reach the walk. With three entries, if the first one's callback
  // destroys the third, slot 2 becomes null and the loop skips it.
  device->invalidating = snapshot.data();
  device->invalidating_count = snapshot.size();
  const HXBleEvent event = MakeEvent(HX_BLE_EVENT_INVALIDATED);
  for (size_t i = 0; i < snapshot.size(); ++i) {
    _HXBleEntry* entry = snapshot[i];
    // Null when an earlier callback destroyed this entry.
    if (entry != nullptr && entry->callback != nullptr) entry->callback(&event, entry, entry->user);
  }
  // The snapshot dies on return, so the pointer to it is cleared while the mutex is still held.
  device->invalidating = nullptr;
  device->invalidating_count = 0;
}

}  // extern "C"
