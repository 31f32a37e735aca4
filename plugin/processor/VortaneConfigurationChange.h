#pragma once

#include "Vortane.h"

// A change of the processor's configuration that must reach the audio thread whole: it holds the
// configuration lock and, for its lifetime, makes every block the audio thread starts come out
// as silence; it begins only once no block is in progress (waiting at most a few blocks' time,
// since a block never waits for it). Nested changes on one thread count as one.
class Vortane::ConfigurationChange {
 public:
  explicit ConfigurationChange(Vortane& processor);
  ~ConfigurationChange();
  ConfigurationChange(const ConfigurationChange&) = delete;
  ConfigurationChange& operator=(const ConfigurationChange&) = delete;

 private:
  Vortane& owner;
  const juce::ScopedLock lock;
};
