// Platform handle identity, discovered maps and their UUID arrays.
#include <cstring>

#include "hx_ble_entry.h"
#include "hx_memory.h"
#include "objects/ble_objects.h"
#include "objects/discovered_map.h"

namespace {

// Equal UUIDs have equal data1, so this agrees with UuidEqual. UUIDs that differ only in the later
// fields share a hash and are told apart by UuidEqual.
size_t UuidHash(const void* key) { return static_cast<const _HXBleUUID*>(key)->data1; }

bool UuidEqual(const void* a, const void* b) {
  const _HXBleUUID* x = static_cast<const _HXBleUUID*>(a);
  const _HXBleUUID* y = static_cast<const _HXBleUUID*>(b);
  return x->data1 == y->data1 && x->data2 == y->data2 && x->data3 == y->data3 &&
         std::memcmp(x->data4, y->data4, sizeof(x->data4)) == 0;
}

}  // namespace

extern "C" {

size_t hx_ble_entry_handle_hash(const void* handle) { return reinterpret_cast<size_t>(handle); }

bool hx_ble_entry_handle_equal(const void* a, const void* b) { return a == b; }

// Undoes what hx_ble_discovered_map_insert took for one pair: the allocated key copy and the
// retained handle.
void hx_ble_handles_destroy_func(const void* key, void* value) {
  hx_free(const_cast<void*>(key));
  hx_ble_entry_handle_release(value);
}

}  // extern "C"

_HXHashMap* hx_ble_discovered_map_create(void) { return hx_hashmap_create(UuidHash, UuidEqual); }

bool hx_ble_discovered_map_insert(_HXHashMap* map, const _HXBleUUID* uuid,
                                  HXBlePlatformHandle handle) {
  // The first handle for a UUID wins. A duplicate returns false before anything is allocated or
  // retained, so there is nothing to undo.
  if (hx_hashmap_find(map, uuid) != nullptr) return false;
  // The map keeps its own copy of the key, so the caller's record may go away after the call.
  _HXBleUUID* key = static_cast<_HXBleUUID*>(hx_malloc(sizeof(_HXBleUUID)));
  *key = *uuid;
  hx_ble_entry_handle_retain(handle);
  hx_hashmap_insert(map, key, handle);
  return true;
}

void hx_ble_discovered_map_destroy(_HXHashMap* map) {
  if (map != nullptr) hx_hashmap_destroy_full(map, hx_ble_handles_destroy_func);
}

namespace tessaro::ble {

_HXArray* UuidArrayFromKeys(_HXHashMap* map) {
  // A null map gives a null array, while a map without entries gives an empty array.
  if (map == nullptr) return nullptr;
  _HXArray* array = hx_array_create(sizeof(_HXBleUUID));
  hx_array_reserve(array, hx_hashmap_size(map));
  _HXHashMapIterator iterator;
  hx_hashmap_iterator(map, &iterator);
  const void* key = nullptr;
  void* value = nullptr;
  while (hx_hashmap_iterator_next(&iterator, &key, &value)) hx_array_push_back(array, key);
  return array;
}

HXBleEvent MakeEvent(int32_t type) {
  HXBleEvent event;
  // Payload fields that the caller does not fill in read as zero.
  std::memset(&event, 0, sizeof event);
  event.type = type;
  return event;
}

}  // namespace tessaro::ble
