#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class MyEffect;

// The framework's worker thread, "Agitator Thread": runs its target's worker cycle (MIDI
// bindings, and agitation and interpolation when a product uses them) and then waits 30 ms, until
// it is asked to stop. The first cycle runs as soon as the thread starts.
//
// Stopping asks the thread to exit, wakes it from its wait and waits for it to end: the thread is
// never killed (JUCE's stopThread kills a thread that outlives its time-out, with its locks held).
class MyThreadAgitator : public juce::Thread {
 public:
  static constexpr int periodMilliseconds = 30;

  MyThreadAgitator();
  ~MyThreadAgitator() override;

  void setTarget(MyEffect* effect) { target.store(effect); }
  // Starts the thread at normal priority unless it runs; false when it could not start.
  bool start();
  // Asks the thread to end and waits until it has (no time-out). Safe to call when not running.
  void stop();

  // The number of cycles begun since construction (tests wait on it).
  int cycles() const { return cycleCount.load(); }

 private:
  void run() override;

  std::atomic<MyEffect*> target{nullptr};
  std::atomic<int> cycleCount{0};
};
