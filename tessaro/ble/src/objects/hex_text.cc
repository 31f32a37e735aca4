/*
 * Converts a fixed-width run of hexadecimal digits to a number and leaves the output untouched if
 * a character is not a digit.
 */
#include "objects/hex_text.h"

namespace tessaro::ble {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseHexGroup(const char* text, size_t width, uint32_t* value) {
  uint32_t result = 0;
  for (size_t i = 0; i < width; ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) return false;
    // Each digit shifts in four bits: "2A" gives 0x2, then 0x2A.
    result = (result << 4) | static_cast<uint32_t>(digit);
  }
  *value = result;
  return true;
}

}  // namespace tessaro::ble
