#pragma once

#include <functional>
#include <mutex>

// A call a 3D view makes at the end of every frame on its render thread, with its context still
// current and the frame not yet swapped, so that a test can read the frame back with
// glReadPixels (JUCE's component snapshots do not capture OpenGL content).
class FrameObserver {
 public:
  // Message thread; an empty function removes the observer.
  void set(std::function<void()> observer) {
    const std::lock_guard<std::mutex> lock(mutex);
    call = std::move(observer);
  }

  // Render thread.
  void frameDone() {
    const std::lock_guard<std::mutex> lock(mutex);
    if (call) call();
  }

 private:
  std::mutex mutex;
  std::function<void()> call;
};
