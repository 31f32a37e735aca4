/*
 * Passes scan and connection requests straight to the active radio and brings the radio's reports
 * back to the delegate. Each report becomes a block on the queue that holds strong references to
 * the manager and to the peripheral it concerns, so both outlive the wait. The delegate is looked
 * up inside the block, so a report goes to whoever is set at delivery, or to nobody. One mutex
 * guards the delegate and the peripheral map.
 */
#include "central/central_manager.h"

#include <utility>

#include "central/radio.h"

namespace tessaro::ble::central {

// Adopt takes over the reference the new object starts with, so the caller ends up as the owner.
// The delegate is set before Attach, so that a state report caused by attaching already finds it.
Ref<CentralManager> CentralManager::Create(CentralManagerDelegate* delegate, SerialQueue* queue) {
  Ref<CentralManager> manager = Ref<CentralManager>::Adopt(new CentralManager(queue));
  manager->SetDelegate(delegate);
  ActiveRadio().Attach(manager.get());
  return manager;
}

CentralManager::CentralManager(SerialQueue* queue) : queue_(queue) {}

CentralManager::~CentralManager() { ActiveRadio().Detach(this); }

void CentralManager::SetDelegate(CentralManagerDelegate* delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  delegate_ = WeakRef<CentralManagerDelegate>(delegate);
}

// The lock covers only the promotion to a strong reference. The callback then runs without the
// mutex, so a delegate may call back into SetDelegate or delegate() without deadlock.
Ref<CentralManagerDelegate> CentralManager::delegate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return delegate_.Lock();
}

void CentralManager::ScanForPeripherals(const std::vector<Uuid>& services,
                                        const ScanOptions& options) {
  ActiveRadio().StartScan(this, services, options.allow_duplicates);
}

void CentralManager::StopScan() { ActiveRadio().StopScan(this); }

std::vector<Ref<Peripheral>> CentralManager::RetrievePeripherals(
    const std::vector<Uuid>& identifiers) {
  std::vector<Ref<Peripheral>> found;
  for (const Uuid& identifier : identifiers) {
    // Identifiers the radio cannot resolve are skipped, so the result can be shorter than the
    // request and positions need not match.
    Ref<Peripheral> peripheral = ActiveRadio().Retrieve(this, identifier);
    if (peripheral) found.push_back(std::move(peripheral));
  }
  return found;
}

void CentralManager::ConnectPeripheral(Peripheral* peripheral) {
  // Null and peripherals made by another manager are ignored silently; no failure callback
  // follows.
  if (peripheral == nullptr || peripheral->manager().get() != this) return;
  ActiveRadio().Connect(this, peripheral);
}

void CentralManager::CancelPeripheralConnection(Peripheral* peripheral) {
  if (peripheral == nullptr || peripheral->manager().get() != this) return;
  ActiveRadio().Cancel(this, peripheral);
}

Ref<Peripheral> CentralManager::PeripheralFor(const Uuid& identifier,
                                              const std::optional<std::string>& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Indexing creates an empty slot for a new identifier, filled on the next line. The name counts
  // only at that moment: a later call with another name returns the existing object unchanged.
  Ref<Peripheral>& slot = peripherals_[identifier];
  if (!slot) slot = MakeRef<Peripheral>(identifier, name, this, queue_);
  return slot;
}

void CentralManager::ReportState(ManagerState state) {
  queue_->Async([self = Ref<CentralManager>(this), state] {
    // The state is stored before the delegate is called, so a delegate that reads state() in the
    // callback sees the new value.
    self->state_.store(state);
    if (Ref<CentralManagerDelegate> delegate = self->delegate()) {
      delegate->CentralManagerDidUpdateState(self.get());
    }
  });
}

void CentralManager::ReportDiscovered(Ref<Peripheral> peripheral, AdvertisementData advertisement,
                                      int rssi) {
  queue_->Async([self = Ref<CentralManager>(this), peripheral = std::move(peripheral),
                 advertisement = std::move(advertisement), rssi] {
    if (Ref<CentralManagerDelegate> delegate = self->delegate()) {
      delegate->CentralManagerDidDiscoverPeripheral(self.get(), peripheral.get(), advertisement,
                                                    rssi);
    }
  });
}

void CentralManager::ReportConnected(Ref<Peripheral> peripheral) {
  queue_->Async([self = Ref<CentralManager>(this), peripheral = std::move(peripheral)] {
    if (Ref<CentralManagerDelegate> delegate = self->delegate()) {
      delegate->CentralManagerDidConnectPeripheral(self.get(), peripheral.get());
    }
  });
}

void CentralManager::ReportFailedToConnect(Ref<Peripheral> peripheral, Error error) {
  queue_->Async([self = Ref<CentralManager>(this), peripheral = std::move(peripheral), error] {
    if (Ref<CentralManagerDelegate> delegate = self->delegate()) {
      delegate->CentralManagerDidFailToConnectPeripheral(self.get(), peripheral.get(), &error);
    }
  });
}

void CentralManager::ReportDisconnected(Ref<Peripheral> peripheral, std::optional<Error> error) {
  queue_->Async([self = Ref<CentralManager>(this), peripheral = std::move(peripheral), error] {
    // The services go even when no delegate is left, and before the callback, which therefore sees
    // an empty list.
    peripheral->DropServices();
    if (Ref<CentralManagerDelegate> delegate = self->delegate()) {
      // The pointer refers to the block's own copy of the error and is valid only during the call.
      delegate->CentralManagerDidDisconnectPeripheral(self.get(), peripheral.get(),
                                                      error ? &*error : nullptr);
    }
  });
}

}  // namespace tessaro::ble::central
