#include "central/serial_queue.h"

#include <utility>

namespace tessaro::ble::central {

SerialQueue::SerialQueue(const char* label) : label_(label) {
  std::thread worker([this] { Run(); });
  worker_id_ = worker.get_id();
  worker.detach();
}

void SerialQueue::Async(std::function<void()> block) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_.push_back(std::move(block));
  }
  work_.notify_one();
}

bool SerialQueue::Drain(std::chrono::milliseconds timeout) {
  if (IsCurrent()) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return blocks_.empty() && running_ == 0; });
}

void SerialQueue::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return !blocks_.empty(); });
    std::function<void()> block = std::move(blocks_.front());
    blocks_.pop_front();
    running_ = 1;
    lock.unlock();
    block();
    // The block and what it captured are released before the queue counts as idle, so a
    // drained queue holds no references any more.
    block = nullptr;
    lock.lock();
    running_ = 0;
    if (blocks_.empty()) idle_.notify_all();
  }
}

}  // namespace tessaro::ble::central
