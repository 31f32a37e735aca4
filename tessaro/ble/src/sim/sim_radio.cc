/*
 * Simulates Bluetooth peripherals in memory and plays the radio for the central managers attached
 * to it. Scripted peripherals hold services, characteristics and descriptors, and a link ties one
 * of them to a central-side Peripheral under a connection number. Each operation changes this
 * state under one mutex and collects its callbacks in an Outbox. Dispatch then runs them after the
 * mutex is released, or stores the holdable ones while responses are on hold. Attribute requests
 * share one path, Serve, which checks the link, the handle and any scripted failure before the
 * operation itself runs.
 */
#include "sim/sim_radio.h"

#include <algorithm>
#include <utility>

namespace tessaro::ble::sim {

using central::Attribute;
using central::MakeRef;
using central::PeripheralState;
using central::Ref;
using central::WeakRef;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// Added automatically to characteristics that notify or indicate. SetNotify keeps its value up to
// date, and a direct write to it is refused.
const Uuid kConfigurationDescriptor = Uuid::FromShort(0x2902);
// Single bits that combine in a characteristic's properties: 0x12 is read plus notify.
constexpr int kPropertyRead = 0x02;
constexpr int kPropertyWriteWithoutResponse = 0x04;
constexpr int kPropertyWrite = 0x08;
constexpr int kPropertyNotify = 0x10;
constexpr int kPropertyIndicate = 0x20;

Error MakeError(int code) {
  switch (code) {
    case central::kErrorNotConnected:
      return {code, "The peripheral is not connected."};
    case central::kErrorRefused:
      return {code, "The peripheral refused the request."};
    case central::kErrorNotPermitted:
      return {code, "The attribute does not permit the operation."};
    case central::kErrorInvalidHandle:
      return {code, "The attribute belongs to an earlier connection."};
    case central::kErrorConnectionLost:
      return {code, "The connection was lost."};
    case central::kErrorConnectionFailed:
      return {code, "The connection failed."};
    default:
      return {code, "The peripheral is unknown."};
  }
}

// A null filter accepts everything, but an empty list accepts nothing. ReportAdvertisement
// therefore tests for an empty scan filter itself.
bool Matches(const std::vector<Uuid>* filter, const Uuid& uuid) {
  return filter == nullptr || std::find(filter->begin(), filter->end(), uuid) != filter->end();
}

// The simulated record an attribute was made from.
template <class Record>
std::shared_ptr<Record> NodeOf(const Attribute& attribute) {
  // The cast is unchecked. Record must be the type that the Discover functions passed in when they
  // made the attribute: SimService for a Service, SimCharacteristic for a Characteristic,
  // SimDescriptor for a Descriptor.
  return std::static_pointer_cast<Record>(attribute.node());
}

}  // namespace

SimRadio& SimRadio::Instance() {
  // Never destroyed: managers may still detach while the process exits.
  static SimRadio* radio = new SimRadio;
  return *radio;
}

// Must be called after the caller's own locked block has ended. The mutex is recursive, so calling
// it inside that block would not hang, but the callbacks would then run with the mutex held.
void SimRadio::Dispatch(Outbox& outbox) {
  std::vector<Response> now;
  {
    Guard lock(mutex_);
    for (auto& [holdable, response] : outbox.responses) {
      // Only holdable responses wait. Others go out at once and can therefore overtake a holdable
      // one that was queued before them.
      if (holdable && holding_) {
        held_.push_back(std::move(response));
      } else {
        now.push_back(std::move(response));
      }
    }
    outbox.responses.clear();
  }
  for (Response& response : now) response();
}

SimPeripheral* SimRadio::Find(const Uuid& identifier) {
  for (const auto& peripheral : peripherals_) {
    if (peripheral->identifier == identifier) return peripheral.get();
  }
  return nullptr;
}

// Compares addresses without reading through the pointer, so a script may pass one whose
// peripheral has already been removed.
bool SimRadio::Knows(SimPeripheral* peripheral) const {
  return std::any_of(peripherals_.begin(), peripherals_.end(),
                     [peripheral](const auto& p) { return p.get() == peripheral; });
}

