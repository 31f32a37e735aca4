/*
 * Forwards each request to the active radio and turns each answer into a block on the manager's
 * queue. A block first updates the cached services, values or flags, if the answer calls for it,
 * and then calls the delegate that is set at that moment. The cache is updated even when no
 * delegate is left. Because these changes happen on the queue, they need no lock; the delegate has
 * its own mutex, and the link state and connection number are atomics.
 */
#include "central/peripheral.h"

#include <utility>

#include "central/central_manager.h"
#include "central/radio.h"

namespace tessaro::ble::central {
namespace {

// The result points into the optional it is given. In the reports below that is the block's copy,
// so a delegate must copy the error to keep it beyond the callback.
const Error* ErrorOrNull(const std::optional<Error>& error) { return error ? &*error : nullptr; }

}  // namespace

// The manager is held weakly because it keeps its peripherals in a map of strong references; a
// strong one here would keep both alive for good.
Peripheral::Peripheral(const Uuid& identifier, std::optional<std::string> name,
                       CentralManager* manager, SerialQueue* queue)
    : identifier_(identifier), name_(std::move(name)), manager_(manager), queue_(queue) {}

void Peripheral::SetDelegate(PeripheralDelegate* delegate) {
  std::lock_guard<std::mutex> lock(delegate_mutex_);
  delegate_ = WeakRef<PeripheralDelegate>(delegate);
}

// Returns a strong reference, so the delegate cannot be destroyed in the middle of a callback,
// even if it is replaced meanwhile.
Ref<PeripheralDelegate> Peripheral::delegate() const {
  std::lock_guard<std::mutex> lock(delegate_mutex_);
  return delegate_.Lock();
}

Ref<CentralManager> Peripheral::manager() const { return manager_.Lock(); }

void Peripheral::SetLink(PeripheralState state, uint64_t connection) {
  // The connection number is stored before the state, so a thread that sees the new state and then
  // reads the number does not get the one from before this call.
  connection_.store(connection);
  state_.store(state);
}

void Peripheral::DiscoverServices(const std::vector<Uuid>* filter) {
  ActiveRadio().DiscoverServices(this, filter);
}

void Peripheral::DiscoverCharacteristics(const std::vector<Uuid>* filter, Service* service) {
  ActiveRadio().DiscoverCharacteristics(this, service, filter);
}

void Peripheral::DiscoverDescriptors(Characteristic* characteristic) {
  ActiveRadio().DiscoverDescriptors(this, characteristic);
}

void Peripheral::ReadValue(Characteristic* characteristic) {
  ActiveRadio().Read(this, characteristic);
}

void Peripheral::ReadValue(Descriptor* descriptor) { ActiveRadio().Read(this, descriptor); }

void Peripheral::WriteValue(const Data& data, Characteristic* characteristic, WriteType type) {
  ActiveRadio().Write(this, characteristic, data, type);
}

void Peripheral::WriteValue(const Data& data, Descriptor* descriptor) {
  ActiveRadio().Write(this, descriptor, data);
}

void Peripheral::SetNotifyValue(bool enabled, Characteristic* characteristic) {
  ActiveRadio().SetNotify(this, characteristic, enabled);
}

void Peripheral::ReportServices(std::vector<Ref<Service>> services, std::optional<Error> error) {
  // The block is mutable so that the captured list can be moved out instead of copied.
  queue_->Async([self = Ref<Peripheral>(this), services = std::move(services), error]() mutable {
    // A failed discovery leaves the earlier services in place. A successful one replaces the whole
    // list, even if the new one is empty.
    if (!error) self->services_ = std::move(services);
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidDiscoverServices(self.get(), ErrorOrNull(error));
    }
  });
}

void Peripheral::ReportCharacteristics(Ref<Service> service, std::vector<Ref<Characteristic>> found,
                                       std::optional<Error> error) {
  queue_->Async([self = Ref<Peripheral>(this), service = std::move(service),
                 found = std::move(found), error]() mutable {
    // The children go to the service object the request was made for, whether or not it is still
    // in services_.
    if (!error) service->SetCharacteristics(std::move(found));
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidDiscoverCharacteristicsForService(self.get(), service.get(),
                                                               ErrorOrNull(error));
    }
  });
}

