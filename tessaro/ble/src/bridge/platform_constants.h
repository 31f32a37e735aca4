// UUIDs the bridge hands to the platform, made once, by the first delegate that needs them.
#ifndef TESSARO_BLE_BRIDGE_PLATFORM_CONSTANTS_H
#define TESSARO_BLE_BRIDGE_PLATFORM_CONSTANTS_H

#include "central/uuid.h"

// The tracker service, the scanner's filter: c0afd240-86dd-11e4-9809-0002a5d5c51b.
extern const tessaro::ble::central::Uuid* TRACKER_UUID;
// The Client Characteristic Configuration descriptor 0x2902.
extern const tessaro::ble::central::Uuid* CCCD_UUID;

// Safe from any thread; later calls find the constant made.
void hx_ble_make_tracker_uuid();
void hx_ble_make_cccd_uuid();

#endif
