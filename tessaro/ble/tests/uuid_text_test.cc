/*
 * Checks the conversions between UUID text, UUID records and 16- or 32-bit short values, and pins
 * the byte layout of the device and event records. The conversions report through a shared error
 * code rather than a return value, so the tests clear or deliberately set that code, convert, and
 * read it straight afterwards. A value table drives the text parser, while separate tests cover
 * what a failed parse leaves behind and how far it reads.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hx_ble_uuid.h"
#include "hx_error.h"

namespace {

std::string ToText(const _HXBleUUID& uuid) {
  // 32 hex digits, 4 hyphens and the terminator make 37.
  char text[37];
  hx_ble_uuid_to_str(&uuid, text);
  return text;
}

struct UuidTextCase {
  const char* text;
  const char* printed;  // null: the text must be refused with error 5
};

// Instantiated below under the prefix Table, so its cases run as the suite Table/UuidFromText. The
// plain tests named UuidFromText form a separate suite and do not use this class.
class UuidFromText : public testing::TestWithParam<UuidTextCase> {};

TEST_P(UuidFromText, parses_valid_forms_and_refuses_the_rest_with_error_5) {
  const UuidTextCase& c = GetParam();
  hx_reset_error();
  // Left uninitialised, so an accepted text has to fill the whole record for the printed form to
  // match.
  _HXBleUUID uuid;
  hx_ble_uuid_from_str(&uuid, c.text);
  if (c.printed != nullptr) {
    EXPECT_EQ(hx_get_error(), 0) << c.text;
    EXPECT_EQ(ToText(uuid), c.printed);
  } else {
    EXPECT_EQ(hx_get_error(), 5) << c.text;
  }
}

// Up to eight digits fill the first field from the right and the base UUID supplies the rest, so
// "f" becomes 0000000F-0000-1000-8000-00805F9B34FB. Text after a complete UUID is ignored. The
// refused rows cover empty text, a hyphen with nothing behind it, a wrong separator, a last group
// one or two digits short, a hyphen inside a group, and characters that are not hex digits.
INSTANTIATE_TEST_SUITE_P(
    Table, UuidFromText,
    testing::Values(UuidTextCase{"2902", "00002902-0000-1000-8000-00805F9B34FB"},
                    UuidTextCase{"C0AF0003", "C0AF0003-0000-1000-8000-00805F9B34FB"},
                    UuidTextCase{"f", "0000000F-0000-1000-8000-00805F9B34FB"},
                    UuidTextCase{"c0afd240-86dd-11e4-9809-0002a5d5c51b",
                                 "C0AFD240-86DD-11E4-9809-0002A5D5C51B"},
                    UuidTextCase{"C0AFD240-86DD-11E4-9809-0002A5D5C51Btrailing",
                                 "C0AFD240-86DD-11E4-9809-0002A5D5C51B"},
                    UuidTextCase{"", nullptr}, UuidTextCase{"C0AF0003-", nullptr},
                    UuidTextCase{"C0AFD240x86DD-11E4-9809-0002A5D5C51B", nullptr},
                    UuidTextCase{"C0AFD240-86DD-11E4-9809-0002A5D5C5", nullptr},
                    UuidTextCase{"C0AFD240-86DD-11E4-9809-0002A5D5C51", nullptr},
                    UuidTextCase{"C0AFD240-86-D-11E4-9809-0002A5D5C51B", nullptr},
                    UuidTextCase{"C0AFD240-86DD-11E4-98-9-0002A5D5C51B", nullptr},
                    UuidTextCase{"C0AFD240-86DD-11E4-9809-0002A5D5C5GB", nullptr},
                    UuidTextCase{"xyz", nullptr}, UuidTextCase{"29 2", nullptr}));

TEST(UuidFromText, failing_group_keeps_the_fields_already_read) {
  _HXBleUUID uuid;
  hx_reset_error();
  hx_ble_uuid_from_str(&uuid, "12345678-9ABC-DEF0-");
  EXPECT_EQ(hx_get_error(), 5);
  EXPECT_EQ(uuid.data1, 0x12345678u);
  EXPECT_EQ(uuid.data2, 0x9ABC);
  EXPECT_EQ(uuid.data3, 0xDEF0);
  // The fourth group is missing, so this byte still holds the base UUID's value: the parser fills
  // in the base first and then overwrites it group by group.
  EXPECT_EQ(uuid.data4[0], baseUuid.data4[0]);
}

TEST(UuidFromText, reads_no_byte_past_the_end_of_a_short_text) {
  // A heap block exactly as long as the text: reading a group at its fixed position past the
  // terminator would be reported by AddressSanitizer.
  char* block = static_cast<char*>(std::malloc(10));
  // Nine characters plus the terminator fill the ten bytes exactly.
  std::memcpy(block, "C0AF0003-", 10);
  hx_reset_error();
  _HXBleUUID uuid;
  hx_ble_uuid_from_str(&uuid, block);
  EXPECT_EQ(hx_get_error(), 5);
  std::free(block);
}

TEST(UuidShortValues, from_and_to_short_values_follow_the_base_uuid) {
  _HXBleUUID uuid;
  hx_ble_uuid_from_i16(&uuid, 0x2902);
  EXPECT_EQ(ToText(uuid), "00002902-0000-1000-8000-00805F9B34FB");
  hx_ble_uuid_from_i32(&uuid, 0xC0AF0003);
  EXPECT_EQ(ToText(uuid), "C0AF0003-0000-1000-8000-00805F9B34FB");

  struct Case {
    const char* text;
    int i16_error;
    uint16_t i16;
    int i32_error;
    uint32_t i32;
  };
  // 0x10000 fits 32 bits but not 16, so only the 16-bit conversion fails. The last two rows differ
  // from the base UUID outside the first field, the final one just in its last byte (FC for FB),
  // and so have no short form at all.
  const Case cases[] = {
      {"0000180F-0000-1000-8000-00805F9B34FB", 0, 0x180F, 0, 0x180F},
      {"2902", 0, 0x2902, 0, 0x2902},
      {"0000FFFF-0000-1000-8000-00805F9B34FB", 0, 0xFFFF, 0, 0xFFFF},
      {"00010000-0000-1000-8000-00805F9B34FB", 5, 0, 0, 0x10000},
      {"C0AF0003-86DD-11E4-9809-0002A5D5C51B", 5, 0, 5, 0},
      {"0000180F-0000-1000-8000-00805F9B34FC", 5, 0, 5, 0},
  };
  for (const Case& c : cases) {
    hx_reset_error();
    hx_ble_uuid_from_str(&uuid, c.text);
    ASSERT_EQ(hx_get_error(), 0) << c.text;
    // The filler value shows that a failed conversion leaves its output untouched.
    uint16_t v16 = 0xAAAA;
    hx_ble_uuid_to_i16(&uuid, &v16);
    EXPECT_EQ(hx_get_error(), c.i16_error) << c.text;
    EXPECT_EQ(v16, c.i16_error == 0 ? c.i16 : 0xAAAA) << c.text;
    uint32_t v32 = 0xBBBBBBBB;
    // The error is not cleared in between: in the 0x10000 row the 16-bit conversion leaves 5, and
    // this one must bring it back to 0.
    hx_ble_uuid_to_i32(&uuid, &v32);
    EXPECT_EQ(hx_get_error(), c.i32_error) << c.text;
    EXPECT_EQ(v32, c.i32_error == 0 ? c.i32 : 0xBBBBBBBBu) << c.text;
  }
}

TEST(UuidRecord, null_test_and_layout) {
  _HXBleUUID uuid;
  std::memset(&uuid, 0, sizeof uuid);
  EXPECT_TRUE(hx_ble_uuid_is_null(&uuid));
  // Only the last byte is set, so a null test that stopped early would miss it.
  uuid.data4[7] = 1;
  EXPECT_FALSE(hx_ble_uuid_is_null(&uuid));
  EXPECT_EQ(sizeof(_HXBleUUID), 16u);
  EXPECT_EQ(sizeof(_HXBleDeviceInfo), 88u);
  EXPECT_EQ(offsetof(_HXBleDeviceInfo, rssi), 64u);
  EXPECT_EQ(offsetof(_HXBleDeviceInfo, address), 66u);
  // The 16-byte identifier at 72 ends at 88, the full size, which leaves no padding at the end.
  EXPECT_EQ(offsetof(_HXBleDeviceInfo, identifier), 72u);
}

// Pointers and lengths take eight bytes here, as on a 64-bit platform: data at 8, length at 16,
// error at 24.
TEST(EventRecord, payloads_sit_at_their_offsets) {
  EXPECT_EQ(offsetof(HXBleScanResultEvent, info), 4u);
  EXPECT_EQ(offsetof(HXBleScanFailedEvent, error), 4u);
  EXPECT_EQ(offsetof(HXBleStateChangedEvent, state), 4u);
  EXPECT_EQ(offsetof(HXBleStateChangedEvent, error), 8u);
  EXPECT_EQ(offsetof(HXBleDiscoveredEvent, uuids), 8u);
  EXPECT_EQ(offsetof(HXBleDiscoveredEvent, error), 16u);
  EXPECT_EQ(offsetof(HXBleValueEvent, data), 8u);
  EXPECT_EQ(offsetof(HXBleValueEvent, length), 16u);
  EXPECT_EQ(offsetof(HXBleValueEvent, error), 24u);
}

// The stale code is raised anew before each conversion, so none can pass because an earlier one
// cleared it. The UUID parsed first is the input of the next two, and 0x2902 fits both widths.
TEST(ConversionErrors, a_stale_code_is_never_read_as_a_successful_conversions_own) {
  constexpr int kStale = 3;
  _HXBleUUID uuid;
  uint16_t v16 = 0;
  uint32_t v32 = 0;
  _HXBleAddress address;
  hx_raise_error(kStale);
  hx_ble_uuid_from_str(&uuid, "2902");
  EXPECT_EQ(hx_get_error(), 0) << "uuid from text";
  hx_raise_error(kStale);
  hx_ble_uuid_to_i16(&uuid, &v16);
  EXPECT_EQ(hx_get_error(), 0) << "uuid to i16";
  hx_raise_error(kStale);
  hx_ble_uuid_to_i32(&uuid, &v32);
  EXPECT_EQ(hx_get_error(), 0) << "uuid to i32";
  hx_raise_error(kStale);
  hx_ble_address_from_str(&address, "00:1A:7D:DA:71:FE");
  EXPECT_EQ(hx_get_error(), 0) << "address from text";
}

}  // namespace