SimRadio::ManagerEntry* SimRadio::EntryFor(const CentralManager* manager) {
  for (ManagerEntry& entry : managers_) {
    if (entry.manager == manager) return &entry;
  }
  return nullptr;
}

// Sets the owner whenever the identifier is known, even if there is no link, and Connect relies on
// that to tell the two cases apart. The returned pointer points into the links vector and is good
// only until that vector changes.
SimPeripheral::Link* SimRadio::LinkFor(Peripheral* peripheral, SimPeripheral** owner) {
  *owner = Find(peripheral->identifier());
  if (*owner == nullptr) return nullptr;
  for (SimPeripheral::Link& link : (*owner)->links) {
    if (link.peripheral.address() == peripheral) return &link;
  }
  return nullptr;
}

bool SimRadio::TakeFailure(SimPeripheral* peripheral, Operation operation) {
  // The count for the specific operation is used up before the general one, and one call takes at
  // most one. With one failure set for reads and one for any operation, the first two reads fail
  // and the third goes through.
  for (Operation candidate : {operation, kOpAny}) {
    if (peripheral->fail_next[candidate] > 0) {
      --peripheral->fail_next[candidate];
      return true;
    }
  }
  return false;
}

// The order decides which error is reported and when a scripted failure is spent. A request
// without a link, or with an attribute from an earlier connection, returns before TakeFailure and
// leaves the failure for a later request.
std::optional<Error> SimRadio::Check(Peripheral* peripheral, const Attribute* attribute,
                                     Operation operation, SimPeripheral** owner,
                                     SimPeripheral::Link** link) {
  *link = LinkFor(peripheral, owner);
  if (*link == nullptr) return MakeError(central::kErrorNotConnected);
  if (attribute != nullptr && attribute->connection() != (*link)->connection) {
    return MakeError(central::kErrorInvalidHandle);
  }
  if (TakeFailure(*owner, operation)) return MakeError(central::kErrorRefused);
  return std::nullopt;
}

template <class Target>
void SimRadio::Request<Target>::Permit(bool permitted) {
  // An error found by Check takes precedence, so a scripted refusal is reported as refused even
  // where the operation is not permitted.
  if (!error && !permitted) error = MakeError(central::kErrorNotPermitted);
}

// The respond function runs under the mutex: it does the work, or skips it if the request carries
// an error, and returns the callback to deliver later. That callback must capture by value, since
// it may be held long after this call has returned.
template <class Target, class Respond>
void SimRadio::Serve(Peripheral* peripheral, Target* target, Operation operation, Respond respond) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    Request<Target> request(peripheral, target);
    outbox.keep.push_back(request.peripheral);
    if (request.target) outbox.keep.push_back(request.target);
    request.error = Check(peripheral, target, operation, &request.owner, &request.link);
    Response response = respond(request);
    // An empty response means that the central gets no answer, as for a write without response.
    if (response) outbox.Answer(std::move(response));
    // Comes after respond because it may clear the links, which would leave request.link dangling.
    // It also queues the disconnection behind the answer to this request. Failed requests count
    // too, as long as the peripheral is known.
    Answered(request.owner, outbox);
  }
  Dispatch(outbox);
}

void SimRadio::Answered(SimPeripheral* peripheral, Outbox& outbox) {
  if (peripheral == nullptr || peripheral->drop_after <= 0) return;
  // With drop_after at 2, the first request leaves 1 and the second reaches 0, which drops the
  // links. The count then goes back to -1, meaning no drop is pending.
  if (--peripheral->drop_after == 0) {
    peripheral->drop_after = -1;
    DropLinks(peripheral, outbox);
  }
}

// Disconnects every central of this peripheral. The notification subscriptions are stored in the
// links and go with them, so a central has to subscribe again after reconnecting.
void SimRadio::DropLinks(SimPeripheral* peripheral, Outbox& outbox) {
  for (SimPeripheral::Link& link : peripheral->links) {
    Ref<Peripheral> central_side = link.peripheral.Lock();
    if (!central_side) continue;
    central_side->SetLink(PeripheralState::kDisconnected, link.connection);
    Ref<CentralManager> manager = central_side->manager();
    if (!manager) continue;
    outbox.keep.push_back(central_side);
    outbox.keep.push_back(manager);
    outbox.Event([manager, central_side] {
      manager->ReportDisconnected(central_side, MakeError(central::kErrorConnectionLost));
    });
  }
  peripheral->links.clear();
}

