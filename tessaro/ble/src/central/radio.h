// The radio behind every central manager: BlueZ over the system bus (src/bluez) or the
// simulated radio (src/sim).
//
// Requests come from the central layer, on any thread; a radio answers through the Report
// functions of CentralManager and Peripheral, which deliver on the queue, and never calls a
// delegate itself.
#ifndef TESSARO_BLE_CENTRAL_RADIO_H
#define TESSARO_BLE_CENTRAL_RADIO_H

#include <vector>

#include "central/central_manager.h"
#include "central/gatt.h"
#include "central/peripheral.h"

namespace tessaro::ble::central {

class Radio {
 public:
  virtual ~Radio() = default;

  // A new manager: the radio reports its state to it once. Detach comes from the manager's
  // destructor: the radio forgets it and drops its links without reporting.
  virtual void Attach(CentralManager* manager) = 0;
  virtual void Detach(CentralManager* manager) = 0;

  virtual void StartScan(CentralManager* manager, const std::vector<Uuid>& services,
                         bool allow_duplicates) = 0;
  virtual void StopScan(CentralManager* manager) = 0;
  // Null for an identifier the radio does not know.
  virtual Ref<Peripheral> Retrieve(CentralManager* manager, const Uuid& identifier) = 0;
  virtual void Connect(CentralManager* manager, Peripheral* peripheral) = 0;
  virtual void Cancel(CentralManager* manager, Peripheral* peripheral) = 0;

  virtual void DiscoverServices(Peripheral* peripheral, const std::vector<Uuid>* filter) = 0;
  virtual void DiscoverCharacteristics(Peripheral* peripheral, Service* service,
                                       const std::vector<Uuid>* filter) = 0;
  virtual void DiscoverDescriptors(Peripheral* peripheral, Characteristic* characteristic) = 0;
  virtual void Read(Peripheral* peripheral, Characteristic* characteristic) = 0;
  virtual void Read(Peripheral* peripheral, Descriptor* descriptor) = 0;
  virtual void Write(Peripheral* peripheral, Characteristic* characteristic, const Data& data,
                     WriteType type) = 0;
  virtual void Write(Peripheral* peripheral, Descriptor* descriptor, const Data& data) = 0;
  virtual void SetNotify(Peripheral* peripheral, Characteristic* characteristic, bool enabled) = 0;
};

// The process's radio, chosen on first use and kept for the life of the process: the simulated
// radio when TESSARO_SIMULATED_TRACKER is "1" or a test asked for it first, otherwise BlueZ on
// the system bus, which reports itself unsupported when there is no bus or no BlueZ. Choosing
// never waits for the bus.
Radio& ActiveRadio();

// Asks for the simulated radio; no effect once the choice is made. Any thread.
void PreferSimulatedRadio();

}  // namespace tessaro::ble::central

#endif
