#include "fake_bridge.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "objects/bridge_contract.h"
#include "objects/discovered_map.h"

namespace tessaro::ble::testing {
namespace {

// What a bridge object remembers of its plain object.
struct FakeObject {
  _HXBleScanner* scanner = nullptr;
  _HXBleDevice* device = nullptr;
};

// Plays the posted call in progress described in FakeBridge, then takes the monitor as the
// real cleanup does.
void DestroyAgainstPostedCall(FakeObject* object) {
  FakeBridge& bridge = FakeBridge::Get();
  if (bridge.race_posted_call_at_destroy) {
    // The monitor is a flag under a mutex, so that waiting for it can time out.
    std::mutex monitor_mutex;
    std::condition_variable monitor_changed;
    bool monitor_held = false;
    bool monitor_taken = false;
    std::thread posted([&] {
      {
        std::lock_guard<std::mutex> lock(monitor_mutex);
        monitor_held = monitor_taken = true;
      }
      monitor_changed.notify_all();
      if (object->scanner != nullptr) hx_ble_scanner_scan_failed(object->scanner, 0);
      if (object->device != nullptr) hx_ble_device_connection_updated(object->device, 2, 0);
      {
        std::lock_guard<std::mutex> lock(monitor_mutex);
        monitor_held = false;
      }
      monitor_changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(monitor_mutex);
    const bool started =
        monitor_changed.wait_for(lock, std::chrono::seconds(5), [&] { return monitor_taken; });
    if (started &&
        monitor_changed.wait_for(lock, std::chrono::seconds(2), [&] { return !monitor_held; })) {
      lock.unlock();
      posted.join();
    } else {
      bridge.destroy_deadlocked = true;
      // The plain object releases its mutex only after this returns; the posted call then
      // finishes on its own.
      lock.unlock();
      posted.detach();
    }
  }
  delete object;
}

}  // namespace

FakeBridge& FakeBridge::Get() {
  static FakeBridge bridge;
  return bridge;
}

_HXHashMap* MakeDiscoveredMap(const std::vector<std::pair<_HXBleUUID, FakeHandle*>>& entries) {
  _HXHashMap* map = hx_ble_discovered_map_create();
  for (const auto& [uuid, handle] : entries) hx_ble_discovered_map_insert(map, &uuid, handle);
  return map;
}

}  // namespace tessaro::ble::testing

using tessaro::ble::testing::FakeBridge;
using tessaro::ble::testing::FakeHandle;
using tessaro::ble::testing::FakeObject;

HXBleBridgeObject* hx_ble_scanner_priv_create(_HXBleScanner* scanner, void*) {
  auto* object = new FakeObject;
  object->scanner = scanner;
  return reinterpret_cast<HXBleBridgeObject*>(object);
}

void hx_ble_scanner_priv_destroy(HXBleBridgeObject* object) {
  tessaro::ble::testing::DestroyAgainstPostedCall(reinterpret_cast<FakeObject*>(object));
}

int32_t hx_ble_scanner_priv_start(HXBleBridgeObject*) {
  ++FakeBridge::Get().starts;
  return FakeBridge::Get().start_result;
}

int32_t hx_ble_scanner_priv_stop(HXBleBridgeObject*) {
  ++FakeBridge::Get().stops;
  return FakeBridge::Get().stop_result;
}

HXBleBridgeObject* hx_ble_device_priv_create(_HXBleDevice* device, void*) {
  auto* object = new FakeObject;
  object->device = device;
  return reinterpret_cast<HXBleBridgeObject*>(object);
}

void hx_ble_device_priv_destroy(HXBleBridgeObject* object) {
  tessaro::ble::testing::DestroyAgainstPostedCall(reinterpret_cast<FakeObject*>(object));
}

int32_t hx_ble_device_priv_connect(HXBleBridgeObject*) {
  ++FakeBridge::Get().connects;
  return FakeBridge::Get().connect_result;
}

int32_t hx_ble_device_priv_disconnect(HXBleBridgeObject*) {
  ++FakeBridge::Get().disconnects;
  return FakeBridge::Get().disconnect_result;
}

int32_t hx_ble_device_priv_discover(HXBleBridgeObject*) {
  ++FakeBridge::Get().discovers;
  return FakeBridge::Get().discover_result;
}

int32_t hx_ble_device_priv_discover_entry(HXBleBridgeObject*, int32_t, HXBlePlatformHandle) {
  ++FakeBridge::Get().entry_discovers;
  return FakeBridge::Get().discover_entry_result;
}

int32_t hx_ble_device_priv_read_entry(HXBleBridgeObject*, int32_t, HXBlePlatformHandle) {
  ++FakeBridge::Get().reads;
  return FakeBridge::Get().read_result;
}

int32_t hx_ble_device_priv_write_entry(HXBleBridgeObject*, int32_t, HXBlePlatformHandle,
                                       const uint8_t* data, uint64_t length) {
  ++FakeBridge::Get().writes;
  FakeBridge::Get().last_write.assign(data, data + length);
  return FakeBridge::Get().write_result;
}

extern "C" {

void hx_ble_entry_handle_retain(HXBlePlatformHandle handle) {
  ++static_cast<FakeHandle*>(handle)->retains;
}

void hx_ble_entry_handle_release(HXBlePlatformHandle handle) {
  --static_cast<FakeHandle*>(handle)->retains;
}

}  // extern "C"
