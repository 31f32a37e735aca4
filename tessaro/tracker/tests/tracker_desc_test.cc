/*
 * Checks the constant table TRACKER_DESC against expectations written out by hand. UUIDs are
 * compared as text so that a mismatch prints readably, while codecs, events and flags are compared
 * as stored. One test walks the used rows listed in kProfile, another the rows behind them, and
 * the last ties the named service and row constants to the same positions. Reordering the table
 * therefore means changing kProfile, the used counts and the constants together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hx_ble_uuid.h"
#include "hx_tracker_desc.h"
#include "hx_tracker_event.h"

namespace {

// The text takes 32 hex digits and 4 dashes, 36 characters plus the terminator, so 40 bytes
// suffice. Digits are upper case, and expected strings must be too.
std::string UuidText(const _HXBleUUID& u) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", u.data1,
                u.data2, u.data3, u.data4[0], u.data4[1], u.data4[2], u.data4[3], u.data4[4],
                u.data4[5], u.data4[6], u.data4[7]);
  return text;
}

bool AllZero(const void* bytes, size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

struct Row {
  int service;
  int row;
  const char* uuid;
  HXTrackerMarshalFunc encoder;
  HXTrackerUnmarshalFunc decoder;
  int32_t event;
  int32_t flags;
};

// A row has either a decoder and an event or, like the control row, an encoder and event -1.
// Events are plain numbers, so together with the named-position test they pin the constants:
// firmware must be 4.
const Row kProfile[] = {
    {0, 0, "00002A29-0000-1000-8000-00805F9B34FB", nullptr, hx_tracker_unmarshal_manufacturer, 3,
     1},
    {0, 1, "00002A26-0000-1000-8000-00805F9B34FB", nullptr, hx_tracker_unmarshal_firmware, 4, 1},
    {1, 0, "00002A19-0000-1000-8000-00805F9B34FB", nullptr, hx_tracker_unmarshal_battery_level, 6,
     5},
    {2, 0, "C0AF0007-86DD-11E4-9809-0002A5D5C51B", nullptr, hx_tracker_unmarshal_address, 5, 1},
    {2, 1, "C0AF0003-86DD-11E4-9809-0002A5D5C51B", nullptr, hx_tracker_unmarshal_orientation, 7, 5},
    {2, 2, "C0AF0008-86DD-11E4-9809-0002A5D5C51B", nullptr, hx_tracker_unmarshal_calibrated, 8, 4},
    {2, 3, "C0AF0002-86DD-11E4-9809-0002A5D5C51B", hx_tracker_marshal_control, nullptr, -1, 0},
};

TEST(TrackerProfile, ServicesStandInTableOrder) {
  EXPECT_EQ(UuidText(TRACKER_DESC[0].uuid), "0000180A-0000-1000-8000-00805F9B34FB");
  EXPECT_EQ(UuidText(TRACKER_DESC[1].uuid), "0000180F-0000-1000-8000-00805F9B34FB");
  EXPECT_EQ(UuidText(TRACKER_DESC[2].uuid), "C0AFD240-86DD-11E4-9809-0002A5D5C51B");
}

TEST(TrackerProfile, EveryRowHasItsUuidCodecsEventAndFlags) {
  for (const Row& r : kProfile) {
    // The expectations below are shared by seven rows; the trace names the row that failed.
    SCOPED_TRACE(r.uuid);
    const _HXTrackerChrDesc& d = TRACKER_DESC[r.service].characteristics[r.row];
    EXPECT_EQ(UuidText(d.uuid), r.uuid);
    EXPECT_EQ(d.encoder, r.encoder);
    EXPECT_EQ(d.decoder, r.decoder);
    EXPECT_EQ(d.event, r.event);
    EXPECT_EQ(d.flags, r.flags);
    EXPECT_TRUE(AllZero(d.reserved, sizeof d.reserved));
  }
}

TEST(TrackerProfile, RowsAfterTheLastOfAServiceAreAllZero) {
  // Used rows per service, matching kProfile: 2 + 1 + 4 = 7. A row added to the table needs its
  // count raised here.
  const int used[HX_TRACKER_SERVICE_COUNT] = {2, 1, 4};
  for (int s = 0; s < HX_TRACKER_SERVICE_COUNT; ++s) {
    for (int r = used[s]; r < HX_TRACKER_CHARACTERISTIC_COUNT; ++r) {
      const _HXTrackerChrDesc& d = TRACKER_DESC[s].characteristics[r];
      EXPECT_TRUE(hx_ble_uuid_is_null(&d.uuid)) << s << "/" << r;
      EXPECT_EQ(d.encoder, nullptr);
      EXPECT_EQ(d.decoder, nullptr);
      EXPECT_EQ(d.flags, 0);
    }
  }
}

TEST(TrackerProfile, NamedPositionsMatchTheTable) {
  EXPECT_EQ(TRACKER_DESC[HX_TRACKER_SERVICE_DEVICE_INFORMATION]
                .characteristics[HX_TRACKER_ROW_FIRMWARE]
                .event,
            HX_TRACKER_EVENT_FIRMWARE);
  EXPECT_EQ(
      TRACKER_DESC[HX_TRACKER_SERVICE_BATTERY].characteristics[HX_TRACKER_ROW_BATTERY_LEVEL].event,
      HX_TRACKER_EVENT_BATTERY_LEVEL);
  const _HXTrackerSrvDesc& tracker = TRACKER_DESC[HX_TRACKER_SERVICE_TRACKER];
  EXPECT_EQ(tracker.characteristics[HX_TRACKER_ROW_ADDRESS].event, HX_TRACKER_EVENT_ADDRESS);
  EXPECT_EQ(tracker.characteristics[HX_TRACKER_ROW_ORIENTATION].event,
            HX_TRACKER_EVENT_ORIENTATION);
  EXPECT_EQ(tracker.characteristics[HX_TRACKER_ROW_CALIBRATION].event, HX_TRACKER_EVENT_CALIBRATED);
  EXPECT_EQ(tracker.characteristics[HX_TRACKER_ROW_CONTROL].encoder, hx_tracker_marshal_control);
}

}  // namespace
