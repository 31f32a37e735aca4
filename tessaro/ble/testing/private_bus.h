// A D-Bus daemon of the test's own, listening in a fresh temporary folder, and the test
// environment that makes it the process's system bus: the BlueZ radio and the BlueZ mock meet
// there, and nothing reaches the machine's buses.
#ifndef TESSARO_BLE_TESTING_PRIVATE_BUS_H
#define TESSARO_BLE_TESTING_PRIVATE_BUS_H

#include <gtest/gtest.h>

#include <string>

#include "child_process.h"

namespace tessaro::ble::testing {

class PrivateBus {
 public:
  // Starts dbus-daemon and waits (at most five seconds) until it listens.
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the daemon did not start.
  const std::string& address() const { return address_; }

 private:
  std::string folder_;
  std::string address_;
  ChildProcess daemon_;
};

// Register with ::testing::AddGlobalTestEnvironment before the tests run. SetUp sets
// DBUS_SYSTEM_BUS_ADDRESS before any test can make the radio connect.
class PrivateSystemBus : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  // The bus of the running environment.
  static const std::string& Address();
};

}  // namespace tessaro::ble::testing

#endif
