// The radio's own thread. It connects to the system bus, then runs, one at a time, the tasks
// posted to it and the bus connection's messages (replies and signals); every use of the
// connection happens there, so the radio needs no lock of its own. Posting never blocks. The
// thread stops when the process exits, before sdbus-c++'s own statics are destroyed; tasks
// posted after that never run.
#ifndef TESSARO_BLE_BLUEZ_BUS_THREAD_H
#define TESSARO_BLE_BLUEZ_BUS_THREAD_H

#include <sdbus-c++/IConnection.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tessaro::ble::bluez {

class BusThread {
 public:
  // connected runs first on the thread, with the connection or null when there is no system
  // bus. lost runs on the thread when the connection breaks, before it is closed: whatever
  // refers to the connection must be dropped then. One per process, never destroyed.
  BusThread(std::function<void(sdbus::IConnection*)> connected, std::function<void()> lost);
  BusThread(const BusThread&) = delete;
  BusThread& operator=(const BusThread&) = delete;

  // Any thread; the task runs later on the bus thread, in posting order.
  void Post(std::function<void()> task);
  // Waits until every task posted before the call has run, at most timeout. False on time-out.
  // Never from the bus thread.
  bool Flush(std::chrono::milliseconds timeout);

 private:
  ~BusThread() = default;
  void Run();
  void RunTasks();
  void ProcessBus();
  void Wait();
  bool Stopping();
  // At exit: ends the loop and waits (bounded) until the thread has left it.
  void Stop();
  static void StopAtExit();

  std::function<void(sdbus::IConnection*)> connected_;
  std::function<void()> lost_;
  int wake_fd_ = -1;
  std::mutex mutex_;
  std::condition_variable ran_;
  std::deque<std::function<void()>> tasks_;
  unsigned long long posted_ = 0;
  unsigned long long done_ = 0;
  bool stopping_ = false;
  bool stopped_ = false;
  std::unique_ptr<sdbus::IConnection> bus_;
};

}  // namespace tessaro::ble::bluez

#endif
