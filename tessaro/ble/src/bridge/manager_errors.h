// What both delegates derive from their central manager's state, and how they start one.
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

// Starts a request on *manager: replaces it with a fresh one for delegate, unless the request
// already waits on it. True once the manager knows its state; otherwise sets *pending, so that
// the delegate takes the request up again when the state arrives.
bool ManagerReady(central::Ref<central::CentralManager>* manager,
                  central::CentralManagerDelegate* delegate, bool* pending);

}  // namespace tessaro::ble::bridge

#endif
