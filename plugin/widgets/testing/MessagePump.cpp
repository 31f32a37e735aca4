#include "GuiTestHarness.h"

namespace juce {
// JUCE's Linux run loop step (juce_linux_Messaging.cpp); the public loops either never return
// or exist only with modal loops, which this build switches off.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}  // namespace juce

namespace guitest {

namespace {
// Returns false when nothing was waiting.
bool dispatchOne() { return juce::dispatchNextMessageOnSystemQueue(true); }
}  // namespace

void pumpMessages(int milliseconds) {
  const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
  while (juce::Time::getMillisecondCounter() < end)
    if (!dispatchOne()) juce::Thread::sleep(1);
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;
  while (!done()) {
    if (juce::Time::getMillisecondCounter() >= end) return done();
    if (!dispatchOne()) juce::Thread::sleep(1);
  }
  return true;
}

void pumpPending() {
  const auto end = juce::Time::getMillisecondCounter() + 2000;
  while (dispatchOne() && juce::Time::getMillisecondCounter() < end) {
  }
}

}  // namespace guitest
