#include "VortaneConfigurationChange.h"

namespace {

// Longer than any block a host renders; a block stuck beyond it is not waited for.
constexpr double longestBlockMilliseconds = 250.0;

}  // namespace

Vortane::ConfigurationChange::ConfigurationChange(Vortane& processor)
    : owner(processor), lock(processor.configurationLock) {
  if (owner.configurationDepth++ > 0) return;
  // With both flags sequentially consistent, either the audio thread sees the change and stays
  // silent, or this thread sees that block and waits for it to end.
  owner.configurationChanging.store(true);
  const double start = juce::Time::getMillisecondCounterHiRes();
  while (owner.audioInside.load()) {
    if (juce::Time::getMillisecondCounterHiRes() - start > longestBlockMilliseconds) break;
    juce::Thread::yield();
  }
}

Vortane::ConfigurationChange::~ConfigurationChange() {
  if (--owner.configurationDepth == 0) owner.configurationChanging.store(false);
}
