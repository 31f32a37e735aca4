// What a tracker scanner reports, copied out of its callback, with bounded waits.
#ifndef TESSARO_TRACKER_TESTS_SCAN_LOG_H
#define TESSARO_TRACKER_TESTS_SCAN_LOG_H

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "hx_scanner.h"
#include "tracker_test_support.h"

namespace tessaro::tracker::testing {

class ScanLog {
 public:
  static void Callback(const _HXTrackerEvent* event, _HXScanner*, void* user) {
    auto* log = static_cast<ScanLog*>(user);
    {
      std::lock_guard<std::mutex> lock(log->mutex_);
      if (event->type == HX_TRACKER_EVENT_FOUND && log->found_.empty()) {
        log->found_.push_back(event->found.info);
      }
      if (event->type == HX_TRACKER_EVENT_SCAN_FAILED) {
        log->failures_.push_back(event->scan_failed.error);
      }
    }
    log->changed_.notify_all();
  }

  // The first tracker found, waiting for it at most kTimeout.
  bool WaitFound(HXTrackerInfo* info) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, kTimeout, [this] { return !found_.empty(); })) return false;
    std::memcpy(info, &found_.front(), sizeof *info);
    return true;
  }

  // The error of the count-th scan failure, waiting for it at most kTimeout; -1 on time-out.
  int32_t WaitFailure(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, kTimeout, [&] { return failures_.size() >= count; })) return -1;
    return failures_[count - 1];
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<HXTrackerInfo> found_;
  std::vector<int32_t> failures_;
};

}  // namespace tessaro::tracker::testing

#endif
