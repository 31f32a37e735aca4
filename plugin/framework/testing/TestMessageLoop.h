#pragma once

#include <functional>

// JUCE's message loop on the test thread for framework tests: the test's main() starts JUCE with
// its own thread as the message thread, and tests dispatch messages (timers, async updates,
// change messages) while they wait.
namespace frameworktest {

// Dispatches messages until `done` holds or the time-out passes; `done`'s last answer.
bool pumpUntil(const std::function<bool()>& done, int timeoutMilliseconds = 2000);
// Dispatches messages for the given time.
void pumpFor(int milliseconds);

}  // namespace frameworktest
