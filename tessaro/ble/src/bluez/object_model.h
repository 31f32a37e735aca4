// BlueZ's object tree as the radio last heard it: one record per object path, filled from
// GetManagedObjects and kept current by InterfacesAdded, InterfacesRemoved and
// PropertiesChanged. Only the properties the radio uses are kept; values of an unexpected type
// are ignored. Used on the radio's thread only.
#ifndef TESSARO_BLE_BLUEZ_OBJECT_MODEL_H
#define TESSARO_BLE_BLUEZ_OBJECT_MODEL_H

#include <sdbus-c++/sdbus-c++.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "central/gatt.h"
#include "central/uuid.h"

namespace tessaro::ble::bluez {

using Properties = std::map<std::string, sdbus::Variant>;
using Interfaces = std::map<std::string, Properties>;
using ManagedObjects = std::map<sdbus::ObjectPath, Interfaces>;

struct AdapterRecord {
  bool powered = false;
};

struct DeviceRecord {
  std::string adapter;
  std::string address;
  std::optional<std::string> name;
  // Service UUIDs the device advertised or offers.
  std::vector<central::Uuid> uuids;
  // Present only while BlueZ hears the device advertise.
  std::optional<int> rssi;
  bool connected = false;
  bool services_resolved = false;
};

struct ServiceRecord {
  std::string device;
  central::Uuid uuid;
};

struct CharacteristicRecord {
  std::string service;
  central::Uuid uuid;
  // Bluetooth property bits (0x02 read, 0x08 write, 0x10 notify...), from BlueZ's flags.
  int properties = 0;
};

struct DescriptorRecord {
  std::string characteristic;
  central::Uuid uuid;
};

struct ObjectRecord {
  // Names this object for as long as it exists and holds its path; an object that goes and
  // comes back under the same path gets a new node, so attributes made from the old one are
  // recognised as stale.
  central::BackendNode node;
  std::optional<AdapterRecord> adapter;
  std::optional<DeviceRecord> device;
  std::optional<ServiceRecord> service;
  std::optional<CharacteristicRecord> characteristic;
  std::optional<DescriptorRecord> descriptor;
};

class ObjectModel {
 public:
  void Replace(const ManagedObjects& objects);
  void Clear() { objects_.clear(); }
  void AddInterfaces(const std::string& path, const Interfaces& interfaces);
  void RemoveInterfaces(const std::string& path, const std::vector<std::string>& interfaces);
  void ChangeProperties(const std::string& path, const std::string& interface,
                        const Properties& changed, const std::vector<std::string>& invalidated);

  // Null when BlueZ has no such object.
  const ObjectRecord* Find(const std::string& path) const;
  // The path an attribute's node was made for, when that object still exists; null otherwise.
  const std::string* PathOf(const central::BackendNode& node) const;
  // The adapter the radio uses: the first by path. Null when there is none.
  const std::string* DefaultAdapter() const;
  const std::map<std::string, ObjectRecord>& objects() const { return objects_; }

 private:
  std::map<std::string, ObjectRecord> objects_;
};

}  // namespace tessaro::ble::bluez

#endif
