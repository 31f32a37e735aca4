// Connections: links of central managers to devices, Device1 Connect and Disconnect, and how
// BlueZ's view of a device moves its links.
#include <algorithm>

#include "bluez/bluez_errors.h"
#include "bluez/bluez_names.h"
#include "bluez/bluez_radio.h"
#include "central/central_manager.h"

namespace tessaro::ble::bluez {
namespace {

const central::Error kConnectionLost{central::kErrorConnectionLost, "The connection was lost."};
const central::Error kConnectionFailed{central::kErrorConnectionFailed, "The connection failed."};
const central::Error kUnknownPeripheral{central::kErrorUnknownPeripheral,
                                        "BlueZ knows no such device."};

}  // namespace

const DeviceRecord* BluezRadio::LinkedDevice(const std::string& path) const {
  const ObjectRecord* object = model_.Find(path);
  const std::string* adapter = model_.DefaultAdapter();
  if (object == nullptr || !object->device || adapter == nullptr) return nullptr;
  return object->device->adapter == *adapter ? &*object->device : nullptr;
}

bool BluezRadio::IsUp(const std::string& path) const {
  const DeviceRecord* device = LinkedDevice(path);
  return device != nullptr && device->connected && device->services_resolved;
}

BluezRadio::Link* BluezRadio::LinkOf(const Peripheral* peripheral) {
  for (Link& link : links_) {
    if (link.peripheral.address() == peripheral) return &link;
  }
  return nullptr;
}

void BluezRadio::Connect(CentralManager* manager, Peripheral* peripheral) {
  thread_->Post(
      [this, manager = Ref<CentralManager>(manager), peripheral = Ref<Peripheral>(peripheral)] {
        if (Link* link = LinkOf(peripheral.get())) {
          if (link->up) manager->ReportConnected(peripheral);
          return;
        }
        const auto path = device_paths_.find(peripheral->identifier());
        if (state_ != ManagerState::kPoweredOn || path == device_paths_.end()) {
          manager->ReportFailedToConnect(
              peripheral, path == device_paths_.end() ? kUnknownPeripheral : kConnectionFailed);
          return;
        }
        const std::string device = path->second;
        Link link;
        link.manager = manager.get();
        link.peripheral = central::WeakRef<Peripheral>(peripheral.get());
        link.device = device;
        link.connection = next_connection_++;
        peripheral->SetLink(central::PeripheralState::kConnecting, link.connection);
        links_.push_back(std::move(link));
        Traffic& traffic = traffic_[device];
        // A device already up (another application's connection) is shared at once; one the radio
        // is disconnecting must first come back.
        if (IsUp(device) && !traffic.disconnecting) {
          Promote(links_.back());
          return;
        }
        if (traffic.connecting) return;
        traffic.connecting = true;
        CallBluez(device, kDeviceInterface, "Connect", nullptr,
                  [this, device](sdbus::MethodReply*, const sdbus::Error* error) {
                    ConnectAnswered(device, error);
                  });
      });
}

void BluezRadio::ConnectAnswered(const std::string& device, const sdbus::Error* error) {
  Traffic& traffic = traffic_[device];
  traffic.connecting = false;
  const bool waiting = std::any_of(links_.begin(), links_.end(), [&device](const Link& link) {
    return link.device == device && !link.up;
  });
  if (error != nullptr && !IsAlreadyConnected(*error)) {
    const Error failure = ConnectError(*error);
    std::vector<Link> kept;
    for (Link& link : links_) {
      if (link.device == device && !link.up) {
        EndLink(link, failure);
      } else {
        kept.push_back(std::move(link));
      }
    }
    links_.swap(kept);
    return;
  }
  if (error == nullptr) traffic.ours = true;
  // Everyone who asked gave up meanwhile: the connection is not needed.
  if (!waiting) {
    ReleaseDevice(device);
    return;
  }
  ReconcileLinks();
}

void BluezRadio::Cancel(CentralManager* manager, Peripheral* peripheral) {
  thread_->Post(
      [this, manager = Ref<CentralManager>(manager), peripheral = Ref<Peripheral>(peripheral)] {
        Link* link = LinkOf(peripheral.get());
        if (link == nullptr) return;
        const std::string device = link->device;
        if (link->up) ReleaseNotifications(*link);
        peripheral->SetLink(central::PeripheralState::kDisconnected, link->connection);
        links_.erase(links_.begin() + (link - links_.data()));
        manager->ReportDisconnected(peripheral, std::nullopt);
        ReleaseDevice(device);
      });
}

void BluezRadio::ReleaseDevice(const std::string& device) {
  for (const Link& link : links_) {
    if (link.device == device) return;
  }
  Traffic& traffic = traffic_[device];
  if (!traffic.ours && !traffic.connecting) return;
  traffic.ours = false;
  traffic.disconnecting = true;
  CallBluez(device, kDeviceInterface, "Disconnect", nullptr,
            [this, device](sdbus::MethodReply*, const sdbus::Error*) {
              traffic_[device].disconnecting = false;
              ReconcileLinks();
            });
}

size_t BluezRadio::NotifyingLinks(const std::string& characteristic) const {
  size_t count = 0;
  for (const Link& link : links_) count += link.notifying.count(characteristic);
  return count;
}

void BluezRadio::ReleaseNotifications(const Link& link) {
  // A device that stays connected for others keeps sending what nobody here listens to.
  for (const std::string& characteristic : link.notifying) {
    if (NotifyingLinks(characteristic) == 1 && IsUp(link.device)) {
      CallBluez(characteristic, kCharacteristicInterface, "StopNotify", nullptr, IgnoreAnswer);
    }
  }
}

void BluezRadio::Promote(Link& link) {
  link.up = true;
  Ref<Peripheral> peripheral = link.peripheral.Lock();
  if (!peripheral) return;
  peripheral->SetLink(central::PeripheralState::kConnected, link.connection);
  if (Ref<CentralManager> manager = peripheral->manager()) manager->ReportConnected(peripheral);
}

void BluezRadio::EndLink(Link& link, const std::optional<Error>& error) {
  Ref<Peripheral> peripheral = link.peripheral.Lock();
  if (!peripheral) return;
  peripheral->SetLink(central::PeripheralState::kDisconnected, link.connection);
  Ref<CentralManager> manager = peripheral->manager();
  if (!manager) return;
  if (link.up) {
    manager->ReportDisconnected(peripheral, error);
  } else {
    manager->ReportFailedToConnect(peripheral, error.value_or(kConnectionFailed));
  }
}

void BluezRadio::ReconcileLinks() {
  std::vector<Link> kept;
  for (Link& link : links_) {
    const DeviceRecord* device = LinkedDevice(link.device);
    const bool down = device == nullptr || !device->connected;
    const Traffic& traffic = traffic_[link.device];
    if (!link.up && IsUp(link.device) && !traffic.disconnecting) Promote(link);
    // A link still waiting for Connect's answer learns its fate from that answer.
    if (down && (link.up || !traffic.connecting)) {
      EndLink(link, link.up ? kConnectionLost : kConnectionFailed);
      continue;
    }
    kept.push_back(std::move(link));
  }
  links_.swap(kept);
  for (auto& [device, traffic] : traffic_) {
    const DeviceRecord* record = LinkedDevice(device);
    if (record == nullptr || !record->connected) traffic.ours = false;
  }
}

void BluezRadio::DropAllLinks() {
  for (Link& link : links_) EndLink(link, kConnectionLost);
  links_.clear();
}

}  // namespace tessaro::ble::bluez
