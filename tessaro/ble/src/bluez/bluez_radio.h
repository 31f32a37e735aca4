// The radio over BlueZ, the Linux Bluetooth stack, reached through its D-Bus interfaces on the
// system bus (DBUS_SYSTEM_BUS_ADDRESS overrides where that bus is):
//
// - adapter state: the first adapter (by object path) powered on or off; no system bus, no
//   BlueZ on it, or no adapter read as unsupported, and a bus policy that refuses the user as
//   unauthorised. BlueZ coming or going later is followed; while its objects load, the state
//   reads as resetting.
// - scanning: Adapter1 discovery with a service filter; devices are reported when they appear
//   and on every advertisement BlueZ passes on (a new RSSI, advertised data).
// - connections: Device1 Connect and Disconnect; a link counts as up once BlueZ has connected
//   and resolved the device's services. A device the radio did not connect itself is shared
//   and left connected.
// - GATT: the GattService1, GattCharacteristic1 and GattDescriptor1 objects BlueZ exports for a
//   connected device; ReadValue, WriteValue, StartNotify and StopNotify; notifications arrive
//   as changes of a characteristic's Value. BlueZ announces a value read the same way, so a
//   read of a characteristic with notifications on also arrives as a notification.
//
// Requests come on any thread and are posted to the radio's own thread, which makes every
// D-Bus call asynchronously; no caller ever waits for the bus. Answers and events reach the
// central layer through its Report functions, which deliver on its queue. The radio keeps only
// weak references to central objects between requests.
#ifndef TESSARO_BLE_BLUEZ_BLUEZ_RADIO_H
#define TESSARO_BLE_BLUEZ_BLUEZ_RADIO_H

#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bluez/bus_thread.h"
#include "bluez/object_model.h"
#include "central/radio.h"

namespace tessaro::ble::bluez {

class BluezRadio final : public central::Radio {
 public:
  using CentralManager = central::CentralManager;
  using Characteristic = central::Characteristic;
  using Data = central::Data;
  using Descriptor = central::Descriptor;
  using Error = central::Error;
  using ManagerState = central::ManagerState;
  using Peripheral = central::Peripheral;
  using Service = central::Service;
  using Uuid = central::Uuid;
  template <class T>
  using Ref = central::Ref<T>;

  // Made on first use; its thread starts connecting at once. Never destroyed.
  static BluezRadio& Instance();

  void Attach(CentralManager* manager) override;
  void Detach(CentralManager* manager) override;
  void StartScan(CentralManager* manager, const std::vector<Uuid>& services,
                 bool allow_duplicates) override;
  void StopScan(CentralManager* manager) override;
  Ref<Peripheral> Retrieve(CentralManager* manager, const Uuid& identifier) override;
  void Connect(CentralManager* manager, Peripheral* peripheral) override;
  void Cancel(CentralManager* manager, Peripheral* peripheral) override;
  void DiscoverServices(Peripheral* peripheral, const std::vector<Uuid>* filter) override;
  void DiscoverCharacteristics(Peripheral* peripheral, Service* service,
                               const std::vector<Uuid>* filter) override;
  void DiscoverDescriptors(Peripheral* peripheral, Characteristic* characteristic) override;
  void Read(Peripheral* peripheral, Characteristic* characteristic) override;
  void Read(Peripheral* peripheral, Descriptor* descriptor) override;
  void Write(Peripheral* peripheral, Characteristic* characteristic, const Data& data,
             central::WriteType type) override;
  void Write(Peripheral* peripheral, Descriptor* descriptor, const Data& data) override;
  void SetNotify(Peripheral* peripheral, Characteristic* characteristic, bool enabled) override;

  // For tests: waits until the radio has handled every request made and everything the bus
  // delivered before the call, and no answer from BlueZ is outstanding; at most timeout.
  // Never from a callback.
  bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  // Everything below belongs to the bus thread.
  using Reply = std::function<void(sdbus::MethodReply* reply, const sdbus::Error* error)>;

  struct ManagerEntry {
    const void* identity = nullptr;
    central::WeakRef<CentralManager> manager;
    bool scanning = false;
    std::vector<Uuid> filter;
    bool allow_duplicates = false;
    std::set<Uuid> reported;
  };

