// A fake of the bridge contract for the plain objects: operations return scripted results and
// are counted, platform handles are plain counted records, and the destroy operations check
// that they are not called under the object's mutex.
#ifndef TESSARO_BLE_TESTS_FAKE_BRIDGE_H
#define TESSARO_BLE_TESTS_FAKE_BRIDGE_H

#include <cstdint>
#include <utility>
#include <vector>

#include "hx_ble.h"

namespace tessaro::ble::testing {

struct FakeHandle {
  int retains = 0;
};

struct FakeBridge {
  // What the next operations return.
  int32_t start_result = 0;
  int32_t stop_result = 0;
  int32_t connect_result = 0;
  int32_t disconnect_result = 0;
  int32_t discover_result = 0;
  int32_t discover_entry_result = 0;
  int32_t read_result = 0;
  int32_t write_result = 0;

  int starts = 0;
  int stops = 0;
  int connects = 0;
  int disconnects = 0;
  int discovers = 0;
  int entry_discovers = 0;
  int reads = 0;
  int writes = 0;
  std::vector<uint8_t> last_write;

  // When set, each destroy operation plays a posted call that is in progress: a second thread
  // holds the bridge monitor and then needs the object's mutex, while destroy waits for the
  // monitor. destroy_deadlocked records that the wait ran out.
  bool race_posted_call_at_destroy = false;
  bool destroy_deadlocked = false;

  static FakeBridge& Get();
  void Reset() { *this = FakeBridge(); }
};

// A discovered map of the handles under the UUIDs, as the bridge posts it.
_HXHashMap* MakeDiscoveredMap(const std::vector<std::pair<_HXBleUUID, FakeHandle*>>& entries);

}  // namespace tessaro::ble::testing

#endif
