// Layouts of the plain objects behind the opaque handles, and helpers shared by their files.
#ifndef TESSARO_BLE_OBJECTS_BLE_OBJECTS_H
#define TESSARO_BLE_OBJECTS_BLE_OBJECTS_H

#include <cstddef>
#include <cstdint>

#include "hx_array.h"
#include "hx_ble_types.h"
#include "hx_hashmap.h"
#include "hx_thread.h"
#include "objects/bridge_contract.h"

struct _HXBleScanner {
  _HXMutex mutex;
  HXBleScannerCallback callback;
  void* user;
  int32_t state;
  int32_t error;
  HXBleBridgeObject* bridge;
};

struct _HXBleDevice {
  _HXMutex mutex;
  HXBleDeviceCallback callback;
  void* user;
  _HXBleDeviceInfo info;
  int32_t state;
  int32_t error;
  // Of _HXBleUUID; null until the first successful discovery.
  _HXArray* services;
  // Discovered map (objects/discovered_map.h); null until discovery.
  _HXHashMap* discovered_services;
  // Platform handle to entry; owns neither.
  _HXHashMap* entries;
  // While an invalidation raises its events: the entries it still has to tell. An entry
  // destroyed from one of those callbacks clears its slot here.
  _HXBleEntry** invalidating;
  size_t invalidating_count;
  HXBleBridgeObject* bridge;
};

struct _HXBleEntry {
  int32_t kind;
  _HXBleDevice* device;
  HXBleEntryCallback callback;
  void* user;
  _HXBleUUID uuid;
  int32_t state;
  int32_t error;
  _HXArray* children;
  _HXHashMap* discovered_children;
  // Heap; null while no value is stored.
  uint8_t* value;
  uint64_t length;
  // Retained; null for an entry whose UUID was not found.
  HXBlePlatformHandle handle;
};

namespace tessaro::ble {

// Holds a plain object's recursive mutex for one scope.
class ObjectLock {
 public:
  explicit ObjectLock(_HXMutex* mutex) : mutex_(mutex) { hx_mutex_lock(mutex_); }
  ~ObjectLock() { hx_mutex_unlock(mutex_); }
  ObjectLock(const ObjectLock&) = delete;
  ObjectLock& operator=(const ObjectLock&) = delete;

 private:
  _HXMutex* mutex_;
};

// A new array of _HXBleUUID holding a copy of every key of a discovered map, in the map's
// iteration order; null for a null map.
_HXArray* UuidArrayFromKeys(_HXHashMap* map);

// A cleared event record of the type.
HXBleEvent MakeEvent(int32_t type);

}  // namespace tessaro::ble

#endif
