/*
 * Checks the conversion between a six-byte Bluetooth address and its text: a round trip, a table
 * of good and bad texts, and a short text in a tight heap block. The error is reset before each
 * parse, so the code read afterwards belongs to that parse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "hx_ble_uuid.h"
#include "hx_error.h"

namespace {

TEST(AddressText, prints_upper_case_pairs_and_parses_back_the_same_bytes) {
  const _HXBleAddress address = {{0x00, 0x1A, 0x7D, 0xDA, 0x71, 0xFE}};
  // Six pairs, five separators and the final zero: 12 + 5 + 1 = 18.
  char text[18];
  hx_ble_address_to_str(&address, text);
  EXPECT_STREQ(text, "00:1A:7D:DA:71:FE");
  _HXBleAddress parsed;
  hx_reset_error();
  hx_ble_address_from_str(&parsed, text);
  EXPECT_EQ(hx_get_error(), 0);
  EXPECT_EQ(std::memcmp(parsed.bytes, address.bytes, 6), 0);
  EXPECT_FALSE(hx_ble_address_is_null(&parsed));
}

struct AddressCase {
  const char* text;
  int error;
  _HXBleAddress expected;
};

class AddressFromText : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressFromText, reads_six_bounded_pairs) {
  const AddressCase& c = GetParam();
  // The 0xEE filling shows which bytes the parser left alone: "01:02" gives 1, 2, a 0 for the
  // missing pair, and three bytes still 0xEE.
  _HXBleAddress address = {{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}};
  hx_reset_error();
  hx_ble_address_from_str(&address, c.text);
  EXPECT_EQ(hx_get_error(), c.error) << c.text;
  EXPECT_EQ(std::memcmp(address.bytes, c.expected.bytes, 6), 0) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressFromText,
    testing::Values(AddressCase{"aa-bb-cc-dd-ee-ff", 0, {{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}}},
                    AddressCase{"01x02y03z04w05v06", 0, {{1, 2, 3, 4, 5, 6}}},
                    // A short text stops at the pair that does not fit; that byte becomes 0.
                    AddressCase{"01:02:03:04:05:6", 5, {{1, 2, 3, 4, 5, 0}}},
                    AddressCase{"01:02", 5, {{1, 2, 0, 0xEE, 0xEE, 0xEE}}},
                    AddressCase{"", 5, {{0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}}},
                    // A pair is never read across its boundary ("1:" is not the byte 0x01).
                    AddressCase{"01:1:03:04:05:06", 5, {{1, 0, 0xEE, 0xEE, 0xEE, 0xEE}}},
                    AddressCase{"01:02:zz:04:05:06", 5, {{1, 2, 0, 0xEE, 0xEE, 0xEE}}}));

TEST(AddressText, reads_no_byte_past_the_end_of_a_short_text) {
  // Exactly five characters and the final zero, so a memory checker such as AddressSanitizer can
  // catch a read beyond them.
  char* block = static_cast<char*>(std::malloc(6));
  std::memcpy(block, "01:02", 6);
  _HXBleAddress address;
  hx_reset_error();
  hx_ble_address_from_str(&address, block);
  EXPECT_EQ(hx_get_error(), 5);
  std::free(block);
}

}  // namespace