void SimRadio::ReportAdvertisement(SimPeripheral* peripheral, ManagerEntry& entry, Outbox& outbox) {
  if (!entry.scanning) return;
  Ref<CentralManager> manager = entry.ref.Lock();
  if (!manager) return;
  // Kept even if nothing gets reported below. This may have become the last reference to the
  // manager, and the outbox gives it up only after the mutex is released.
  outbox.keep.push_back(manager);
  central::AdvertisementData advertisement;
  advertisement.local_name = peripheral->name;
  // Without a filter every advertising peripheral is wanted. With one, a single matching service
  // is enough, but only advertised services count: a service added without that flag neither
  // matches nor appears in the report.
  bool wanted = entry.filter.empty();
  for (const auto& service : peripheral->services) {
    if (!service->advertised) continue;
    advertisement.service_uuids.push_back(service->uuid);
    wanted = wanted || Matches(&entry.filter, service->uuid);
  }
  if (!wanted) return;
  // Tested only after the filter, so a peripheral that did not match is not marked as reported and
  // can still be reported once it advertises a wanted service.
  if (!entry.allow_duplicates && !entry.reported.insert(peripheral->identifier).second) return;
  Ref<Peripheral> central_side = manager->PeripheralFor(peripheral->identifier, peripheral->name);
  outbox.keep.push_back(central_side);
  // Copied now, so a later SetRssi does not change a report that is already queued.
  const int rssi = peripheral->rssi;
  outbox.Event([manager, central_side, advertisement, rssi] {
    manager->ReportDiscovered(central_side, advertisement, rssi);
  });
}

void SimRadio::Attach(CentralManager* manager) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    ManagerEntry entry;
    entry.manager = manager;
    // The weak reference keeps the radio from holding the manager alive. The raw pointer beside it
    // serves only to find the entry again.
    entry.ref = WeakRef<CentralManager>(manager);
    managers_.push_back(std::move(entry));
    Ref<CentralManager> strong(manager);
    outbox.keep.push_back(strong);
    const ManagerState state = adapter_;
    outbox.Event([strong, state] { strong->ReportState(state); });
  }
  Dispatch(outbox);
}

void SimRadio::Detach(CentralManager* manager) {
  // Declared before the guard so that it is destroyed after it: the references it collects are let
  // go once the mutex is free. Nothing is dispatched, so the detaching manager gets no
  // disconnection reports.
  Outbox outbox;
  Guard lock(mutex_);
  managers_.erase(std::remove_if(managers_.begin(), managers_.end(),
                                 [manager](const ManagerEntry& e) { return e.manager == manager; }),
                  managers_.end());
  for (const auto& peripheral : peripherals_) {
    auto& links = peripheral->links;
    for (SimPeripheral::Link& link : links) {
      if (link.manager != manager) continue;
      if (Ref<Peripheral> central_side = link.peripheral.Lock()) {
        central_side->SetLink(PeripheralState::kDisconnected, link.connection);
        outbox.keep.push_back(central_side);
      }
    }
    links.erase(
        std::remove_if(links.begin(), links.end(),
                       [manager](const SimPeripheral::Link& l) { return l.manager == manager; }),
        links.end());
  }
}

void SimRadio::StartScan(CentralManager* manager, const std::vector<Uuid>& services,
                         bool allow_duplicates) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    ManagerEntry* entry = EntryFor(manager);
    // A scan requested while the adapter is not powered on is dropped without a report. The
    // manager has to ask again after it learns of the powered-on state.
    if (entry == nullptr || adapter_ != ManagerState::kPoweredOn) return;
    entry->scanning = true;
    entry->filter = services;
    entry->allow_duplicates = allow_duplicates;
    // Forgets what the previous scan reported, so that starting again reports the same peripherals
    // once more, beginning with those already advertising.
    entry->reported.clear();
    for (const auto& peripheral : peripherals_) {
      if (peripheral->advertising) ReportAdvertisement(peripheral.get(), *entry, outbox);
    }
  }
  Dispatch(outbox);
}

