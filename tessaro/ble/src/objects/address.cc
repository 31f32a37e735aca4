// Device addresses and their "XX:XX:XX:XX:XX:XX" text form.
#include <cstdio>
#include <cstring>

#include "hx_ble_uuid.h"
#include "hx_error.h"
#include "objects/hex_text.h"

namespace {

constexpr size_t kAddressTextLength = 17;
constexpr size_t kGroupStride = 3;

}  // namespace

extern "C" {

void hx_ble_address_from_str(_HXBleAddress* address, const char* text) {
  // A code left by an earlier call must not be read as this one's.
  hx_reset_error();
  const size_t length = strnlen(text, kAddressTextLength);
  for (size_t i = 0; i < sizeof(address->bytes); ++i) {
    const size_t position = i * kGroupStride;
    uint32_t value = 0;
    if (position + 2 > length || !tessaro::ble::ParseHexGroup(text + position, 2, &value)) {
      address->bytes[i] = 0;
      hx_raise_error(HX_ERROR_INVALID_CONTENT);
      return;
    }
    address->bytes[i] = static_cast<uint8_t>(value);
  }
}

void hx_ble_address_to_str(const _HXBleAddress* address, char* text) {
  const uint8_t* b = address->bytes;
  std::snprintf(text, kAddressTextLength + 1, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2],
                b[3], b[4], b[5]);
}

}  // extern "C"
