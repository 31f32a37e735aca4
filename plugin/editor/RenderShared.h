#pragma once

#include <mutex>

// A value that the message thread changes and a view's render thread copies at the start of a
// frame (and the other way round for what the frame measures). It has a lock of its own, held
// only while the value is copied or changed: the render thread must never take JUCE's
// message-manager lock, which can deadlock against a message thread that waits for the render
// to stop.
template <typename T>
class RenderShared {
 public:
  T copy() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return value;
  }

  template <typename Change>
  void change(Change&& changeValue) {
    const std::lock_guard<std::mutex> lock(mutex);
    changeValue(value);
  }

 private:
  mutable std::mutex mutex;
  T value{};
};