void SimRadio::StopScan(CentralManager* manager) {
  Guard lock(mutex_);
  if (ManagerEntry* entry = EntryFor(manager)) entry->scanning = false;
}

Ref<Peripheral> SimRadio::Retrieve(CentralManager* manager, const Uuid& identifier) {
  Guard lock(mutex_);
  SimPeripheral* peripheral = Find(identifier);
  if (peripheral == nullptr) return nullptr;
  return manager->PeripheralFor(identifier, peripheral->name);
}

void SimRadio::Connect(CentralManager* manager, Peripheral* peripheral) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    Ref<CentralManager> strong_manager(manager);
    Ref<Peripheral> strong(peripheral);
    outbox.keep.push_back(strong_manager);
    outbox.keep.push_back(strong);
    SimPeripheral* owner = nullptr;
    SimPeripheral::Link* link = LinkFor(peripheral, &owner);
    // Connecting an already linked peripheral just reports success again. The connection number
    // stays, so attributes discovered earlier remain usable.
    if (link != nullptr) {
      outbox.Answer([strong_manager, strong] { strong_manager->ReportConnected(strong); });
    } else if (adapter_ != ManagerState::kPoweredOn || owner == nullptr ||
               TakeFailure(owner, kOpConnect)) {
      // The condition above tests for an unknown owner before TakeFailure reads it, and does not
      // spend a scripted failure while the adapter is off.
      const Error error = MakeError(owner == nullptr ? central::kErrorUnknownPeripheral
                                                     : central::kErrorConnectionFailed);
      outbox.Answer([strong_manager, strong, error] {
        strong_manager->ReportFailedToConnect(strong, error);
      });
    } else {
      // A new number for each link is what makes old attributes stale. If a service was found on
      // connection 5 and the peripheral reconnects as 6, Check rejects the old service as an
      // invalid handle.
      const uint64_t connection = next_connection_++;
      owner->links.push_back({manager, WeakRef<Peripheral>(peripheral), connection, {}});
      // The state changes right away, before the report is delivered. If the report is held, the
      // peripheral is already connected and can serve requests.
      peripheral->SetLink(PeripheralState::kConnected, connection);
      outbox.Answer([strong_manager, strong] { strong_manager->ReportConnected(strong); });
    }
  }
  Dispatch(outbox);
}

void SimRadio::Cancel(CentralManager* manager, Peripheral* peripheral) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    SimPeripheral* owner = nullptr;
    SimPeripheral::Link* link = LinkFor(peripheral, &owner);
    if (link == nullptr) return;
    // Turns the pointer back into an index: a link in the third slot gives 2. The pointer must not
    // be used after the erase.
    owner->links.erase(owner->links.begin() + (link - owner->links.data()));
    peripheral->SetLink(PeripheralState::kDisconnected, peripheral->connection());
    Ref<CentralManager> strong_manager(manager);
    Ref<Peripheral> strong(peripheral);
    outbox.keep.push_back(strong_manager);
    outbox.keep.push_back(strong);
    // A requested disconnection carries no error, whereas DropLinks reports a lost connection.
    outbox.Answer(
        [strong_manager, strong] { strong_manager->ReportDisconnected(strong, std::nullopt); });
  }
  Dispatch(outbox);
}

void SimRadio::DiscoverServices(Peripheral* peripheral, const std::vector<Uuid>* filter) {
  // There is no target attribute yet, so Check tests only the link and the scripted failures.
  Serve<Service>(peripheral, nullptr, kOpDiscoverServices, [&](Request<Service>& request) {
    std::vector<Ref<Service>> found;
    if (!request.error) {
      for (const auto& service : request.owner->services) {
        if (Matches(filter, service->uuid)) {
          // Each discovery makes new attribute objects around the shared records. They carry the
          // current connection number, which later requests are checked against.
          found.push_back(
              MakeRef<Service>(service->uuid, peripheral, request.link->connection, service));
        }
      }
    }
    return [strong = request.peripheral, found, error = request.error] {
      strong->ReportServices(found, error);
    };
  });
}

