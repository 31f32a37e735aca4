/* Bluetooth LE in the central role: scanner, device, entries and conversions. */
#ifndef HX_BLE_H
#define HX_BLE_H

#include "hx_ble_device.h"
#include "hx_ble_entry.h"
#include "hx_ble_scanner.h"
#include "hx_ble_types.h"
#include "hx_ble_uuid.h"

#endif
