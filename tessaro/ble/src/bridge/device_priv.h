// The platform delegate behind each device: owns its own central manager and the peripheral,
// and turns their callbacks into the device's posted functions. Operations run on the
// library's queue under the object's monitor; cleanup, on the application's thread, detaches
// it from the device. One read and one write may be outstanding at a time.
#ifndef TESSARO_BLE_BRIDGE_DEVICE_PRIV_H
#define TESSARO_BLE_BRIDGE_DEVICE_PRIV_H

#include <cstdint>
#include <mutex>
#include <optional>

#include "central/central_manager.h"
#include "central/gatt.h"
#include "central/peripheral.h"
#include "hx_ble_types.h"

// connect must come first: it alone obtains m_central and m_peripheral, and until it has,
// discovery, reads and writes are answered with an error. Queued blocks hold their own Ref to this
// object, so it outlives the destroy call while work is still waiting.
class HXBleDevicePriv : public tessaro::ble::central::CentralManagerDelegate,
                        public tessaro::ble::central::PeripheralDelegate {
 public:
  using CentralManager = tessaro::ble::central::CentralManager;
  using Characteristic = tessaro::ble::central::Characteristic;
  using Data = tessaro::ble::central::Data;
  using Descriptor = tessaro::ble::central::Descriptor;
  using Error = tessaro::ble::central::Error;
  using Object = tessaro::ble::central::Object;
  using Peripheral = tessaro::ble::central::Peripheral;
  using Service = tessaro::ble::central::Service;
  using Uuid = tessaro::ble::central::Uuid;
  template <class T>
  using Ref = tessaro::ble::central::Ref<T>;

  HXBleDevicePriv(_HXBleDevice* device, const Uuid& uuid);

  void connect();
  void disconnect();
  void discover();
  // A service yields its characteristics and a characteristic its descriptors; an error found
  // before the request starts is posted against handle.
  void discoverEntry(Object* handle, int32_t kind);
  void readEntry(Object* handle, int32_t kind);
  // On success the device gets back the bytes passed here, not a value read again from the
  // peripheral.
  void writeEntry(Object* handle, int32_t kind, const Data& data);
  // Says only that the manager has got past resetting, not that the radio can be used; getError
  // answers that.
  bool isInitialized();
  int32_t getError();
  void cleanup();

  void CentralManagerDidUpdateState(CentralManager* central) override;
  void CentralManagerDidConnectPeripheral(CentralManager* central, Peripheral* peripheral) override;
  void CentralManagerDidFailToConnectPeripheral(CentralManager* central, Peripheral* peripheral,
                                                const Error* error) override;
  void CentralManagerDidDisconnectPeripheral(CentralManager* central, Peripheral* peripheral,
                                             const Error* error) override;
  void PeripheralDidDiscoverServices(Peripheral* peripheral, const Error* error) override;
  void PeripheralDidDiscoverCharacteristicsForService(Peripheral* peripheral, Service* service,
                                                      const Error* error) override;
  void PeripheralDidDiscoverDescriptorsForCharacteristic(Peripheral* peripheral,
                                                         Characteristic* characteristic,
                                                         const Error* error) override;
  void PeripheralDidUpdateValueForCharacteristic(Peripheral* peripheral,
                                                 Characteristic* characteristic,
                                                 const Error* error) override;
  void PeripheralDidUpdateValueForDescriptor(Peripheral* peripheral, Descriptor* descriptor,
                                             const Error* error) override;
  void PeripheralDidWriteValueForCharacteristic(Peripheral* peripheral,
                                                Characteristic* characteristic,
                                                const Error* error) override;
  void PeripheralDidWriteValueForDescriptor(Peripheral* peripheral, Descriptor* descriptor,
                                            const Error* error) override;
  // Answers writes of the configuration descriptor, which go out as notification switches.
  void PeripheralDidUpdateNotificationStateForCharacteristic(Peripheral* peripheral,
                                                             Characteristic* characteristic,
                                                             const Error* error) override;

 private:
  // The helpers down to writeDescriptor expect the monitor held and m_peripheral set;
  // discoverEntry, readEntry and writeEntry see to both.
  void discoverService(Service* service);
  void discoverCharacteristic(Characteristic* characteristic);
  void readCharacteristic(Characteristic* characteristic);
  void readDescriptor(Descriptor* descriptor);
  void writeCharacteristic(Characteristic* characteristic, const Data& data);
  void writeDescriptor(Descriptor* descriptor, const Data& data);
  void postWritten(Object* handle, const Error* error);

  // The platform's per-object recursive lock.
  std::recursive_mutex m_monitor;
  // Cleared at destroy, after which nothing is posted.
  _HXBleDevice* m_q_ptr;
  // Replaced by each connect that is not already waiting; the old manager's delegate is cleared
  // first.
  Ref<CentralManager> m_central;
  // Empty until a connect finds the peripheral; kept after a disconnection and replaced by the
  // next successful lookup.
  Ref<Peripheral> m_peripheral;
  // Identifies the peripheral to RetrievePeripherals; it is not a service UUID.
  Uuid m_uuid;
  // True while connect waits for its manager to report a settled state; disconnect clears it to
  // withdraw the request.
  bool m_pendingConnect;
  // The object being read; a characteristic update that matches it is the read's answer, any other
  // is a notification.
  Ref<Object> m_read_handle;
  Ref<Object> m_write_handle;
  // Bytes of the write in progress, reported on success and dropped in postWritten.
  std::optional<Data> m_write_value;
};

#endif