void SimRadio::DiscoverCharacteristics(Peripheral* peripheral, Service* service,
                                       const std::vector<Uuid>* filter) {
  Serve(peripheral, service, kOpDiscoverCharacteristics, [&](Request<Service>& request) {
    std::vector<Ref<Characteristic>> found;
    if (!request.error) {
      // Read only when there is no error, so that a stale service is turned away before its record
      // is used.
      const auto node = NodeOf<SimService>(*service);
      for (const auto& characteristic : node->characteristics) {
        if (Matches(filter, characteristic->uuid)) {
          found.push_back(MakeRef<Characteristic>(characteristic->uuid, characteristic->properties,
                                                  service, request.link->connection,
                                                  characteristic));
        }
      }
    }
    return [strong = request.peripheral, target = request.target, found, error = request.error] {
      strong->ReportCharacteristics(target, found, error);
    };
  });
}

void SimRadio::DiscoverDescriptors(Peripheral* peripheral, Characteristic* characteristic) {
  Serve(peripheral, characteristic, kOpDiscoverDescriptors, [&](Request<Characteristic>& request) {
    std::vector<Ref<Descriptor>> found;
    if (!request.error) {
      const auto node = NodeOf<SimCharacteristic>(*characteristic);
      for (const auto& descriptor : node->descriptors) {
        found.push_back(MakeRef<Descriptor>(descriptor->uuid, characteristic,
                                            request.link->connection, descriptor));
      }
    }
    return [strong = request.peripheral, target = request.target, found, error = request.error] {
      strong->ReportDescriptors(target, found, error);
    };
  });
}

void SimRadio::Read(Peripheral* peripheral, Characteristic* characteristic) {
  Serve(peripheral, characteristic, kOpRead, [&](Request<Characteristic>& request) {
    request.Permit((characteristic->properties() & kPropertyRead) != 0);
    std::optional<Data> value;
    // The value is copied while the request is served, so a held answer still delivers the old
    // value if the script changes it in the meantime.
    if (!request.error) value = NodeOf<SimCharacteristic>(*characteristic)->value;
    return [strong = request.peripheral, target = request.target, value, error = request.error] {
      strong->ReportCharacteristicValue(target, value, error);
    };
  });
}

void SimRadio::Read(Peripheral* peripheral, Descriptor* descriptor) {
  // Descriptors carry no property bits here, so reading one needs no permission check.
  Serve(peripheral, descriptor, kOpRead, [&](Request<Descriptor>& request) {
    std::optional<Data> value;
    if (!request.error) value = NodeOf<SimDescriptor>(*descriptor)->value;
    return [strong = request.peripheral, target = request.target, value, error = request.error] {
      strong->ReportDescriptorValue(target, value, error);
    };
  });
}

void SimRadio::Write(Peripheral* peripheral, Characteristic* characteristic, const Data& data,
                     central::WriteType type) {
  const bool with_response = type == central::WriteType::kWithResponse;
  Serve(peripheral, characteristic, kOpWrite, [&](Request<Characteristic>& request) -> Response {
    // The two kinds of write need different bits. Properties of 0x04 allow a write without
    // response, but a write with response tests 0x08 and is not permitted.
    const int needed = with_response ? kPropertyWrite : kPropertyWriteWithoutResponse;
    request.Permit((characteristic->properties() & needed) != 0);
    if (!request.error) {
      const auto node = NodeOf<SimCharacteristic>(*characteristic);
      node->value = data;
      // Counts only writes made by a central that went through; SetValue and Notify leave it
      // alone.
      ++node->write_count;
    }
    // Errors are dropped as well, so a refused write of this kind shows only in an unchanged value
    // and write count.
    if (!with_response) return nullptr;
    return [strong = request.peripheral, target = request.target, error = request.error] {
      strong->ReportCharacteristicWritten(target, error);
    };
  });
}

void SimRadio::Write(Peripheral* peripheral, Descriptor* descriptor, const Data& data) {
  Serve(peripheral, descriptor, kOpWrite, [&](Request<Descriptor>& request) {
    // As on the platform, notifications are switched through SetNotify only.
    request.Permit(descriptor->uuid() != kConfigurationDescriptor);
    if (!request.error) NodeOf<SimDescriptor>(*descriptor)->value = data;
    return [strong = request.peripheral, target = request.target, error = request.error] {
      strong->ReportDescriptorWritten(target, error);
    };
  });
}

