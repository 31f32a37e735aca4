// Waiting for a condition on a mock that sends no events of its own.
#ifndef TESSARO_BLE_TESTING_EVENTUALLY_H
#define TESSARO_BLE_TESTING_EVENTUALLY_H

#include <chrono>
#include <functional>
#include <thread>

namespace tessaro::ble::testing {

// Polls condition until it holds; false once timeout has passed.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace tessaro::ble::testing

#endif
