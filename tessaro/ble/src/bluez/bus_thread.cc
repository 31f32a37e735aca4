#include "bluez/bus_thread.h"

#include <poll.h>
#include <sdbus-c++/Error.h>
#include <sdbus-c++/Types.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <utility>

namespace tessaro::ble::bluez {
namespace {

BusThread* the_thread = nullptr;

}  // namespace

BusThread::BusThread(std::function<void(sdbus::IConnection*)> connected, std::function<void()> lost)
    : connected_(std::move(connected)),
      lost_(std::move(lost)),
      wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  // sdbus-c++ makes every free-standing message, each variant among them, from one static
  // connection that is destroyed at exit. Making one here registers that destruction before
  // the stop below, so the stop runs first and the thread never uses a destroyed connection.
  const sdbus::Variant first;
  the_thread = this;
  std::atexit(&BusThread::StopAtExit);
  std::thread([this] { Run(); }).detach();
}

void BusThread::StopAtExit() { the_thread->Stop(); }

void BusThread::Stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
  ran_.wait_for(lock, std::chrono::seconds(1), [this] { return stopped_; });
}

bool BusThread::Stopping() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

void BusThread::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    ++posted_;
  }
  const uint64_t one = 1;
  // Only a counter at its limit (2^64 - 2 posts unread) refuses the write.
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

bool BusThread::Flush(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  const unsigned long long target = posted_;
  return ran_.wait_for(lock, timeout, [&] { return done_ >= target; });
}

void BusThread::Run() {
  try {
    bus_ = sdbus::createSystemBusConnection();
  } catch (const sdbus::Error&) {
    bus_.reset();
  }
  connected_(bus_.get());
  while (!Stopping()) {
    RunTasks();
    ProcessBus();
    Wait();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  ran_.notify_all();
}

void BusThread::RunTasks() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks.swap(tasks_);
  }
  for (std::function<void()>& task : tasks) {
    task();
    // What the task captured is released before it counts as done.
    task = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ += tasks.size();
  }
  ran_.notify_all();
}

void BusThread::ProcessBus() {
  if (!bus_) return;
  try {
    while (bus_->processPendingRequest()) {
    }
  } catch (const sdbus::Error&) {
    lost_();
    bus_.reset();
  }
}

void BusThread::Wait() {
  pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {-1, 0, 0}};
  int timeout = -1;
  if (bus_) {
    try {
      const sdbus::IConnection::PollData data = bus_->getEventLoopPollData();
      fds[1] = {data.fd, data.events, 0};
      timeout = data.getPollTimeout();
    } catch (const sdbus::Error&) {
      lost_();
      bus_.reset();
    }
  }
  poll(fds, bus_ ? 2 : 1, timeout);
  uint64_t count = 0;
  // Resets the counter; nothing to read means that the bus woke the thread.
  [[maybe_unused]] const ssize_t got = read(wake_fd_, &count, sizeof count);
}

}  // namespace tessaro::ble::bluez