void SimRadio::SetNotify(Peripheral* peripheral, Characteristic* characteristic, bool enabled) {
  Serve(peripheral, characteristic, kOpNotifyState, [&](Request<Characteristic>& request) {
    request.Permit((characteristic->properties() & (kPropertyNotify | kPropertyIndicate)) != 0);
    if (!request.error) {
      const auto node = NodeOf<SimCharacteristic>(*characteristic);
      if (enabled) {
        // The record's address is the key, and Notify and IsNotifying look it up the same way.
        request.link->notifying.insert(node.get());
      } else {
        request.link->notifying.erase(node.get());
      }
      for (const auto& descriptor : node->descriptors) {
        if (descriptor->uuid == kConfigurationDescriptor) {
          // Lets a central that reads the descriptor see the switch: 1, 0 when enabled and 0, 0
          // when disabled. Indications are shown the same way.
          descriptor->value = Data{static_cast<uint8_t>(enabled ? 1 : 0), 0};
        }
      }
    }
    return [strong = request.peripheral, target = request.target, enabled, error = request.error] {
      strong->ReportNotificationState(target, enabled, error);
    };
  });
}

// The caller must hold the mutex and dispatch the outbox afterwards. Setting the current state
// again does nothing and reports nothing.
void SimRadio::SetAdapterStateLocked(ManagerState state, Outbox& outbox) {
  if (state == adapter_) return;
  adapter_ = state;
  if (state != ManagerState::kPoweredOn) {
    // Done before the state reports are queued, so a manager hears of its lost connections first
    // and of the new adapter state second.
    for (const auto& peripheral : peripherals_) DropLinks(peripheral.get(), outbox);
    // Powering on again does not resume these scans; each manager has to call StartScan.
    for (ManagerEntry& entry : managers_) entry.scanning = false;
  }
  for (ManagerEntry& entry : managers_) {
    Ref<CentralManager> manager = entry.ref.Lock();
    if (!manager) continue;
    outbox.keep.push_back(manager);
    outbox.Event([manager, state] { manager->ReportState(state); });
  }
}

void SimRadio::Reset() {
  Outbox outbox;
  // These two take over the old contents and are declared outside the locked block, so the records
  // and held responses are destroyed after the mutex is released. The held responses are discarded
  // without being run.
  std::vector<Response> dropped;
  std::vector<std::unique_ptr<SimPeripheral>> removed;
  {
    Guard lock(mutex_);
    for (const auto& peripheral : peripherals_) DropLinks(peripheral.get(), outbox);
    removed.swap(peripherals_);
    dropped.swap(held_);
    holding_ = false;
    // Managers stay attached. They get a state report only if the adapter was not already powered
    // on.
    SetAdapterStateLocked(ManagerState::kPoweredOn, outbox);
  }
  Dispatch(outbox);
}

void SimRadio::SetAdapterState(ManagerState state) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    SetAdapterStateLocked(state, outbox);
  }
  Dispatch(outbox);
}

ManagerState SimRadio::adapter_state() {
  Guard lock(mutex_);
  return adapter_;
}

SimPeripheral* SimRadio::AddPeripheral(const Uuid& identifier, std::optional<std::string> name,
                                       int rssi) {
  Guard lock(mutex_);
  if (Find(identifier) != nullptr) return nullptr;
  auto peripheral = std::make_unique<SimPeripheral>();
  peripheral->identifier = identifier;
  peripheral->name = std::move(name);
  peripheral->rssi = rssi;
  peripherals_.push_back(std::move(peripheral));
  // The pointer stays valid as the vector grows, because the vector moves the owning pointers and
  // not the peripherals themselves.
  return peripherals_.back().get();
}

void SimRadio::RemovePeripheral(SimPeripheral* peripheral) {
  Outbox outbox;
  std::unique_ptr<SimPeripheral> removed;
  {
    Guard lock(mutex_);
    auto it = std::find_if(peripherals_.begin(), peripherals_.end(),
                           [peripheral](const auto& p) { return p.get() == peripheral; });
    if (it == peripherals_.end()) return;
    // Has to run while the peripheral is still alive, since it walks the links and queues the
    // disconnections. The record itself is freed when this function returns, outside the mutex.
    DropLinks(peripheral, outbox);
    removed = std::move(*it);
    peripherals_.erase(it);
  }
  Dispatch(outbox);
}

