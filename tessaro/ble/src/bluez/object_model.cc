#include "bluez/object_model.h"

#include <memory>
#include <utility>

#include "bluez/bluez_names.h"

namespace tessaro::ble::bluez {
namespace {

template <class T>
std::optional<T> ValueOf(const Properties& properties, const char* key) {
  const auto found = properties.find(key);
  if (found == properties.end() || !found->second.template containsValueOfType<T>()) {
    return std::nullopt;
  }
  return found->second.template get<T>();
}

template <class T>
void Take(const Properties& properties, const char* key, T* field) {
  if (std::optional<T> value = ValueOf<T>(properties, key)) *field = std::move(*value);
}

void TakePath(const Properties& properties, const char* key, std::string* field) {
  if (auto value = ValueOf<sdbus::ObjectPath>(properties, key)) *field = std::move(*value);
}

void TakeUuid(const Properties& properties, const char* key, central::Uuid* field) {
  if (auto text = ValueOf<std::string>(properties, key)) central::Uuid::FromString(*text, field);
}

std::vector<central::Uuid> UuidsOf(const std::vector<std::string>& texts) {
  std::vector<central::Uuid> uuids;
  for (const std::string& text : texts) {
    central::Uuid uuid;
    if (central::Uuid::FromString(text, &uuid)) uuids.push_back(uuid);
  }
  return uuids;
}

int PropertiesOf(const std::vector<std::string>& flags) {
  static const std::map<std::string, int> kBits = {
      {"broadcast", 0x01},
      {"read", 0x02},
      {"encrypt-read", 0x02},
      {"encrypt-authenticated-read", 0x02},
      {"secure-read", 0x02},
      {"write-without-response", 0x04},
      {"write", 0x08},
      {"encrypt-write", 0x08},
      {"encrypt-authenticated-write", 0x08},
      {"secure-write", 0x08},
      {"notify", 0x10},
      {"indicate", 0x20},
      {"authenticated-signed-writes", 0x40},
      {"extended-properties", 0x80},
  };
  int bits = 0;
  for (const std::string& flag : flags) {
    const auto found = kBits.find(flag);
    if (found != kBits.end()) bits |= found->second;
  }
  return bits;
}

void Apply(AdapterRecord& adapter, const Properties& changed) {
  Take(changed, "Powered", &adapter.powered);
}

void Apply(DeviceRecord& device, const Properties& changed, const std::vector<std::string>& gone) {
  TakePath(changed, "Adapter", &device.adapter);
  Take(changed, "Address", &device.address);
  if (auto name = ValueOf<std::string>(changed, "Name")) device.name = std::move(*name);
  if (auto uuids = ValueOf<std::vector<std::string>>(changed, "UUIDs")) {
    device.uuids = UuidsOf(*uuids);
  }
  if (auto rssi = ValueOf<int16_t>(changed, "RSSI")) device.rssi = *rssi;
  Take(changed, "Connected", &device.connected);
  Take(changed, "ServicesResolved", &device.services_resolved);
  for (const std::string& key : gone) {
    if (key == "Name") device.name.reset();
    if (key == "RSSI") device.rssi.reset();
    if (key == "UUIDs") device.uuids.clear();
  }
}

void Apply(ServiceRecord& service, const Properties& changed) {
  TakePath(changed, "Device", &service.device);
  TakeUuid(changed, "UUID", &service.uuid);
}

void Apply(CharacteristicRecord& characteristic, const Properties& changed) {
  TakePath(changed, "Service", &characteristic.service);
  TakeUuid(changed, "UUID", &characteristic.uuid);
  if (auto flags = ValueOf<std::vector<std::string>>(changed, "Flags")) {
    characteristic.properties = PropertiesOf(*flags);
  }
}

void Apply(DescriptorRecord& descriptor, const Properties& changed) {
  TakePath(changed, "Characteristic", &descriptor.characteristic);
  TakeUuid(changed, "UUID", &descriptor.uuid);
}

// Applies changed properties to the record of interface, making the record first when asked.
void Update(ObjectRecord& object, const std::string& interface, const Properties& changed,
            const std::vector<std::string>& gone, bool create) {
  auto update = [&](auto& record, auto apply) {
    if (!record && create) record.emplace();
    if (record) apply(*record);
  };
  if (interface == kAdapterInterface) {
    update(object.adapter, [&](AdapterRecord& r) { Apply(r, changed); });
  } else if (interface == kDeviceInterface) {
    update(object.device, [&](DeviceRecord& r) { Apply(r, changed, gone); });
  } else if (interface == kServiceInterface) {
    update(object.service, [&](ServiceRecord& r) { Apply(r, changed); });
  } else if (interface == kCharacteristicInterface) {
    update(object.characteristic, [&](CharacteristicRecord& r) { Apply(r, changed); });
  } else if (interface == kDescriptorInterface) {
    update(object.descriptor, [&](DescriptorRecord& r) { Apply(r, changed); });
  }
}

bool IsEmpty(const ObjectRecord& object) {
  return !object.adapter && !object.device && !object.service && !object.characteristic &&
         !object.descriptor;
}

}  // namespace

void ObjectModel::Replace(const ManagedObjects& objects) {
  objects_.clear();
  for (const auto& [path, interfaces] : objects) AddInterfaces(path, interfaces);
}

void ObjectModel::AddInterfaces(const std::string& path, const Interfaces& interfaces) {
  ObjectRecord candidate;
  auto existing = objects_.find(path);
  ObjectRecord& object = existing != objects_.end() ? existing->second : candidate;
  for (const auto& [interface, properties] : interfaces) {
    Update(object, interface, properties, {}, true);
  }
  if (existing != objects_.end() || IsEmpty(candidate)) return;
  candidate.node = std::make_shared<std::string>(path);
  objects_.emplace(path, std::move(candidate));
}

void ObjectModel::RemoveInterfaces(const std::string& path,
                                   const std::vector<std::string>& interfaces) {
  const auto found = objects_.find(path);
  if (found == objects_.end()) return;
  ObjectRecord& object = found->second;
  for (const std::string& interface : interfaces) {
    if (interface == kAdapterInterface) object.adapter.reset();
    if (interface == kDeviceInterface) object.device.reset();
    if (interface == kServiceInterface) object.service.reset();
    if (interface == kCharacteristicInterface) object.characteristic.reset();
    if (interface == kDescriptorInterface) object.descriptor.reset();
  }
  if (IsEmpty(object)) objects_.erase(found);
}

void ObjectModel::ChangeProperties(const std::string& path, const std::string& interface,
                                   const Properties& changed,
                                   const std::vector<std::string>& invalidated) {
  const auto found = objects_.find(path);
  if (found != objects_.end()) Update(found->second, interface, changed, invalidated, false);
}

const ObjectRecord* ObjectModel::Find(const std::string& path) const {
  const auto found = objects_.find(path);
  return found != objects_.end() ? &found->second : nullptr;
}

const std::string* ObjectModel::PathOf(const central::BackendNode& node) const {
  if (!node) return nullptr;
  const auto path = std::static_pointer_cast<std::string>(node);
  const auto found = objects_.find(*path);
  if (found == objects_.end() || found->second.node != node) return nullptr;
  return &found->first;
}

const std::string* ObjectModel::DefaultAdapter() const {
  for (const auto& [path, object] : objects_) {
    if (object.adapter) return &path;
  }
  return nullptr;
}

}  // namespace tessaro::ble::bluez
