// The platform delegate behind each scanner: owns its central manager and turns its callbacks
// into the scanner's posted functions. Operations run on the library's queue under the
// object's monitor; cleanup, on the application's thread, detaches it from the scanner.
#ifndef TESSARO_BLE_BRIDGE_SCANNER_PRIV_H
#define TESSARO_BLE_BRIDGE_SCANNER_PRIV_H

#include <cstdint>
#include <mutex>

#include "central/central_manager.h"
#include "hx_ble_types.h"

class HXBleScannerPriv : public tessaro::ble::central::CentralManagerDelegate {
 public:
  explicit HXBleScannerPriv(_HXBleScanner* scanner);

  void startScan();
  void stopScan();
  bool isInitialized();
  int32_t getError();
  void cleanup();

  void CentralManagerDidUpdateState(tessaro::ble::central::CentralManager* central) override;
  void CentralManagerDidDiscoverPeripheral(tessaro::ble::central::CentralManager* central,
                                           tessaro::ble::central::Peripheral* peripheral,
                                           const tessaro::ble::central::AdvertisementData& data,
                                           int rssi) override;

 private:
  // The platform's per-object recursive lock.
  std::recursive_mutex m_monitor;
  // Cleared at destroy, after which nothing is posted.
  _HXBleScanner* m_q_ptr;
  tessaro::ble::central::Ref<tessaro::ble::central::CentralManager> m_central;
  // True while a scan waits for the manager to become ready.
  bool m_pendingScan;
};

#endif