bool SimRadio::AddService(SimPeripheral* peripheral, const Uuid& service, bool advertised) {
  Guard lock(mutex_);
  if (!Knows(peripheral)) return false;
  auto record = std::make_shared<SimService>();
  record->uuid = service;
  record->advertised = advertised;
  // Duplicate UUIDs are accepted. Characteristics added later go to the first service with a
  // matching UUID.
  peripheral->services.push_back(std::move(record));
  return true;
}

bool SimRadio::AddCharacteristic(SimPeripheral* peripheral, const Uuid& service,
                                 const Uuid& characteristic, int properties, Data value) {
  Guard lock(mutex_);
  if (!Knows(peripheral)) return false;
  for (const auto& record : peripheral->services) {
    if (record->uuid != service) continue;
    auto added = std::make_shared<SimCharacteristic>();
    added->uuid = characteristic;
    added->properties = properties;
    added->value = std::move(value);
    // Either bit is enough: properties of 0x12 contain 0x10, so the descriptor is added and starts
    // as 0, 0, meaning switched off.
    if (properties & (kPropertyNotify | kPropertyIndicate)) {
      added->descriptors.push_back(
          std::make_shared<SimDescriptor>(SimDescriptor{kConfigurationDescriptor, Data{0, 0}}));
    }
    record->characteristics.push_back(std::move(added));
    return true;
  }
  return false;
}

bool SimRadio::AddDescriptor(SimPeripheral* peripheral, const Uuid& service,
                             const Uuid& characteristic, const Uuid& descriptor, Data value) {
  Guard lock(mutex_);
  if (!Knows(peripheral)) return false;
  std::shared_ptr<SimCharacteristic> record =
      FindCharacteristic(peripheral, service, characteristic);
  if (!record) return false;
  record->descriptors.push_back(
      std::make_shared<SimDescriptor>(SimDescriptor{descriptor, std::move(value)}));
  return true;
}

// Callers hold the mutex. If several services share the UUID, all of them are searched in the
// order they were added and the first matching characteristic is returned. An unknown peripheral
// gives null, so callers need no separate check.
std::shared_ptr<SimCharacteristic> SimRadio::FindCharacteristic(SimPeripheral* peripheral,
                                                                const Uuid& service,
                                                                const Uuid& characteristic) {
  if (!Knows(peripheral)) return nullptr;
  for (const auto& record : peripheral->services) {
    if (record->uuid != service) continue;
    for (const auto& candidate : record->characteristics) {
      if (candidate->uuid == characteristic) return candidate;
    }
  }
  return nullptr;
}

void SimRadio::SetAdvertising(SimPeripheral* peripheral, bool advertising) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    if (!Knows(peripheral)) return;
    // Only a change from off to on sends reports; setting the flag again while it is on sends
    // none.
    const bool starts = advertising && !peripheral->advertising;
    peripheral->advertising = advertising;
    if (starts) {
      for (ManagerEntry& entry : managers_) ReportAdvertisement(peripheral, entry, outbox);
    }
  }
  Dispatch(outbox);
}

void SimRadio::Advertise(SimPeripheral* peripheral, int count) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    if (!Knows(peripheral)) return;
    for (int i = 0; i < count; ++i) {
      // With a count of 3, a scan that allows duplicates gets three reports, while another gets at
      // most one. A count of zero or less sends nothing.
      for (ManagerEntry& entry : managers_) ReportAdvertisement(peripheral, entry, outbox);
    }
  }
  Dispatch(outbox);
}

void SimRadio::SetRssi(SimPeripheral* peripheral, int rssi) {
  Guard lock(mutex_);
  if (Knows(peripheral)) peripheral->rssi = rssi;
}

bool SimRadio::SetValue(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic,
                        Data value) {
  Guard lock(mutex_);
  std::shared_ptr<SimCharacteristic> record =
      FindCharacteristic(peripheral, service, characteristic);
  if (!record) return false;
  // Changes the value silently. Use Notify to tell subscribed centrals about it.
  record->value = std::move(value);
  return true;
}

