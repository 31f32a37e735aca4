// The bridge operations of the plain objects: each queues its work on the library's queue and
// returns 0. A queued block keeps the delegate, and the handle and bytes it carries, alive
// until it has run.
#include <utility>

#include "bridge/bridge_queue.h"
#include "bridge/device_priv.h"
#include "bridge/scanner_priv.h"
#include "central/object.h"
#include "hx_ble_device.h"
#include "hx_ble_entry.h"
#include "hx_ble_uuid.h"
#include "objects/bridge_contract.h"

using tessaro::ble::central::Object;
using tessaro::ble::central::Ref;
using tessaro::ble::central::Uuid;

namespace {

HXBleScannerPriv* ScannerPriv(HXBleBridgeObject* object) {
  return reinterpret_cast<HXBleScannerPriv*>(object);
}

HXBleDevicePriv* DevicePriv(HXBleBridgeObject* object) {
  return reinterpret_cast<HXBleDevicePriv*>(object);
}

// Queues work on the library's queue with a strong reference to the delegate it runs on.
template <class Priv, class Work>
int32_t Queue(Priv* priv, Work work) {
  hx_ble_central_queue()->Async([self = Ref<Priv>(priv), work = std::move(work)] { work(*self); });
  return HX_BLE_ERROR_NONE;
}

Ref<Object> EntryRef(HXBlePlatformHandle handle) {
  return Ref<Object>(static_cast<Object*>(handle));
}

}  // namespace

HXBleBridgeObject* hx_ble_scanner_priv_create(_HXBleScanner* scanner, void*) {
  return reinterpret_cast<HXBleBridgeObject*>(new HXBleScannerPriv(scanner));
}

void hx_ble_scanner_priv_destroy(HXBleBridgeObject* object) {
  ScannerPriv(object)->cleanup();
  ScannerPriv(object)->Release();
}

int32_t hx_ble_scanner_priv_start(HXBleBridgeObject* object) {
  return Queue(ScannerPriv(object), [](HXBleScannerPriv& self) { self.startScan(); });
}

int32_t hx_ble_scanner_priv_stop(HXBleBridgeObject* object) {
  return Queue(ScannerPriv(object), [](HXBleScannerPriv& self) { self.stopScan(); });
}

HXBleBridgeObject* hx_ble_device_priv_create(_HXBleDevice* device, void*) {
  const _HXBleDeviceInfo info = hx_ble_device_info(device);
  char text[37];
  hx_ble_uuid_to_str(&info.identifier, text);
  // The identifier goes through the platform UUID type as text; its full form is kept because
  // a short form would not name a peripheral.
  Uuid platform_uuid;
  Uuid::FromString(text, &platform_uuid);
  Uuid identifier;
  Uuid::FromString(platform_uuid.FullString(), &identifier);
  return reinterpret_cast<HXBleBridgeObject*>(new HXBleDevicePriv(device, identifier));
}

void hx_ble_device_priv_destroy(HXBleBridgeObject* object) {
  DevicePriv(object)->cleanup();
  DevicePriv(object)->Release();
}

int32_t hx_ble_device_priv_connect(HXBleBridgeObject* object) {
  return Queue(DevicePriv(object), [](HXBleDevicePriv& self) { self.connect(); });
}

int32_t hx_ble_device_priv_disconnect(HXBleBridgeObject* object) {
  return Queue(DevicePriv(object), [](HXBleDevicePriv& self) { self.disconnect(); });
}

int32_t hx_ble_device_priv_discover(HXBleBridgeObject* object) {
  return Queue(DevicePriv(object), [](HXBleDevicePriv& self) { self.discover(); });
}

int32_t hx_ble_device_priv_discover_entry(HXBleBridgeObject* object, int32_t kind,
                                          HXBlePlatformHandle handle) {
  return Queue(DevicePriv(object), [entry = EntryRef(handle), kind](HXBleDevicePriv& self) {
    self.discoverEntry(entry.get(), kind);
  });
}

int32_t hx_ble_device_priv_read_entry(HXBleBridgeObject* object, int32_t kind,
                                      HXBlePlatformHandle handle) {
  return Queue(DevicePriv(object), [entry = EntryRef(handle), kind](HXBleDevicePriv& self) {
    self.readEntry(entry.get(), kind);
  });
}

int32_t hx_ble_device_priv_write_entry(HXBleBridgeObject* object, int32_t kind,
                                       HXBlePlatformHandle handle, const uint8_t* data,
                                       uint64_t length) {
  HXBleDevicePriv::Data bytes;
  if (data != nullptr) bytes.assign(data, data + length);
  return Queue(DevicePriv(object),
               [entry = EntryRef(handle), kind, bytes = std::move(bytes)](HXBleDevicePriv& self) {
                 self.writeEntry(entry.get(), kind, bytes);
               });
}

extern "C" {

void hx_ble_entry_handle_retain(HXBlePlatformHandle handle) {
  if (handle != nullptr) static_cast<Object*>(handle)->Retain();
}

void hx_ble_entry_handle_release(HXBlePlatformHandle handle) {
  if (handle != nullptr) static_cast<Object*>(handle)->Release();
}

}  // extern "C"
