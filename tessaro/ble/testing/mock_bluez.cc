/*
 * Plays org.bluez for a test by running python-dbusmock as a child process and steering it over
 * D-Bus. Start connects to the bus, launches the child and polls the bus daemon until org.bluez
 * has an owner. After that the requests go through Call, which turns a D-Bus error into a test
 * failure and an empty reply; Property and UpdateProperty build on it to read and change the
 * mock's properties. They share the connection Start makes, so Start comes first. Stop ends the
 * child process but keeps that connection.
 */
#include "mock_bluez.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace tessaro::ble::testing {
namespace {

// In microseconds, the unit callMethod takes: 5'000'000 is five seconds.
constexpr uint64_t kCallTimeoutUs = 5'000'000;
constexpr auto kStartTimeout = std::chrono::seconds(10);

constexpr char kBluez[] = "org.bluez";
constexpr char kMock[] = "org.freedesktop.DBus.Mock";
constexpr char kBluezMock[] = "org.bluez.Mock";
constexpr char kGattMock[] = "org.tessaro.BluezGattMock";
constexpr char kAdapter[] = "org.bluez.Adapter1";
constexpr char kDevice[] = "org.bluez.Device1";
constexpr char kCharacteristic[] = "org.bluez.GattCharacteristic1";

// An empty reply, which Call returns after an error, gives an empty path and nothing is read from
// it. The failure is already recorded by then, so callers can pass the path on without a report of
// their own.
std::string PathFrom(sdbus::MethodReply reply) {
  sdbus::ObjectPath path;
  if (reply) reply >> path;
  return path;
}

}  // namespace

MockBluez::MockBluez(std::string bus_address) : address_(std::move(bus_address)) {}

template <class... Args>
sdbus::MethodReply MockBluez::Call(const std::string& path, const std::string& interface,
                                   const std::string& method, const Args&... args) {
  // ADD_FAILURE does not throw or return, so a refused call marks the test as failed and the test
  // carries on with an empty reply.
  try {
    auto proxy = sdbus::createProxy(*bus_, kBluez, path);
    sdbus::MethodCall call = proxy->createMethodCall(interface, method);
    (call << ... << args);
    // Blocks this thread until the answer or the time-out; a time-out is thrown as sdbus::Error
    // too and ends in the same handler.
    return proxy->callMethod(call, kCallTimeoutUs);
  } catch (const sdbus::Error& error) {
    ADD_FAILURE() << interface << "." << method << " on " << path << ": " << error.what();
    return {};
  }
}

template <class T>
T MockBluez::Property(const std::string& path, const std::string& interface,
                      const std::string& name) {
  sdbus::MethodReply reply = Call(path, "org.freedesktop.DBus.Properties", "Get", interface, name);
  sdbus::Variant value;
  // After a failed call the result is a plain T(): false, an empty list or an empty map. A check
  // such as "not discovering" can therefore hold although the call failed, but the failure
  // recorded in Call still fails the test.
  if (!reply) return T();
  reply >> value;
  // T has to be the exact C++ counterpart of the property's D-Bus type, such as Bytes for an array
  // of bytes.
  return value.get<T>();
}

template <class T>
void MockBluez::UpdateProperty(const std::string& path, const std::string& interface,
                               const std::string& name, const T& value) {
  // The mock takes a map of names to variants, so a single change is a map with one entry.
  // python-dbusmock announces it with PropertiesChanged, which is how a client hears of it.
  const std::map<std::string, sdbus::Variant> properties = {{name, sdbus::Variant(value)}};
  Call(path, kMock, "UpdateProperties", interface, properties);
}

