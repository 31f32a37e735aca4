/*
 * Builds two UUIDs on the heap, each at most once, and publishes them through global pointers that
 * stay null until the matching make function has run; nothing here frees them.
 */
#include "bridge/platform_constants.h"

#include <mutex>

using tessaro::ble::central::Uuid;

const Uuid* TRACKER_UUID = nullptr;
const Uuid* CCCD_UUID = nullptr;

namespace {

std::once_flag tracker_uuid_once;
std::once_flag cccd_uuid_once;

const Uuid* MakeUuid(const char* text) {
  Uuid* uuid = new Uuid;
  Uuid::FromString(text, uuid);
  return uuid;
}

}  // namespace

void hx_ble_make_tracker_uuid() {
  std::call_once(tracker_uuid_once,
                 [] { TRACKER_UUID = MakeUuid("c0afd240-86dd-11e4-9809-0002a5d5c51b"); });
}

void hx_ble_make_cccd_uuid() {
  std::call_once(cccd_uuid_once,
                 [] { CCCD_UUID = MakeUuid("00002902-0000-1000-8000-00805f9b34fb"); });
}
