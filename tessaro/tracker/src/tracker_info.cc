/*
 * Maps Bluetooth error numbers to tracker errors and decides whether two tracker infos name the
 * same device, a test the identity registry is built on.
 */
#include "hx_memory.h"
#include "hx_tracker_event.h"

int32_t hx_tracker_error_from_ble(int32_t ble_error) {
  static const int32_t kFromBle[] = {
      HX_TRACKER_ERROR_NONE,        HX_TRACKER_ERROR_UNSUPPORTED, HX_TRACKER_ERROR_UNAUTHORIZED,
      HX_TRACKER_ERROR_POWERED_OFF, HX_TRACKER_ERROR_CONNECTION,  HX_TRACKER_ERROR_OPERATION,
      HX_TRACKER_ERROR_NOT_READY,
  };
  // The table has seven entries, 0 to 6. A number such as -1 or 7 would index outside it and gives
  // HX_TRACKER_ERROR_NOT_READY instead.
  if (ble_error < 0 || ble_error > 6) return HX_TRACKER_ERROR_NOT_READY;
  return kFromBle[ble_error];
}

bool hx_tracker_info_equal(const HXTrackerInfo* a, const HXTrackerInfo* b) {
  if (a->has_address) {
    return hx_memcmp(&a->id.address, &b->id.address, sizeof a->id.address) == 0;
  }
  // Field by field, so that padding inside the identifier record never takes part.
  _HXBleUUID left;
  _HXBleUUID right;
  hx_memcpy(&left, &a->id.identifier, sizeof left);
  hx_memcpy(&right, &b->id.identifier, sizeof right);
  return left.data1 == right.data1 && left.data2 == right.data2 && left.data3 == right.data3 &&
         hx_memcmp(left.data4, right.data4, sizeof left.data4) == 0;
}
