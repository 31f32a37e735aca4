// The library's one serial queue: every platform call and every delegate callback runs on it.
#ifndef TESSARO_BLE_BRIDGE_BRIDGE_QUEUE_H
#define TESSARO_BLE_BRIDGE_BRIDGE_QUEUE_H

#include "central/serial_queue.h"

// Made on first use, once even when the first calls race; lives until the process ends.
tessaro::ble::central::SerialQueue* hx_ble_central_queue();

#endif