bool MockBluez::Start(Access access) {
  try {
    // Made anew on each Start, so a stopped mock can be started again on the same object.
    bus_ = sdbus::createSessionBusConnectionWithAddress(address_);
  } catch (const sdbus::Error& error) {
    ADD_FAILURE() << "no connection to the private bus: " << error.what();
    return false;
  }
  // The template is in place before the mock serves its first call, so the radio, which loads
  // BlueZ's objects as soon as the name appears, meets it whole.
  const std::string parameters = access == Access::kRefused ? R"({"refuse_access": true})" : "{}";
  // --system sends python-dbusmock to the system bus, and the variable set for the child makes the
  // private bus that system bus.
  if (!mock_.Start({TESSARO_DBUSMOCK_PYTHON, "-m", "dbusmock", "--system", "--template",
                    TESSARO_BLUEZ_GATT_TEMPLATE, "--parameters", parameters},
                   {"DBUS_SYSTEM_BUS_ADDRESS=" + address_}, false)) {
    ADD_FAILURE() << TESSARO_DBUSMOCK_PYTHON << " could not be started";
    return false;
  }
  // The question goes to the bus daemon, which can answer before org.bluez exists; a call to the
  // mock itself would fail until it is up.
  auto driver = sdbus::createProxy(*bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus");
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  bool owned = false;
  while (!owned && std::chrono::steady_clock::now() < deadline) {
    sdbus::MethodCall call = driver->createMethodCall("org.freedesktop.DBus", "NameHasOwner");
    call << std::string(kBluez);
    sdbus::MethodReply reply = driver->callMethod(call, kCallTimeoutUs);
    reply >> owned;
    // The pause keeps the loop from flooding the bus: with 10 ms a round, ten seconds allow about
    // a thousand questions at most.
    if (!owned) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!owned) {
    ADD_FAILURE() << "python3-dbusmock never took org.bluez (is python3-dbusmock installed?)";
    return false;
  }
  return true;
}

void MockBluez::Stop() { mock_.Stop(); }

std::string MockBluez::AddAdapter(const std::string& name) {
  std::string path;
  sdbus::MethodReply reply = Call("/", kBluezMock, "AddAdapter", name, std::string("Test host"));
  if (reply) reply >> path;
  return path;
}

void MockBluez::RemoveAdapter(const std::string& name) {
  Call("/", kBluezMock, "RemoveAdapter", name);
}

void MockBluez::SetPowered(const std::string& adapter, bool powered) {
  UpdateProperty(adapter, kAdapter, "Powered", powered);
}

bool MockBluez::IsDiscovering(const std::string& adapter) {
  return Property<bool>(adapter, kAdapter, "Discovering");
}

std::vector<std::string> MockBluez::DiscoveryUuids(const std::string& adapter) {
  const auto filter =
      Property<std::map<std::string, sdbus::Variant>>(adapter, kAdapter, "DiscoveryFilter");
  const auto uuids = filter.find("UUIDs");
  // A filter without UUIDs reads the same as no filter at all: an empty list.
  if (uuids == filter.end()) return {};
  return uuids->second.get<std::vector<std::string>>();
}

std::string MockBluez::AddDevice(const std::string& adapter_name, const std::string& address,
                                 const std::string& name) {
  std::string path;
  sdbus::MethodReply reply = Call("/", kBluezMock, "AddDevice", adapter_name, address, name);
  // Without a path there is no device to set up, so the second request is left out and the caller
  // gets an empty string.
  if (!reply) return path;
  reply >> path;
  // Sent before the path is returned, so the caller cannot connect a device that lacks this
  // setting. The ObjectPath wrapper gives the argument the D-Bus type o; a bare std::string would
  // go out as s.
  Call("/", kGattMock, "ResolveServicesOnConnect", sdbus::ObjectPath(path));
  return path;
}

void MockBluez::RemoveDevice(const std::string& adapter, const std::string& device) {
  Call(adapter, kAdapter, "RemoveDevice", sdbus::ObjectPath(device));
}

void MockBluez::Advertise(const std::string& device, int16_t rssi,
                          const std::vector<std::string>& uuids) {
  // Both properties travel in one update, so a listener does not meet the new RSSI beside the old
  // UUIDs. rssi stays an int16_t because the variant takes its D-Bus type from it, and BlueZ's
  // RSSI is a signed 16-bit number.
  const std::map<std::string, sdbus::Variant> properties = {{"RSSI", sdbus::Variant(rssi)},
                                                            {"UUIDs", sdbus::Variant(uuids)}};
  Call(device, kMock, "UpdateProperties", std::string(kDevice), properties);
}

bool MockBluez::IsConnected(const std::string& device) {
  return Property<bool>(device, kDevice, "Connected");
}

void MockBluez::DropLink(const std::string& device) {
  Call("/", kGattMock, "DropLink", sdbus::ObjectPath(device));
}

std::string MockBluez::AddService(const std::string& device, const std::string& uuid) {
  return PathFrom(Call("/", kGattMock, "AddGattService", sdbus::ObjectPath(device), uuid));
}

std::string MockBluez::AddCharacteristic(const std::string& service, const std::string& uuid,
                                         const std::vector<std::string>& flags,
                                         const Bytes& value) {
  return PathFrom(Call("/", kGattMock, "AddGattCharacteristic", sdbus::ObjectPath(service), uuid,
                       flags, value));
}

std::string MockBluez::AddDescriptor(const std::string& characteristic, const std::string& uuid,
                                     const Bytes& value) {
  return PathFrom(
      Call("/", kGattMock, "AddGattDescriptor", sdbus::ObjectPath(characteristic), uuid, value));
}

void MockBluez::Notify(const std::string& characteristic, const Bytes& value) {
  Call("/", kGattMock, "NotifyValue", sdbus::ObjectPath(characteristic), value);
}

bool MockBluez::IsNotifying(const std::string& characteristic) {
  return Property<bool>(characteristic, kCharacteristic, "Notifying");
}

Bytes MockBluez::Value(const std::string& characteristic) {
  return Property<Bytes>(characteristic, kCharacteristic, "Value");
}

void MockBluez::FailNext(const std::string& path, const std::string& method,
                         const std::string& error_name) {
  Call("/", kGattMock, "FailNextCall", sdbus::ObjectPath(path), method, error_name);
}

void MockBluez::RemoveObject(const std::string& path) {
  Call("/", kGattMock, "RemoveGattObject", sdbus::ObjectPath(path));
}

}  // namespace tessaro::ble::testing
