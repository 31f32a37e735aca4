// A remote peripheral as one central manager sees it, and its delegate. Requests go to the
// radio and return at once; every answer reaches the delegate later, on the manager's queue.
// The delegate is held weakly and looked up when an answer is delivered.
#ifndef TESSARO_BLE_CENTRAL_PERIPHERAL_H
#define TESSARO_BLE_CENTRAL_PERIPHERAL_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "central/error.h"
#include "central/gatt.h"
#include "central/object.h"
#include "central/serial_queue.h"
#include "central/uuid.h"

namespace tessaro::ble::central {

class CentralManager;
class Peripheral;

class PeripheralDelegate : public virtual Object {
 public:
  virtual void PeripheralDidDiscoverServices(Peripheral*, const Error*) {}
  virtual void PeripheralDidDiscoverCharacteristicsForService(Peripheral*, Service*, const Error*) {
  }
  virtual void PeripheralDidDiscoverDescriptorsForCharacteristic(Peripheral*, Characteristic*,
                                                                 const Error*) {}
  // A read answer or a notification; the characteristic's value is already updated.
  virtual void PeripheralDidUpdateValueForCharacteristic(Peripheral*, Characteristic*,
                                                         const Error*) {}
  virtual void PeripheralDidUpdateValueForDescriptor(Peripheral*, Descriptor*, const Error*) {}
  virtual void PeripheralDidWriteValueForCharacteristic(Peripheral*, Characteristic*,
                                                        const Error*) {}
  virtual void PeripheralDidWriteValueForDescriptor(Peripheral*, Descriptor*, const Error*) {}
  virtual void PeripheralDidUpdateNotificationStateForCharacteristic(Peripheral*, Characteristic*,
                                                                     const Error*) {}
};

enum class PeripheralState { kDisconnected, kConnecting, kConnected };

enum class WriteType { kWithResponse = 0, kWithoutResponse = 1 };

class Peripheral : public Object {
 public:
  Peripheral(const Uuid& identifier, std::optional<std::string> name, CentralManager* manager,
             SerialQueue* queue);

  const Uuid& identifier() const { return identifier_; }
  const std::optional<std::string>& name() const { return name_; }
  PeripheralState state() const { return state_.load(); }

  void SetDelegate(PeripheralDelegate* delegate);
  Ref<PeripheralDelegate> delegate() const;

  // Queue only: the services of the last discovery on this connection.
  const std::vector<Ref<Service>>& services() const { return services_; }

  // filter null: every service (or characteristic).
  void DiscoverServices(const std::vector<Uuid>* filter);
  void DiscoverCharacteristics(const std::vector<Uuid>* filter, Service* service);
  void DiscoverDescriptors(Characteristic* characteristic);
  void ReadValue(Characteristic* characteristic);
  void ReadValue(Descriptor* descriptor);
  void WriteValue(const Data& data, Characteristic* characteristic, WriteType type);
  // The configuration descriptor (0x2902) cannot be written: use SetNotifyValue.
  void WriteValue(const Data& data, Descriptor* descriptor);
  void SetNotifyValue(bool enabled, Characteristic* characteristic);

  // Radio side. The link state and connection number change under the radio's lock; the
  // reports queue the delegate call and update the objects on the queue just before it.
  Ref<CentralManager> manager() const;
  uint64_t connection() const { return connection_.load(); }
  void SetLink(PeripheralState state, uint64_t connection);
  // Queue only: a lost connection takes the discovered services with it.
  void DropServices() { services_.clear(); }
  void ReportServices(std::vector<Ref<Service>> services, std::optional<Error> error);
  void ReportCharacteristics(Ref<Service> service, std::vector<Ref<Characteristic>> found,
                             std::optional<Error> error);
  void ReportDescriptors(Ref<Characteristic> characteristic, std::vector<Ref<Descriptor>> found,
                         std::optional<Error> error);
  void ReportCharacteristicValue(Ref<Characteristic> characteristic, std::optional<Data> value,
                                 std::optional<Error> error);
  // A notification for the characteristic behind node, found among the current services.
  void ReportNotification(BackendNode node, std::optional<Data> value, std::optional<Error> error);
  void ReportDescriptorValue(Ref<Descriptor> descriptor, std::optional<Data> value,
                             std::optional<Error> error);
  void ReportCharacteristicWritten(Ref<Characteristic> characteristic, std::optional<Error> error);
  void ReportDescriptorWritten(Ref<Descriptor> descriptor, std::optional<Error> error);
  void ReportNotificationState(Ref<Characteristic> characteristic, bool enabled,
                               std::optional<Error> error);

 private:
  const Uuid identifier_;
  const std::optional<std::string> name_;
  const WeakRef<CentralManager> manager_;
  SerialQueue* const queue_;
  mutable std::mutex delegate_mutex_;
  WeakRef<PeripheralDelegate> delegate_;
  std::atomic<PeripheralState> state_{PeripheralState::kDisconnected};
  std::atomic<uint64_t> connection_{0};
  std::vector<Ref<Service>> services_;
};

}  // namespace tessaro::ble::central

#endif
