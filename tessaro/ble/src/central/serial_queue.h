// A serial queue: blocks run one at a time, in the order they were queued, on one worker
// thread of their own.
#ifndef TESSARO_BLE_CENTRAL_SERIAL_QUEUE_H
#define TESSARO_BLE_CENTRAL_SERIAL_QUEUE_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tessaro::ble::central {

class SerialQueue {
 public:
  // Starts the worker. The queue is never destroyed: the worker lives until the process ends.
  explicit SerialQueue(const char* label);
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const char* label() const { return label_; }

  // Queues block and returns at once; never runs it on the calling thread.
  void Async(std::function<void()> block);

  // Waits until no block is queued or running, at most timeout. False on time-out, and at
  // once when called on the queue itself.
  bool Drain(std::chrono::milliseconds timeout);

  bool IsCurrent() const { return std::this_thread::get_id() == worker_id_; }

 private:
  ~SerialQueue() = default;
  void Run();

  const char* label_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> blocks_;
  size_t running_ = 0;
  std::thread::id worker_id_;
};

}  // namespace tessaro::ble::central

#endif
