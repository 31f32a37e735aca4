#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class MyEffect;

// The update check's thread, "Check Version Thread": each start runs its target's checkVersion
// once, then the thread ends. Stopping asks it to exit, which cancels a download in progress,
// and waits for it to end; the thread is never killed.
class MyThreadCheckVersion : public juce::Thread {
 public:
  MyThreadCheckVersion();
  ~MyThreadCheckVersion() override;

  void setTarget(MyEffect* effect) { target.store(effect); }
  // Starts the thread at normal priority unless it runs; false when it could not start.
  bool start();
  // Asks the thread to end and waits until it has. Safe to call when not running.
  void stop();

 private:
  void run() override;

  std::atomic<MyEffect*> target{nullptr};
};
