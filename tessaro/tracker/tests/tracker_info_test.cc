/*
 * Pins the byte layout of the tracker records, the mapping from BLE errors to tracker errors, and
 * the rule by which two infos count as the same tracker. The equality tests start from the record
 * that IdentifiedInfo builds and alter one part at a time.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "hx_tracker_event.h"

namespace {

TEST(TrackerRecords, HaveTheLayoutCallersRelyOn) {
  EXPECT_EQ(sizeof(HXTrackerInfo), 81u);
  // The flag takes byte 64 and the 16-byte id follows at once: 65 + 16 = 81, so there is no
  // padding.
  EXPECT_EQ(offsetof(HXTrackerInfo, has_address), 64u);
  EXPECT_EQ(offsetof(HXTrackerInfo, id), 65u);
  EXPECT_EQ(sizeof(HXTrackerValue), 16u);
  EXPECT_EQ(offsetof(_HXTrackerEvent, found.info), 4u);
  EXPECT_EQ(offsetof(_HXTrackerEvent, scan_failed.error), 4u);
  EXPECT_EQ(offsetof(_HXTrackerEvent, state_changed.state), 4u);
  EXPECT_EQ(offsetof(_HXTrackerEvent, state_changed.error), 8u);
  EXPECT_EQ(offsetof(_HXTrackerEvent, value.value), 8u);
}

TEST(TrackerErrorFromBle, ExchangesUnsupportedAndUnauthorisedAndClampsTheRest) {
  const struct {
    int32_t ble;
    int32_t tracker;
  } cases[] = {{-1, 6}, {0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 6}, {1000, 6}};
  for (const auto& c : cases) EXPECT_EQ(hx_tracker_error_from_ble(c.ble), c.tracker) << c.ble;
}

HXTrackerInfo IdentifiedInfo() {
  HXTrackerInfo info;
  // Zeroing also clears has_address, which selects the 16-byte comparison.
  std::memset(&info, 0, sizeof info);
  std::strcpy(info.name, "Tracker");
  const _HXBleUUID id = {0xC0AFD240, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  std::memcpy(&info.id.identifier, &id, sizeof id);
  return info;
}

TEST(TrackerInfoEqual, ComparesIdentifiersFieldByField) {
  const HXTrackerInfo a = IdentifiedInfo();
  EXPECT_TRUE(hx_tracker_info_equal(&a, &a));
  HXTrackerInfo renamed = a;
  std::strcpy(renamed.name, "Other name");
  EXPECT_TRUE(hx_tracker_info_equal(&a, &renamed)) << "the name does not identify a tracker";
  for (size_t byte = 0; byte < 16; ++byte) {
    HXTrackerInfo b = a;
    reinterpret_cast<uint8_t*>(&b.id)[byte] ^= 0x40;
    EXPECT_FALSE(hx_tracker_info_equal(&a, &b)) << "identifier byte " << byte;
  }
}

TEST(TrackerInfoEqual, WithAnAddressComparesOnlyItsSixBytesAndTheFirstFlagDecides) {
  HXTrackerInfo a = IdentifiedInfo();
  a.has_address = 1;
  const uint8_t address[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  std::memcpy(&a.id.address, address, 6);
  HXTrackerInfo b = a;
  b.has_address = 0;
  // Byte 10 lies past the six address bytes, so only the full comparison notices it; byte 5,
  // changed below, is the last address byte.
  reinterpret_cast<uint8_t*>(&b.id)[10] ^= 1;
  EXPECT_TRUE(hx_tracker_info_equal(&a, &b));
  EXPECT_FALSE(hx_tracker_info_equal(&b, &a)) << "b's clear flag compares all 16 bytes";
  reinterpret_cast<uint8_t*>(&b.id)[5] ^= 1;
  EXPECT_FALSE(hx_tracker_info_equal(&a, &b));
}

}  // namespace
