/*
 * Converts UUIDs between text and sixteen bytes kept in text order. Short forms fill the first
 * four bytes and take the other twelve from kBaseTail, and printing compares those twelve to
 * decide whether a short form is enough. Parsing builds its result aside and assigns it only on
 * success, so a failed parse leaves the caller's value untouched.
 */
#include "central/uuid.h"

#include <cstdio>

namespace tessaro::ble::central {
namespace {

constexpr std::array<uint8_t, 12> kBaseTail = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                               0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Uuid Uuid::FromShort(uint32_t value) {
  Uuid uuid;
  // Most significant byte first: 0x2902 is stored as 00 00 29 02.
  for (int i = 0; i < 4; ++i) uuid.bytes_[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  for (size_t i = 0; i < kBaseTail.size(); ++i) uuid.bytes_[4 + i] = kBaseTail[i];
  return uuid;
}

bool Uuid::FromString(const std::string& text, Uuid* uuid) {
  if (text.size() == 4 || text.size() == 8) {
    uint32_t value = 0;
    for (char c : text) {
      const int digit = HexValue(c);
      if (digit < 0) return false;
      value = (value << 4) | static_cast<uint32_t>(digit);
    }
    *uuid = FromShort(value);
    return true;
  }
  if (text.size() != 36) return false;
  Uuid result;
  size_t byte = 0;
  for (size_t i = 0; i < text.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return false;
      ++i;
      continue;
    }
    const int high = HexValue(text[i]);
    // Reading i + 1 stays in range: each group has an even number of digits, so a pair never
    // straddles a dash or the end of the text.
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    result.bytes_[byte++] = static_cast<uint8_t>(high << 4 | low);
    i += 2;
  }
  *uuid = result;
  return true;
}

std::string Uuid::String() const {
  bool on_base = true;
  for (size_t i = 0; i < kBaseTail.size(); ++i) on_base = on_base && bytes_[4 + i] == kBaseTail[i];
  if (!on_base) return FullString();
  char text[9];
  // A value below 0x10000 prints four digits, so "00002902" parses to the same UUID as "2902" and
  // prints as "2902".
  if (bytes_[0] == 0 && bytes_[1] == 0) {
    std::snprintf(text, sizeof text, "%02X%02X", bytes_[2], bytes_[3]);
  } else {
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", bytes_[0], bytes_[1], bytes_[2],
                  bytes_[3]);
  }
  return text;
}

std::string Uuid::FullString() const {
  char text[37];
  const auto& b = bytes_;
  std::snprintf(text, sizeof text,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}

}  // namespace tessaro::ble::central
