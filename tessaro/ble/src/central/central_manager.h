// The central role: adapter state, scanning, and connections to peripherals. Each manager
// reports its state once after it is made (later, on its queue, even when the adapter is
// already on) and again on every adapter change. Delegates are held weakly and looked up when
// a callback is delivered; every callback runs on the manager's queue, never inline. Destroying
// a manager ends its scan and drops its connections without callbacks; no destructor waits for
// the queue.
#ifndef TESSARO_BLE_CENTRAL_CENTRAL_MANAGER_H
#define TESSARO_BLE_CENTRAL_CENTRAL_MANAGER_H

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "central/error.h"
#include "central/object.h"
#include "central/peripheral.h"
#include "central/serial_queue.h"
#include "central/uuid.h"

namespace tessaro::ble::central {

enum class ManagerState {
  kUnknown = 0,
  kResetting = 1,
  kUnsupported = 2,
  kUnauthorized = 3,
  kPoweredOff = 4,
  kPoweredOn = 5,
};

struct ScanOptions {
  // Report every advertisement instead of each peripheral once per scan.
  bool allow_duplicates = false;
};

struct AdvertisementData {
  std::optional<std::string> local_name;
  std::vector<Uuid> service_uuids;
};

class CentralManager;

class CentralManagerDelegate : public virtual Object {
 public:
  virtual void CentralManagerDidUpdateState(CentralManager* central) = 0;
  virtual void CentralManagerDidDiscoverPeripheral(CentralManager*, Peripheral*,
                                                   const AdvertisementData&, int /*rssi*/) {}
  virtual void CentralManagerDidConnectPeripheral(CentralManager*, Peripheral*) {}
  virtual void CentralManagerDidFailToConnectPeripheral(CentralManager*, Peripheral*,
                                                        const Error*) {}
  // error null: the disconnection was asked for.
  virtual void CentralManagerDidDisconnectPeripheral(CentralManager*, Peripheral*, const Error*) {}
};

class CentralManager : public Object {
 public:
  static Ref<CentralManager> Create(CentralManagerDelegate* delegate, SerialQueue* queue);

  // kUnknown until the first report has been delivered.
  ManagerState state() const { return state_.load(); }
  void SetDelegate(CentralManagerDelegate* delegate);
  Ref<CentralManagerDelegate> delegate() const;

  // services empty: every peripheral.
  void ScanForPeripherals(const std::vector<Uuid>& services, const ScanOptions& options);
  void StopScan();
  // Peripherals known to the radio, whether seen by a scan or not; unknown ones are left out.
  std::vector<Ref<Peripheral>> RetrievePeripherals(const std::vector<Uuid>& identifiers);
  void ConnectPeripheral(Peripheral* peripheral);
  // Ends a connection or a connection attempt; the delegate hears of it without an error.
  void CancelPeripheralConnection(Peripheral* peripheral);

  // Radio side.
  SerialQueue* queue() const { return queue_; }
  // This manager's one object for the identifier, made on first use.
  Ref<Peripheral> PeripheralFor(const Uuid& identifier, const std::optional<std::string>& name);
  void ReportState(ManagerState state);
  void ReportDiscovered(Ref<Peripheral> peripheral, AdvertisementData advertisement, int rssi);
  void ReportConnected(Ref<Peripheral> peripheral);
  void ReportFailedToConnect(Ref<Peripheral> peripheral, Error error);
  void ReportDisconnected(Ref<Peripheral> peripheral, std::optional<Error> error);

 private:
  explicit CentralManager(SerialQueue* queue);
  ~CentralManager() override;

  SerialQueue* const queue_;
  std::atomic<ManagerState> state_{ManagerState::kUnknown};
  mutable std::mutex mutex_;
  WeakRef<CentralManagerDelegate> delegate_;
  std::map<Uuid, Ref<Peripheral>> peripherals_;
};

}  // namespace tessaro::ble::central

#endif
