// The BlueZ radio's presence on the bus: connecting, following BlueZ as it comes and goes,
// loading and updating its object tree, the adapter state, and the managers.
#include "bluez/bluez_radio.h"

#include <thread>

#include "bluez/bluez_errors.h"
#include "bluez/bluez_names.h"
#include "bluez/device_identifier.h"
#include "central/central_manager.h"

namespace tessaro::ble::bluez {
namespace {

const sdbus::Error kNoBus("org.freedesktop.DBus.Error.Disconnected", "No system bus.");

}  // namespace

BluezRadio& BluezRadio::Instance() {
  // Never destroyed: managers may still detach while the process exits.
  static BluezRadio* radio = new BluezRadio;
  return *radio;
}

BluezRadio::BluezRadio()
    : thread_(
          new BusThread([this](sdbus::IConnection* bus) { Connected(bus); }, [this] { Lost(); })) {}

bool BluezRadio::WaitIdle(std::chrono::milliseconds timeout) {
  // A round trip to the bus driver: once it is back, whatever BlueZ sent before the call was
  // made has been handled too, because the bus keeps one order for everything it delivers.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  thread_->Post([this, answered] {
    Call(kBusService, kBusPath, "org.freedesktop.DBus.Peer", "Ping", nullptr,
         [answered](sdbus::MethodReply*, const sdbus::Error*) { answered->store(true); });
  });
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (thread_->Flush(left) && answered->load() && calls_in_flight_.load() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void BluezRadio::Attach(CentralManager* manager) {
  thread_->Post([this, manager = Ref<CentralManager>(manager)] {
    ManagerEntry entry;
    entry.identity = manager.get();
    entry.manager = central::WeakRef<CentralManager>(manager.get());
    managers_.push_back(std::move(entry));
    if (state_ != ManagerState::kUnknown) manager->ReportState(state_);
  });
}

void BluezRadio::Detach(CentralManager* manager) {
  // The manager is being destroyed: only its address may be kept, as its identity.
  thread_->Post([this, identity = static_cast<const void*>(manager)] {
    for (auto entry = managers_.begin(); entry != managers_.end(); ++entry) {
      if (entry->identity == identity) {
        managers_.erase(entry);
        break;
      }
    }
    UpdateDiscovery();
    for (const Link& link : links_) {
      if (link.manager == identity && link.up) ReleaseNotifications(link);
    }
    std::set<std::string> released;
    std::vector<Link> kept;
    for (Link& link : links_) {
      if (link.manager != identity) {
        kept.push_back(std::move(link));
        continue;
      }
      if (Ref<Peripheral> peripheral = link.peripheral.Lock()) {
        peripheral->SetLink(central::PeripheralState::kDisconnected, link.connection);
      }
      released.insert(link.device);
    }
    links_.swap(kept);
    for (const std::string& device : released) ReleaseDevice(device);
  });
}

BluezRadio::ManagerEntry* BluezRadio::EntryFor(const void* identity) {
  for (ManagerEntry& entry : managers_) {
    if (entry.identity == identity) return &entry;
  }
  return nullptr;
}

void BluezRadio::Connected(sdbus::IConnection* bus) {
  bus_ = bus;
  if (bus_ == nullptr) {
    UpdateState();
    return;
  }
  try {
    Subscribe();
  } catch (const sdbus::Error&) {
    // A bus that refuses to pass on BlueZ's signals is as good as none.
    matches_.clear();
    bus_ = nullptr;
    UpdateState();
    return;
  }
  asking_owner_ = true;
  Call(
      kBusService, kBusPath, kBusService, "GetNameOwner",
      [](sdbus::MethodCall& call) { call << std::string(kBluezService); },
      [this](sdbus::MethodReply* reply, const sdbus::Error*) {
        // A NameOwnerChanged that came first is the fresher news.
        if (!asking_owner_) return;
        asking_owner_ = false;
        std::string owner;
        if (reply != nullptr) {
          try {
            *reply >> owner;
          } catch (const sdbus::Error&) {
            owner.clear();
          }
        }
        owner_ = owner;
        Reload();
      });
}

void BluezRadio::Subscribe() {
  // The bus delivers only what BlueZ's current owner sends, and NameOwnerChanged only from the
  // bus itself; the handlers check the sender again.
  const std::string bluez = std::string("type='signal',sender='") + kBluezService + "',";
  matches_.push_back(
      bus_->addMatch(std::string("type='signal',sender='") + kBusService + "',interface='" +
                         kBusService + "',member='NameOwnerChanged',arg0='" + kBluezService + "'",
                     [this](sdbus::Message& message) { OnNameOwnerChanged(message); }));
  matches_.push_back(
      bus_->addMatch(bluez + "interface='" + kObjectManagerInterface + "',member='InterfacesAdded'",
                     [this](sdbus::Message& message) { OnInterfacesAdded(message); }));
  matches_.push_back(bus_->addMatch(
      bluez + "interface='" + kObjectManagerInterface + "',member='InterfacesRemoved'",
      [this](sdbus::Message& message) { OnInterfacesRemoved(message); }));
  matches_.push_back(
      bus_->addMatch(bluez + "interface='" + kPropertiesInterface + "',member='PropertiesChanged'",
                     [this](sdbus::Message& message) { OnPropertiesChanged(message); }));
}

void BluezRadio::Lost() {
  // Pending calls die with their proxies and will never be answered; the links they served
  // end here.
  proxies_.clear();
  matches_.clear();
  calls_in_flight_.store(0);
  bus_ = nullptr;
  owner_.clear();
  asking_owner_ = false;
  traffic_.clear();
  Reload();
}

void BluezRadio::Reload() {
  // Nothing of an earlier BlueZ survives: a new owner of the name starts from scratch.
  ++generation_;
  denied_ = false;
  model_.Clear();
  DropAllLinks();
  EndScans();
  for (auto& [device, traffic] : traffic_) traffic.ours = false;
  loading_ = !owner_.empty();
  if (loading_) {
    const uint64_t generation = generation_;
    CallBluez("/", kObjectManagerInterface, "GetManagedObjects", nullptr,
              [this, generation](sdbus::MethodReply* reply, const sdbus::Error* error) {
                if (generation != generation_) return;
                loading_ = false;
                denied_ = error != nullptr && IsAccessDenied(*error);
                ManagedObjects objects;
                if (reply != nullptr) {
                  try {
                    *reply >> objects;
                  } catch (const sdbus::Error&) {
                    objects.clear();
                  }
                }
                model_.Replace(objects);
                Settle();
              });
  }
  Settle();
}

bool BluezRadio::FromBluez(const sdbus::Message& message) const {
  return !owner_.empty() && !loading_ && message.getSender() == owner_;
}

void BluezRadio::OnNameOwnerChanged(sdbus::Message& message) {
  if (message.getSender() != kBusService) return;
  std::string name;
  std::string old_owner;
  std::string new_owner;
  try {
    message >> name >> old_owner >> new_owner;
  } catch (const sdbus::Error&) {
    return;
  }
  if (name != kBluezService || new_owner == owner_) return;
  asking_owner_ = false;
  owner_ = new_owner;
  Reload();
}

void BluezRadio::OnInterfacesAdded(sdbus::Message& message) {
  if (!FromBluez(message)) return;
  sdbus::ObjectPath path;
  Interfaces interfaces;
  try {
    message >> path >> interfaces;
  } catch (const sdbus::Error&) {
    return;
  }
  model_.AddInterfaces(path, interfaces);
  Settle();
  if (interfaces.count(kDeviceInterface) != 0) Advertised(path);
}

void BluezRadio::OnInterfacesRemoved(sdbus::Message& message) {
  if (!FromBluez(message)) return;
  sdbus::ObjectPath path;
  std::vector<std::string> interfaces;
  try {
    message >> path >> interfaces;
  } catch (const sdbus::Error&) {
    return;
  }
  model_.RemoveInterfaces(path, interfaces);
  Settle();
}

void BluezRadio::OnPropertiesChanged(sdbus::Message& message) {
  if (!FromBluez(message)) return;
  const std::string path = message.getPath();
  std::string interface;
  Properties changed;
  std::vector<std::string> invalidated;
  try {
    message >> interface >> changed >> invalidated;
  } catch (const sdbus::Error&) {
    return;
  }
  model_.ChangeProperties(path, interface, changed, invalidated);
  if (interface == kCharacteristicInterface) {
    const auto value = changed.find("Value");
    if (value != changed.end() && value->second.containsValueOfType<Data>()) {
      Notified(path, value->second.get<Data>());
    }
    return;
  }
  if (interface != kAdapterInterface && interface != kDeviceInterface) return;
  Settle();
  if (interface != kDeviceInterface) return;
  for (const char* key : {"RSSI", "ManufacturerData", "ServiceData", "UUIDs", "Name"}) {
    if (changed.count(key) != 0) {
      Advertised(path);
      break;
    }
  }
}

void BluezRadio::Settle() {
  RefreshDirectory();
  UpdateState();
  ReconcileLinks();
  UpdateDiscovery();
}

BluezRadio::ManagerState BluezRadio::CurrentState() const {
  if (bus_ == nullptr) return ManagerState::kUnsupported;
  if (asking_owner_) return ManagerState::kUnknown;
  if (owner_.empty()) return ManagerState::kUnsupported;
  // A BlueZ that comes back after the managers heard of one reads as the platform's Bluetooth
  // restarting, so their requests wait for what follows; the first one is simply not known yet.
  if (loading_)
    return state_ == ManagerState::kUnknown ? ManagerState::kUnknown : ManagerState::kResetting;
  if (denied_) return ManagerState::kUnauthorized;
  const std::string* adapter = model_.DefaultAdapter();
  if (adapter == nullptr) return ManagerState::kUnsupported;
  return model_.Find(*adapter)->adapter->powered ? ManagerState::kPoweredOn
                                                 : ManagerState::kPoweredOff;
}

void BluezRadio::UpdateState() {
  const ManagerState state = CurrentState();
  if (state == ManagerState::kUnknown || state == state_) return;
  const bool was_on = state_ == ManagerState::kPoweredOn;
  state_ = state;
  if (was_on) {
    DropAllLinks();
    EndScans();
  }
  for (const ManagerEntry& entry : managers_) {
    if (Ref<CentralManager> manager = entry.manager.Lock()) manager->ReportState(state);
  }
}

void BluezRadio::RefreshDirectory() {
  std::map<Uuid, std::string> paths;
  std::map<Uuid, std::optional<std::string>> names;
  if (const std::string* adapter = model_.DefaultAdapter()) {
    for (const auto& [path, object] : model_.objects()) {
      if (!object.device || object.device->adapter != *adapter) continue;
      const std::optional<Uuid> identifier = IdentifierForAddress(object.device->address);
      if (!identifier) continue;
      paths.emplace(*identifier, path);
      names.emplace(*identifier, object.device->name);
    }
  }
  device_paths_.swap(paths);
  std::lock_guard<std::mutex> lock(directory_mutex_);
  directory_.swap(names);
}

BluezRadio::Ref<BluezRadio::Peripheral> BluezRadio::Retrieve(CentralManager* manager,
                                                             const Uuid& identifier) {
  std::optional<std::string> name;
  {
    std::lock_guard<std::mutex> lock(directory_mutex_);
    const auto found = directory_.find(identifier);
    if (found == directory_.end()) return nullptr;
    name = found->second;
  }
  return manager->PeripheralFor(identifier, name);
}

sdbus::IProxy& BluezRadio::ProxyFor(const std::string& destination, const std::string& path) {
  std::unique_ptr<sdbus::IProxy>& proxy = proxies_[{destination, path}];
  if (!proxy) proxy = sdbus::createProxy(*bus_, destination, path);
  return *proxy;
}

void BluezRadio::Call(const std::string& destination, const std::string& path,
                      const char* interface, const char* method,
                      const std::function<void(sdbus::MethodCall&)>& arguments, Reply done) {
  if (bus_ == nullptr) {
    done(nullptr, &kNoBus);
    return;
  }
  try {
    sdbus::IProxy& proxy = ProxyFor(destination, path);
    sdbus::MethodCall call = proxy.createMethodCall(interface, method);
    if (arguments) arguments(call);
    // Proxies live until the bus is lost, so every call made is answered by a reply, an error
    // from BlueZ or the bus, or the call's time-out.
    proxy.callMethod(call, [this, done](sdbus::MethodReply& reply, const sdbus::Error* error) {
      done(error == nullptr ? &reply : nullptr, error);
      // Counted down last, so that calls the answer makes keep the count above zero.
      calls_in_flight_.fetch_sub(1);
    });
    calls_in_flight_.fetch_add(1);
  } catch (const sdbus::Error& error) {
    done(nullptr, &error);
  }
}

void BluezRadio::CallBluez(const std::string& path, const char* interface, const char* method,
                           const std::function<void(sdbus::MethodCall&)>& arguments, Reply done) {
  Call(kBluezService, path, interface, method, arguments, std::move(done));
}

}  // namespace tessaro::ble::bluez
