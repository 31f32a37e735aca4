// BlueZ as a test sees it: python3-dbusmock running bluez_gatt.py (its bluez5 template with
// GATT added) on a private bus, and the test's own connection that drives it.
// Every call waits at most five seconds; a call the mock refuses is a test failure.
#ifndef TESSARO_BLE_TESTING_MOCK_BLUEZ_H
#define TESSARO_BLE_TESTING_MOCK_BLUEZ_H

#include <sdbus-c++/sdbus-c++.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace tessaro::ble::testing {

using Bytes = std::vector<uint8_t>;

class MockBluez {
 public:
  explicit MockBluez(std::string bus_address);
  ~MockBluez() { Stop(); }
  MockBluez(const MockBluez&) = delete;
  MockBluez& operator=(const MockBluez&) = delete;

  enum class Access { kAllowed, kRefused };

  // Starts the mock and waits until it owns org.bluez. False when it did not. kRefused: BlueZ
  // answers as to a user the bus policy keeps away from it.
  bool Start(Access access = Access::kAllowed);
  // BlueZ leaves the bus, with every object it had.
  void Stop();

  // An adapter, powered on, at /org/bluez/<name>; its path.
  std::string AddAdapter(const std::string& name);
  // The adapter goes away; its devices stay, as after a crash of BlueZ's adapter handling.
  void RemoveAdapter(const std::string& name);
  void SetPowered(const std::string& adapter, bool powered);
  bool IsDiscovering(const std::string& adapter);
  // The service UUIDs of the adapter's discovery filter.
  std::vector<std::string> DiscoveryUuids(const std::string& adapter);

  // A Bluetooth LE device on the adapter named adapter_name; its path. Connecting resolves its
  // services, as BlueZ does once it has read the device's GATT table.
  std::string AddDevice(const std::string& adapter_name, const std::string& address,
                        const std::string& name);
  // BlueZ forgets the device (Adapter1.RemoveDevice).
  void RemoveDevice(const std::string& adapter, const std::string& device);
  // An advertisement heard: a new RSSI and the service UUIDs advertised.
  void Advertise(const std::string& device, int16_t rssi, const std::vector<std::string>& uuids);
  bool IsConnected(const std::string& device);
  // The link drops without anyone asking.
  void DropLink(const std::string& device);

  // GATT objects under a device; each returns its path. flags as BlueZ spells them ("read",
  // "notify"...).
  std::string AddService(const std::string& device, const std::string& uuid);
  std::string AddCharacteristic(const std::string& service, const std::string& uuid,
                                const std::vector<std::string>& flags, const Bytes& value);
  std::string AddDescriptor(const std::string& characteristic, const std::string& uuid,
                            const Bytes& value);
  // Sends value as a notification while notifications are on; stores it in any case.
  void Notify(const std::string& characteristic, const Bytes& value);
  bool IsNotifying(const std::string& characteristic);
  // The stored value of a characteristic: what was last written, read or notified.
  Bytes Value(const std::string& characteristic);
  // The next call of method on the object at path answers with the D-Bus error error_name.
  void FailNext(const std::string& path, const std::string& method, const std::string& error_name);
  // The object vanishes (InterfacesRemoved).
  void RemoveObject(const std::string& path);

 private:
  template <class... Args>
  sdbus::MethodReply Call(const std::string& path, const std::string& interface,
                          const std::string& method, const Args&... args);
  template <class T>
  T Property(const std::string& path, const std::string& interface, const std::string& name);
  template <class T>
  void UpdateProperty(const std::string& path, const std::string& interface,
                      const std::string& name, const T& value);

  const std::string address_;
  std::unique_ptr<sdbus::IConnection> bus_;
  ChildProcess mock_;
};

}  // namespace tessaro::ble::testing

#endif