void Peripheral::ReportDescriptors(Ref<Characteristic> characteristic,
                                   std::vector<Ref<Descriptor>> found, std::optional<Error> error) {
  queue_->Async([self = Ref<Peripheral>(this), characteristic = std::move(characteristic),
                 found = std::move(found), error]() mutable {
    // As with services, an error keeps the descriptors found before.
    if (!error) characteristic->SetDescriptors(std::move(found));
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidDiscoverDescriptorsForCharacteristic(self.get(), characteristic.get(),
                                                                  ErrorOrNull(error));
    }
  });
}

void Peripheral::ReportCharacteristicValue(Ref<Characteristic> characteristic,
                                           std::optional<Data> value, std::optional<Error> error) {
  queue_->Async([self = Ref<Peripheral>(this), characteristic = std::move(characteristic),
                 value = std::move(value), error]() mutable {
    // A successful answer without a value clears the cached one, while an error leaves the old
    // value readable.
    if (!error) characteristic->SetValue(std::move(value));
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidUpdateValueForCharacteristic(self.get(), characteristic.get(),
                                                          ErrorOrNull(error));
    }
  });
}

// Takes the backend node instead of a characteristic, since a new discovery replaces the objects.
// The lookup waits until the block runs, so it searches the services that are current at delivery,
// including those set by a report queued earlier.
void Peripheral::ReportNotification(BackendNode node, std::optional<Data> value,
                                    std::optional<Error> error) {
  queue_->Async([self = Ref<Peripheral>(this), node = std::move(node), value = std::move(value),
                 error]() mutable {
    Ref<Characteristic> target;
    for (const Ref<Service>& service : self->services_) {
      for (const Ref<Characteristic>& characteristic : service->characteristics()) {
        // Both parts must match: with the link on connection 3, a characteristic made on
        // connection 2 is passed over even if its node is the same. The search does not stop at a
        // match, so the last one would win.
        if (characteristic->node() == node && characteristic->connection() == self->connection())
          target = characteristic;
      }
    }
    // Nothing matches if the services were dropped or not discovered yet; the notification is then
    // discarded and the delegate hears nothing.
    if (!target) return;
    if (!error) target->SetValue(std::move(value));
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidUpdateValueForCharacteristic(self.get(), target.get(),
                                                          ErrorOrNull(error));
    }
  });
}

void Peripheral::ReportDescriptorValue(Ref<Descriptor> descriptor, std::optional<Data> value,
                                       std::optional<Error> error) {
  queue_->Async([self = Ref<Peripheral>(this), descriptor = std::move(descriptor),
                 value = std::move(value), error]() mutable {
    // Unlike a characteristic, a descriptor keeps its old value when a successful answer carries
    // none, but the delegate is still called.
    if (!error && value) descriptor->SetValue(std::move(*value));
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidUpdateValueForDescriptor(self.get(), descriptor.get(),
                                                      ErrorOrNull(error));
    }
  });
}

// Only reports the outcome: the cached value is not changed to the written data and stays as the
// last read or notification left it.
void Peripheral::ReportCharacteristicWritten(Ref<Characteristic> characteristic,
                                             std::optional<Error> error) {
  queue_->Async([self = Ref<Peripheral>(this), characteristic = std::move(characteristic), error] {
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidWriteValueForCharacteristic(self.get(), characteristic.get(),
                                                         ErrorOrNull(error));
    }
  });
}

// Here too the descriptor's cached value stays as it was, so a delegate that needs the new one has
// to read it.
void Peripheral::ReportDescriptorWritten(Ref<Descriptor> descriptor, std::optional<Error> error) {
  queue_->Async([self = Ref<Peripheral>(this), descriptor = std::move(descriptor), error] {
    if (Ref<PeripheralDelegate> delegate = self->delegate()) {
      delegate->PeripheralDidWriteValueForDescriptor(self.get(), descriptor.get(),
                                                     ErrorOrNull(error));
    }
  });
}

void Peripheral::ReportNotificationState(Ref<Characteristic> characteristic, bool enabled,
                                         std::optional<Error> error) {
  queue_->Async(
      [self = Ref<Peripheral>(this), characteristic = std::move(characteristic), enabled, error] {
        // The flag follows the confirmed outcome and not the request: if enabling fails,
        // isNotifying() keeps its former value. It is set before the callback, so the delegate can
        // tell from it whether notifications were turned on or off.
        if (!error) characteristic->SetNotifying(enabled);
        if (Ref<PeripheralDelegate> delegate = self->delegate()) {
          delegate->PeripheralDidUpdateNotificationStateForCharacteristic(
              self.get(), characteristic.get(), ErrorOrNull(error));
        }
      });
}

}  // namespace tessaro::ble::central