std::optional<Data> SimRadio::Value(SimPeripheral* peripheral, const Uuid& service,
                                    const Uuid& characteristic) {
  Guard lock(mutex_);
  std::shared_ptr<SimCharacteristic> record =
      FindCharacteristic(peripheral, service, characteristic);
  if (!record) return std::nullopt;
  return record->value;
}

int SimRadio::WriteCount(SimPeripheral* peripheral, const Uuid& service,
                         const Uuid& characteristic) {
  Guard lock(mutex_);
  std::shared_ptr<SimCharacteristic> record =
      FindCharacteristic(peripheral, service, characteristic);
  return record ? record->write_count : 0;
}

bool SimRadio::Notify(SimPeripheral* peripheral, const Uuid& service, const Uuid& characteristic,
                      std::optional<Data> value) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    std::shared_ptr<SimCharacteristic> record =
        FindCharacteristic(peripheral, service, characteristic);
    if (!record) return false;
    // Stored even if nobody is subscribed. Without a value the record is left alone and
    // subscribers get the error instead.
    if (value) record->value = *value;
    std::optional<Error> error;
    if (!value) error = MakeError(central::kErrorRefused);
    for (SimPeripheral::Link& link : peripheral->links) {
      if (link.notifying.count(record.get()) == 0) continue;
      Ref<Peripheral> central_side = link.peripheral.Lock();
      if (!central_side) continue;
      outbox.keep.push_back(central_side);
      central::BackendNode node = record;
      // The report names the characteristic by its record, since the radio keeps no list of the
      // attribute objects it handed out.
      outbox.Event([central_side, node, value, error] {
        central_side->ReportNotification(node, value, error);
      });
    }
  }
  Dispatch(outbox);
  return true;
}

bool SimRadio::IsNotifying(SimPeripheral* peripheral, const Uuid& service,
                           const Uuid& characteristic) {
  Guard lock(mutex_);
  std::shared_ptr<SimCharacteristic> record =
      FindCharacteristic(peripheral, service, characteristic);
  if (!record) return false;
  return std::any_of(peripheral->links.begin(), peripheral->links.end(),
                     [&record](const SimPeripheral::Link& link) {
                       return link.notifying.count(record.get()) != 0;
                     });
}

int SimRadio::ConnectionCount(SimPeripheral* peripheral) {
  Guard lock(mutex_);
  return Knows(peripheral) ? static_cast<int>(peripheral->links.size()) : 0;
}

void SimRadio::FailNext(SimPeripheral* peripheral, int operation) {
  Guard lock(mutex_);
  // The range test protects the index into fail_next. Counts add up until requests use them.
  if (Knows(peripheral) && operation >= 0 && operation < kOperationCount) {
    ++peripheral->fail_next[operation];
  }
}

void SimRadio::DropLinkAfter(SimPeripheral* peripheral, int operations) {
  Outbox outbox;
  {
    Guard lock(mutex_);
    if (!Knows(peripheral)) return;
    if (operations == 0) {
      peripheral->drop_after = -1;
      DropLinks(peripheral, outbox);
    } else {
      // A positive count replaces any earlier one, and a negative count becomes -1, which cancels
      // the pending drop.
      peripheral->drop_after = operations < 0 ? -1 : operations;
    }
  }
  Dispatch(outbox);
}

void SimRadio::DropLink(SimPeripheral* peripheral) { DropLinkAfter(peripheral, 0); }

void SimRadio::Hold() {
  Guard lock(mutex_);
  holding_ = true;
}

size_t SimRadio::HeldCount() {
  Guard lock(mutex_);
  return held_.size();
}

void SimRadio::ReleaseHeld() {
  std::vector<Response> released;
  {
    Guard lock(mutex_);
    // Cleared in the same locked step that takes the list, so responses dispatched from here on
    // are delivered directly.
    holding_ = false;
    released.swap(held_);
  }
  // Run in the order they were held and outside the mutex. The list was swapped out first, so a
  // callback that turns holding on again cannot disturb this loop.
  for (Response& response : released) response();
}

}  // namespace tessaro::ble::sim
