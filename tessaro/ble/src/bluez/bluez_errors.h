// How D-Bus errors from BlueZ become the central layer's errors.
#ifndef TESSARO_BLE_BLUEZ_BLUEZ_ERRORS_H
#define TESSARO_BLE_BLUEZ_BLUEZ_ERRORS_H

#include <sdbus-c++/Error.h>

#include "central/error.h"

namespace tessaro::ble::bluez {

// An error answer to a request on an attribute or to discovery. The message keeps the D-Bus
// error's name and text.
central::Error RequestError(const sdbus::Error& error);
// An error answer to Device1.Connect.
central::Error ConnectError(const sdbus::Error& error);
// BlueZ answers a connect to a device that is already connected with this error; for the
// radio it is a success.
bool IsAlreadyConnected(const sdbus::Error& error);
bool IsAccessDenied(const sdbus::Error& error);

}  // namespace tessaro::ble::bluez

#endif
