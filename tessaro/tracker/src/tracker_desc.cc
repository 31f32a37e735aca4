/*
 * Holds the constant table that drives the tracker: the services, and for each characteristic its
 * UUID, encoder, decoder, event and read and subscribe flags. The record code walks it to build a
 * tracker's services, the worker takes UUIDs and the encoder from it, and value delivery uses the
 * decoder and event. The simulated tracker builds its profile from the same UUIDs.
 */
#include "hx_tracker_desc.h"
#include "hx_tracker_event.h"

namespace {

// Every 16-bit UUID of the profile sits on the Bluetooth base UUID.
constexpr _HXBleUUID ShortUuid(uint32_t value) {
  // 0x180A gives 0000180A-0000-1000-8000-00805F9B34FB.
  return {value, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};
}

// The tracker's own UUIDs, C0AFxxxx-86DD-11E4-9809-0002A5D5C51B.
constexpr _HXBleUUID TrackerUuid(uint32_t data1) {
  return {data1, 0x86DD, 0x11E4, {0x98, 0x09, 0x00, 0x02, 0xA5, 0xD5, 0xC5, 0x1B}};
}

}  // namespace

// Positions matter, because the records and the simulated tracker pick services and rows by index.
// Rows left out of an initializer are zero, and that null UUID ends the list when the records are
// built.
const _HXTrackerSrvDesc TRACKER_DESC[HX_TRACKER_SERVICE_COUNT] = {
    {ShortUuid(0x180A),
     {
         {ShortUuid(0x2A29),
          nullptr,
          hx_tracker_unmarshal_manufacturer,
          HX_TRACKER_EVENT_MANUFACTURER,
          HX_TRACKER_FLAG_READ,
          {}},
         {ShortUuid(0x2A26),
          nullptr,
          hx_tracker_unmarshal_firmware,
          HX_TRACKER_EVENT_FIRMWARE,
          HX_TRACKER_FLAG_READ,
          {}},
     }},
    {ShortUuid(0x180F),
     {
         {ShortUuid(0x2A19),
          nullptr,
          hx_tracker_unmarshal_battery_level,
          HX_TRACKER_EVENT_BATTERY_LEVEL,
          HX_TRACKER_FLAG_READ | HX_TRACKER_FLAG_SUBSCRIBE,
          {}},
     }},
    {TrackerUuid(0xC0AFD240),
     {
         {TrackerUuid(0xC0AF0007),
          nullptr,
          hx_tracker_unmarshal_address,
          HX_TRACKER_EVENT_ADDRESS,
          HX_TRACKER_FLAG_READ,
          {}},
         {TrackerUuid(0xC0AF0003),
          nullptr,
          hx_tracker_unmarshal_orientation,
          HX_TRACKER_EVENT_ORIENTATION,
          HX_TRACKER_FLAG_READ | HX_TRACKER_FLAG_SUBSCRIBE,
          {}},
         {TrackerUuid(0xC0AF0008),
          nullptr,
          hx_tracker_unmarshal_calibrated,
          HX_TRACKER_EVENT_CALIBRATED,
          HX_TRACKER_FLAG_SUBSCRIBE,
          {}},
         {TrackerUuid(0xC0AF0002), hx_tracker_marshal_control, nullptr, HX_TRACKER_NO_EVENT, 0, {}},
     }},
};
