/*
 * Reduces a central manager's state to the bridge's error codes and decides whether a request may
 * go ahead or must wait for a state report.
 */
#include "bridge/manager_errors.h"

#include "bridge/bridge_queue.h"
#include "hx_ble_types.h"

namespace tessaro::ble::bridge {

using central::ManagerState;

ManagerState StateOf(const central::CentralManager* manager) {
  return manager != nullptr ? manager->state() : ManagerState::kUnknown;
}

bool IsInitialized(const central::CentralManager* manager) {
  // Compares by enumerator order, so a settled state must be declared after kResetting.
  return static_cast<int>(StateOf(manager)) > static_cast<int>(ManagerState::kResetting);
}

int32_t ErrorOf(const central::CentralManager* manager) {
  switch (StateOf(manager)) {
    case ManagerState::kUnsupported:
      return HX_BLE_ERROR_UNSUPPORTED;
    case ManagerState::kUnauthorized:
      return HX_BLE_ERROR_UNAUTHORIZED;
    case ManagerState::kPoweredOff:
      return HX_BLE_ERROR_POWERED_OFF;
    case ManagerState::kPoweredOn:
      return HX_BLE_ERROR_NONE;
    default:
      return HX_BLE_ERROR_NOT_READY;
  }
}

bool ManagerReady(central::Ref<central::CentralManager>* manager,
                  central::CentralManagerDelegate* delegate, bool* pending) {
  // A request already waiting keeps its manager. Otherwise a new one is made, and the old one's
  // delegate is cleared so that its late reports do not reach this delegate.
  if (!*pending) {
    if (*manager) (*manager)->SetDelegate(nullptr);
    *manager = central::CentralManager::Create(delegate, hx_ble_central_queue());
  }
  // A new manager reports its state only later, so a first request always waits here.
  *pending = !IsInitialized(manager->get());
  return !*pending;
}

}  // namespace tessaro::ble::bridge
