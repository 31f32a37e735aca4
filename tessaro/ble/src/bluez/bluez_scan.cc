// Scanning: one Adapter1 discovery session serves every scanning manager, with the union of
// their service filters.
#include <algorithm>
#include <cctype>

#include "bluez/bluez_names.h"
#include "bluez/bluez_radio.h"
#include "bluez/device_identifier.h"
#include "central/central_manager.h"

namespace tessaro::ble::bluez {
namespace {

bool Wants(const std::vector<central::Uuid>& filter, const std::vector<central::Uuid>& offered) {
  if (filter.empty()) return true;
  return std::any_of(offered.begin(), offered.end(), [&filter](const central::Uuid& uuid) {
    return std::find(filter.begin(), filter.end(), uuid) != filter.end();
  });
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void BluezRadio::StartScan(CentralManager* manager, const std::vector<Uuid>& services,
                           bool allow_duplicates) {
  thread_->Post([this, manager = Ref<CentralManager>(manager), services, allow_duplicates] {
    ManagerEntry* entry = EntryFor(manager.get());
    if (entry == nullptr || state_ != ManagerState::kPoweredOn) return;
    entry->scanning = true;
    entry->filter = services;
    entry->allow_duplicates = allow_duplicates;
    entry->reported.clear();
    UpdateDiscovery();
    // Devices BlueZ hears already, found by another client's discovery or an earlier one.
    for (const auto& [identifier, path] : device_paths_) {
      const DeviceRecord& device = *model_.Find(path)->device;
      if (device.rssi) ReportAdvertisement(*entry, identifier, device);
    }
  });
}

void BluezRadio::StopScan(CentralManager* manager) {
  thread_->Post([this, identity = static_cast<const void*>(manager)] {
    if (ManagerEntry* entry = EntryFor(identity)) entry->scanning = false;
    UpdateDiscovery();
  });
}

void BluezRadio::EndScans() {
  for (ManagerEntry& entry : managers_) entry.scanning = false;
  discovering_ = false;
}

void BluezRadio::UpdateDiscovery() {
  bool wanted = false;
  bool everything = false;
  std::set<Uuid> services;
  for (const ManagerEntry& entry : managers_) {
    if (!entry.scanning) continue;
    wanted = true;
    everything = everything || entry.filter.empty();
    services.insert(entry.filter.begin(), entry.filter.end());
  }
  const std::string* adapter = model_.DefaultAdapter();
  if (state_ != ManagerState::kPoweredOn || adapter == nullptr) {
    discovering_ = false;
    return;
  }
  // A session on an adapter that went away ended with it.
  if (discovering_ && discovery_adapter_ != *adapter) discovering_ = false;
  if (!wanted) {
    if (discovering_) {
      CallBluez(discovery_adapter_, kAdapterInterface, "StopDiscovery", nullptr, IgnoreAnswer);
    }
    discovering_ = false;
    return;
  }
  std::vector<Uuid> filter;
  if (!everything) filter.assign(services.begin(), services.end());
  if (discovering_ && filter == discovery_filter_) return;
  Properties options;
  if (!filter.empty()) {
    std::vector<std::string> texts;
    for (const Uuid& uuid : filter) texts.push_back(LowerCase(uuid.FullString()));
    options["UUIDs"] = sdbus::Variant(texts);
  }
  options["Transport"] = sdbus::Variant(std::string("le"));
  // Every advertisement, as scans that allow duplicates expect; BlueZ otherwise passes on
  // only changes.
  options["DuplicateData"] = sdbus::Variant(true);
  // A failed filter or start leaves the scan without results: the platform reports no scan
  // errors of its own, and adapter trouble arrives as a state change.
  CallBluez(
      *adapter, kAdapterInterface, "SetDiscoveryFilter",
      [&options](sdbus::MethodCall& call) { call << options; }, IgnoreAnswer);
  if (!discovering_) {
    CallBluez(*adapter, kAdapterInterface, "StartDiscovery", nullptr, IgnoreAnswer);
  }
  discovering_ = true;
  discovery_adapter_ = *adapter;
  discovery_filter_ = filter;
}

void BluezRadio::Advertised(const std::string& path) {
  const ObjectRecord* object = model_.Find(path);
  const std::string* adapter = model_.DefaultAdapter();
  if (object == nullptr || !object->device || adapter == nullptr) return;
  const DeviceRecord& device = *object->device;
  if (device.adapter != *adapter || !device.rssi) return;
  const std::optional<Uuid> identifier = IdentifierForAddress(device.address);
  if (!identifier) return;
  for (ManagerEntry& entry : managers_) ReportAdvertisement(entry, *identifier, device);
}

void BluezRadio::ReportAdvertisement(ManagerEntry& entry, const Uuid& identifier,
                                     const DeviceRecord& device) {
  if (!entry.scanning || !Wants(entry.filter, device.uuids)) return;
  Ref<CentralManager> manager = entry.manager.Lock();
  if (!manager) return;
  if (!entry.allow_duplicates && !entry.reported.insert(identifier).second) return;
  central::AdvertisementData advertisement;
  advertisement.local_name = device.name;
  advertisement.service_uuids = device.uuids;
  manager->ReportDiscovered(manager->PeripheralFor(identifier, device.name),
                            std::move(advertisement), device.rssi.value_or(0));
}

}  // namespace tessaro::ble::bluez
