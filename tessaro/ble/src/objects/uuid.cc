// UUID records: short-form conversions and the text form.
#include <cstdio>
#include <cstring>

#include "hx_ble_uuid.h"
#include "hx_error.h"
#include "objects/hex_text.h"

extern "C" const _HXBleUUID baseUuid = {
    0x00000000, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};

namespace {

constexpr size_t kFullTextLength = 36;
constexpr size_t kShortTextMaxLength = 8;

bool TailIsBase(const _HXBleUUID* uuid) {
  return uuid->data2 == baseUuid.data2 && uuid->data3 == baseUuid.data3 &&
         std::memcmp(uuid->data4, baseUuid.data4, sizeof(baseUuid.data4)) == 0;
}

// One field of the full text form: where it starts, how many digits it has, where it goes.
struct FullFormGroup {
  size_t position;
  size_t width;
  bool dash_before;
};

// data2, data3, then data4[0] to data4[7]. data1 is read separately because the short form
// shares it.
constexpr FullFormGroup kTailGroups[] = {
    {9, 4, true},   {14, 4, true},  {19, 2, true},  {21, 2, false}, {24, 2, true},
    {26, 2, false}, {28, 2, false}, {30, 2, false}, {32, 2, false}, {34, 2, false},
};

void StoreTailGroup(_HXBleUUID* uuid, size_t index, uint32_t value) {
  if (index == 0) {
    uuid->data2 = static_cast<uint16_t>(value);
  } else if (index == 1) {
    uuid->data3 = static_cast<uint16_t>(value);
  } else {
    uuid->data4[index - 2] = static_cast<uint8_t>(value);
  }
}

}  // namespace

extern "C" {

void hx_ble_uuid_from_i16(_HXBleUUID* uuid, uint16_t value) {
  *uuid = baseUuid;
  uuid->data1 = value;
}

void hx_ble_uuid_from_i32(_HXBleUUID* uuid, uint32_t value) {
  *uuid = baseUuid;
  uuid->data1 = value;
}

void hx_ble_uuid_to_i16(const _HXBleUUID* uuid, uint16_t* value) {
  hx_reset_error();
  if (uuid->data1 >= 0x10000 || !TailIsBase(uuid)) {
    hx_raise_error(HX_ERROR_INVALID_CONTENT);
    return;
  }
  *value = static_cast<uint16_t>(uuid->data1);
}

void hx_ble_uuid_to_i32(const _HXBleUUID* uuid, uint32_t* value) {
  hx_reset_error();
  if (!TailIsBase(uuid)) {
    hx_raise_error(HX_ERROR_INVALID_CONTENT);
    return;
  }
  *value = uuid->data1;
}

void hx_ble_uuid_from_str(_HXBleUUID* uuid, const char* text) {
  // A code left by an earlier call must not be read as this one's.
  hx_reset_error();
  *uuid = baseUuid;
  // Bounded so that an unterminated or short buffer is never read past what the form needs.
  const size_t length = strnlen(text, kFullTextLength);
  const size_t data1_width = length < kShortTextMaxLength ? length : kShortTextMaxLength;
  uint32_t value = 0;
  if (data1_width == 0 || !tessaro::ble::ParseHexGroup(text, data1_width, &value)) {
    hx_raise_error(HX_ERROR_INVALID_CONTENT);
    return;
  }
  uuid->data1 = value;
  if (length <= kShortTextMaxLength) return;

  for (size_t i = 0; i < sizeof(kTailGroups) / sizeof(kTailGroups[0]); ++i) {
    const FullFormGroup& group = kTailGroups[i];
    const bool fits = group.position + group.width <= length;
    const bool dash_ok = !group.dash_before || text[group.position - 1] == '-';
    if (!fits || !dash_ok ||
        !tessaro::ble::ParseHexGroup(text + group.position, group.width, &value)) {
      hx_raise_error(HX_ERROR_INVALID_CONTENT);
      return;
    }
    StoreTailGroup(uuid, i, value);
  }
}

void hx_ble_uuid_to_str(const _HXBleUUID* uuid, char* text) {
  std::snprintf(text, kFullTextLength + 1, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                static_cast<unsigned>(uuid->data1), static_cast<unsigned>(uuid->data2),
                static_cast<unsigned>(uuid->data3), uuid->data4[0], uuid->data4[1], uuid->data4[2],
                uuid->data4[3], uuid->data4[4], uuid->data4[5], uuid->data4[6], uuid->data4[7]);
}

}  // extern "C"
