// 128-bit UUID value of the central layer, stored in the byte order of its text form.
#ifndef TESSARO_BLE_CENTRAL_UUID_H
#define TESSARO_BLE_CENTRAL_UUID_H

#include <array>
#include <cstdint>
#include <string>

namespace tessaro::ble::central {

class Uuid {
 public:
  Uuid() = default;
  // A 16- or 32-bit value on the Bluetooth base UUID.
  static Uuid FromShort(uint32_t value);
  // Accepts 4 or 8 hexadecimal digits (on the base UUID) or the 8-4-4-4-12 form, in either
  // case. False for anything else.
  static bool FromString(const std::string& text, Uuid* uuid);

  // Upper case; a UUID on the base UUID prints in its short form ("2902", "C0AF0003"), any
  // other in the full form.
  std::string String() const;
  // Always the full 8-4-4-4-12 form, upper case.
  std::string FullString() const;

  bool operator==(const Uuid& other) const { return bytes_ == other.bytes_; }
  bool operator!=(const Uuid& other) const { return bytes_ != other.bytes_; }
  bool operator<(const Uuid& other) const { return bytes_ < other.bytes_; }

 private:
  std::array<uint8_t, 16> bytes_{};
};

}  // namespace tessaro::ble::central

#endif
