// Errors and byte values that the central layer hands to its delegates.
#ifndef TESSARO_BLE_CENTRAL_ERROR_H
#define TESSARO_BLE_CENTRAL_ERROR_H

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::ble::central {

using Data = std::vector<uint8_t>;

enum ErrorCode {
  kErrorNotConnected = 1,
  kErrorRefused = 2,        // the peripheral answered the request with an error
  kErrorNotPermitted = 3,   // the attribute does not allow the operation
  kErrorInvalidHandle = 4,  // the object belongs to an earlier connection
  kErrorConnectionLost = 5,
  kErrorConnectionFailed = 6,
  kErrorUnknownPeripheral = 7,
};

// Delegate callbacks receive a pointer to one of these, or null for success.
struct Error {
  int code;
  std::string message;
};

}  // namespace tessaro::ble::central

#endif
