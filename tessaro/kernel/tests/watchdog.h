// Runs a piece of a test that may block on a worker thread and aborts the whole test program
// with a message when it does not finish in time, so a lost wake-up fails instead of hanging.
#ifndef TESSARO_KERNEL_TESTS_WATCHDOG_H
#define TESSARO_KERNEL_TESTS_WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace hx_test {

inline void RunWithWatchdog(const std::function<void()>& body,
                            std::chrono::seconds limit = std::chrono::seconds(10)) {
  std::mutex mutex;
  std::condition_variable finished_signal;
  bool finished = false;
  std::thread runner([&] {
    body();
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    finished_signal.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  if (!finished_signal.wait_for(lock, limit, [&] { return finished; })) {
    std::fprintf(stderr, "watchdog: test body still blocked after %lld s\n",
                 static_cast<long long>(limit.count()));
    std::abort();
  }
  lock.unlock();
  runner.join();
}

}  // namespace hx_test

#endif
