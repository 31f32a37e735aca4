// Discovered maps: from a heap _HXBleUUID key to a retained platform handle. The map owns its
// keys and one retain per value; destroy it with hx_ble_discovered_map_destroy (which is
// hx_hashmap_destroy_full with hx_ble_handles_destroy_func).
#ifndef TESSARO_BLE_OBJECTS_DISCOVERED_MAP_H
#define TESSARO_BLE_OBJECTS_DISCOVERED_MAP_H

#include <stdbool.h>

#include "hx_ble_types.h"
#include "hx_hashmap.h"

// Hashes a UUID by its data1 and compares all four fields.
_HXHashMap* hx_ble_discovered_map_create(void);
// Retains handle under a heap copy of uuid. A UUID already in the map is refused (false,
// nothing retained), so that find and erase always meet the one entry registered.
bool hx_ble_discovered_map_insert(_HXHashMap* map, const _HXBleUUID* uuid,
                                  HXBlePlatformHandle handle);
// Null does nothing.
void hx_ble_discovered_map_destroy(_HXHashMap* map);

#endif
