#include "bluez/device_identifier.h"

#include <cctype>

namespace tessaro::ble::bluez {

std::optional<central::Uuid> IdentifierForAddress(const std::string& address) {
  constexpr size_t kLength = 17;
  if (address.size() != kLength) return std::nullopt;
  std::string hex;
  for (size_t i = 0; i < kLength; ++i) {
    const char c = address[i];
    if (i % 3 == 2) {
      if (c != ':') return std::nullopt;
    } else {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      hex += c;
    }
  }
  central::Uuid identifier;
  if (!central::Uuid::FromString("b10e2d00-0000-4000-8000-" + hex, &identifier)) {
    return std::nullopt;
  }
  return identifier;
}

}  // namespace tessaro::ble::bluez
