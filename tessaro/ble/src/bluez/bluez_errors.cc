#include "bluez/bluez_errors.h"

#include <string>

namespace tessaro::ble::bluez {
namespace {

std::string Describe(const sdbus::Error& error) {
  return error.getMessage().empty() ? error.getName() : error.getName() + ": " + error.getMessage();
}

}  // namespace

central::Error RequestError(const sdbus::Error& error) {
  const std::string& name = error.getName();
  int code = central::kErrorRefused;
  if (name == "org.bluez.Error.NotPermitted" || name == "org.bluez.Error.NotAuthorized" ||
      name == "org.bluez.Error.NotSupported") {
    code = central::kErrorNotPermitted;
  } else if (name == "org.bluez.Error.NotConnected") {
    code = central::kErrorNotConnected;
  } else if (name == "org.freedesktop.DBus.Error.UnknownObject" ||
             name == "org.freedesktop.DBus.Error.UnknownMethod" ||
             name == "org.freedesktop.DBus.Error.UnknownInterface") {
    // The object went away between the request and BlueZ's answer.
    code = central::kErrorInvalidHandle;
  }
  return {code, Describe(error)};
}

central::Error ConnectError(const sdbus::Error& error) {
  const bool unknown = error.getName() == "org.bluez.Error.DoesNotExist" ||
                       error.getName() == "org.freedesktop.DBus.Error.UnknownObject";
  return {unknown ? central::kErrorUnknownPeripheral : central::kErrorConnectionFailed,
          Describe(error)};
}

bool IsAlreadyConnected(const sdbus::Error& error) {
  return error.getName() == "org.bluez.Error.AlreadyConnected";
}

bool IsAccessDenied(const sdbus::Error& error) {
  return error.getName() == "org.freedesktop.DBus.Error.AccessDenied";
}

}  // namespace tessaro::ble::bluez
