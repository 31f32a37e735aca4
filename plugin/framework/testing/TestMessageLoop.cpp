#include "TestMessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace juce {
// One step of JUCE's Linux run loop (juce_linux_Messaging.cpp): the public loops never return or
// need modal loops, which the plug-in's JUCE switches off.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}  // namespace juce

namespace frameworktest {

bool pumpUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const auto end =
      juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
  while (!done()) {
    if (juce::Time::getMillisecondCounter() >= end) return done();
    if (!juce::dispatchNextMessageOnSystemQueue(true)) juce::Thread::sleep(1);
  }
  return true;
}

void pumpFor(int milliseconds) {
  pumpUntil([] { return false; }, milliseconds);
}

}  // namespace frameworktest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  juce::ScopedJuceInitialiser_GUI juce;
  return RUN_ALL_TESTS();
}