  // One central manager's connection to one device.
  struct Link {
    const void* manager = nullptr;
    central::WeakRef<Peripheral> peripheral;
    std::string device;
    uint64_t connection = 0;
    bool up = false;
    // Characteristics (object paths) this link has notifications on for.
    std::set<std::string> notifying;
  };

  // The radio's own calls in flight for a device, and whether it made the connection.
  struct Traffic {
    bool connecting = false;
    bool disconnecting = false;
    bool ours = false;
  };

  BluezRadio();
  ~BluezRadio() override = default;

  // Presence and state (bluez_radio.cc).
  void Connected(sdbus::IConnection* bus);
  void Lost();
  void Subscribe();
  // Forgets everything BlueZ told, and loads the object tree of BlueZ's owner when there is one.
  void Reload();
  void OnNameOwnerChanged(sdbus::Message& message);
  void OnInterfacesAdded(sdbus::Message& message);
  void OnInterfacesRemoved(sdbus::Message& message);
  void OnPropertiesChanged(sdbus::Message& message);
  bool FromBluez(const sdbus::Message& message) const;
  // After a change of adapters or devices: the directory, the state, the links, discovery.
  void Settle();
  ManagerState CurrentState() const;
  void UpdateState();
  void RefreshDirectory();
  void Call(const std::string& destination, const std::string& path, const char* interface,
            const char* method, const std::function<void(sdbus::MethodCall&)>& arguments,
            Reply done);
  void CallBluez(const std::string& path, const char* interface, const char* method,
                 const std::function<void(sdbus::MethodCall&)>& arguments, Reply done);
  sdbus::IProxy& ProxyFor(const std::string& destination, const std::string& path);
  // The answer of a call that changes nothing, whatever it says.
  static void IgnoreAnswer(sdbus::MethodReply*, const sdbus::Error*) {}
  ManagerEntry* EntryFor(const void* identity);

  // Scanning (bluez_scan.cc).
  void UpdateDiscovery();
  void EndScans();
  // A device BlueZ hears advertise goes to every scan it matches.
  void Advertised(const std::string& path);
  void ReportAdvertisement(ManagerEntry& entry, const Uuid& identifier, const DeviceRecord& device);

  // Links (bluez_links.cc).
  const DeviceRecord* LinkedDevice(const std::string& path) const;
  bool IsUp(const std::string& path) const;
  Link* LinkOf(const Peripheral* peripheral);
  void Promote(Link& link);
  void EndLink(Link& link, const std::optional<Error>& error);
  void ReconcileLinks();
  void DropAllLinks();
  void ConnectAnswered(const std::string& device, const sdbus::Error* error);
  // Ends the radio's own connection to a device once no link needs it.
  void ReleaseDevice(const std::string& device);
  void ReleaseNotifications(const Link& link);
  size_t NotifyingLinks(const std::string& characteristic) const;

  // GATT (bluez_gatt.cc).
  std::optional<Error> Check(const Peripheral* peripheral, const central::Attribute* attribute,
                             Link** link, std::string* path);
  bool IsCurrent(const Peripheral* peripheral, const central::Attribute& attribute);
  void Notified(const std::string& characteristic, const Data& value);

  sdbus::IConnection* bus_ = nullptr;
  std::vector<sdbus::Slot> matches_;
  std::map<std::pair<std::string, std::string>, std::unique_ptr<sdbus::IProxy>> proxies_;
  std::atomic<int> calls_in_flight_{0};
  // BlueZ's unique name on the bus; empty while there is none.
  std::string owner_;
  bool asking_owner_ = false;
  bool loading_ = false;
  bool denied_ = false;
  uint64_t generation_ = 0;
  ObjectModel model_;
  // What the managers were last told; unknown until the radio knows.
  ManagerState state_ = ManagerState::kUnknown;
  std::vector<ManagerEntry> managers_;
  std::vector<Link> links_;
  std::map<std::string, Traffic> traffic_;
  uint64_t next_connection_ = 1;
  bool discovering_ = false;
  std::string discovery_adapter_;
  std::vector<Uuid> discovery_filter_;
  // Devices of the adapter in use, by identifier: object path and name.
  std::map<Uuid, std::string> device_paths_;

  // Retrieve answers on the caller's thread from this copy of the device names.
  std::mutex directory_mutex_;
  std::map<Uuid, std::optional<std::string>> directory_;

  // Last: its thread starts in its constructor and uses everything above.
  BusThread* const thread_;
};

}  // namespace tessaro::ble::bluez

#endif
