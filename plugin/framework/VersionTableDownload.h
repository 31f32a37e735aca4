#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// One HTTP(S) GET of the version table, bounded in every way a server could stretch it: a
// connect time-out (which also ends a transfer that stalls for as long), a total time-out, a
// size limit and the status code. When the calling thread is a juce::Thread, asking it to exit
// cancels the transfer at once.
struct VersionTableDownload {
  // Copy-constructed: assigning a juce::URL copies an empty block through a null pointer.
  explicit VersionTableDownload(const juce::URL& address) : url(address) {}

  juce::URL url;
  int connectTimeoutMs = 3000;
  int totalTimeoutMs = 10000;
  int maximumBytes = 16 * 1024;

  // The body of a 200 answer that fits the limits, or nothing.
  std::optional<juce::String> fetch() const;
};
