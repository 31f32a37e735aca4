// Peripherals on BlueZ are named by their Bluetooth address; the central layer names them by a
// 128-bit identifier. The identifier wraps the address in a fixed UUID, so a device keeps its
// identifier across runs and processes, as it does on other platforms.
#ifndef TESSARO_BLE_BLUEZ_DEVICE_IDENTIFIER_H
#define TESSARO_BLE_BLUEZ_DEVICE_IDENTIFIER_H

#include <optional>
#include <string>

#include "central/uuid.h"

namespace tessaro::ble::bluez {

// address as BlueZ prints it, "AA:BB:CC:DD:EE:FF" (either case). Nothing for any other text.
std::optional<central::Uuid> IdentifierForAddress(const std::string& address);

}  // namespace tessaro::ble::bluez

#endif
