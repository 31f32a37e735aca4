// What both delegates derive from their central manager's state.
#ifndef TESSARO_BLE_BRIDGE_MANAGER_ERRORS_H
#define TESSARO_BLE_BRIDGE_MANAGER_ERRORS_H

#include <cstdint>

#include "central/central_manager.h"

namespace tessaro::ble::bridge {

// Without a manager the state reads as unknown.
central::ManagerState StateOf(const central::CentralManager* manager);
// Neither unknown nor resetting.
bool IsInitialized(const central::CentralManager* manager);
// 6 unknown or resetting, 1 unsupported, 2 unauthorised, 3 powered off, 0 powered on.
int32_t ErrorOf(const central::CentralManager* manager);

}  // namespace tessaro::ble::bridge

#endif
