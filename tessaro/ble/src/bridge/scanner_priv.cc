/*
 * Turns a scan request into a radio scan once the central manager knows its state, and passes
 * results and failures on to the scanner. A request that comes too early is remembered in
 * m_pendingScan and taken up again by the state callback. The monitor guards that flag, the
 * manager and the scanner pointer, which turns null on cleanup and is tested before each use.
 */
#include "bridge/scanner_priv.h"

#include "bridge/manager_errors.h"
#include "bridge/platform_constants.h"
#include "hx_ble_scanner.h"
#include "hx_ble_uuid.h"
#include "hx_memory.h"
#include "hx_string.h"

using tessaro::ble::central::AdvertisementData;
using tessaro::ble::central::CentralManager;
using tessaro::ble::central::Peripheral;
using tessaro::ble::central::ScanOptions;
using Monitor = std::lock_guard<std::recursive_mutex>;

HXBleScannerPriv::HXBleScannerPriv(_HXBleScanner* scanner)
    : m_q_ptr(scanner), m_pendingScan(false) {
  // startScan dereferences TRACKER_UUID, so it has to exist before the first scan.
  hx_ble_make_tracker_uuid();
}

bool HXBleScannerPriv::isInitialized() {
  return tessaro::ble::bridge::IsInitialized(m_central.get());
}

int32_t HXBleScannerPriv::getError() { return tessaro::ble::bridge::ErrorOf(m_central.get()); }

void HXBleScannerPriv::cleanup() {
  Monitor monitor(m_monitor);
  m_q_ptr = nullptr;
}

void HXBleScannerPriv::startScan() {
  Monitor monitor(m_monitor);
  if (!tessaro::ble::bridge::ManagerReady(&m_central, this, &m_pendingScan)) return;
  if (const int32_t error = getError()) {
    if (m_q_ptr != nullptr) hx_ble_scanner_scan_failed(m_q_ptr, error);
    return;
  }
  ScanOptions options;
  options.allow_duplicates = true;
  m_central->ScanForPeripherals({*TRACKER_UUID}, options);
}

void HXBleScannerPriv::stopScan() {
  Monitor monitor(m_monitor);
  // A waiting scan has not been passed to the manager yet, so clearing the flag is enough to
  // cancel it.
  if (m_pendingScan) {
    m_pendingScan = false;
  } else if (m_central) {
    m_central->StopScan();
  }
}

void HXBleScannerPriv::CentralManagerDidUpdateState(CentralManager*) {
  Monitor monitor(m_monitor);
  if (isInitialized() && m_pendingScan) {
    // startScan locks the monitor again on this thread, which works only because the mutex is
    // recursive.
    startScan();
    return;
  }
  if (m_q_ptr == nullptr) return;
  if (const int32_t error = getError()) hx_ble_scanner_scan_failed(m_q_ptr, error);
}

void HXBleScannerPriv::CentralManagerDidDiscoverPeripheral(CentralManager*, Peripheral* peripheral,
                                                           const AdvertisementData&, int rssi) {
  Monitor monitor(m_monitor);
  if (m_q_ptr == nullptr) return;
  _HXBleDeviceInfo info;
  // Zeroing first leaves the name empty when the peripheral has none.
  hx_memset(&info, 0, sizeof info);
  if (peripheral->name()) hx_strcpy(info.name, peripheral->name()->c_str(), sizeof info.name);
  // The field is unsigned but keeps the signed 16-bit pattern: -60 is stored as 65476.
  info.rssi = static_cast<uint16_t>(static_cast<int16_t>(rssi));
  hx_ble_uuid_from_str(&info.identifier, peripheral->identifier().FullString().c_str());
  hx_ble_scanner_scan_result(m_q_ptr, &info);
}
