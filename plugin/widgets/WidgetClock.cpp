/*
 * Answers time queries from the installed source, or from JUCE's clock when none is set; each
 * query loads the atomic pointer once, so the check and the call use the same source.
 */
#include "WidgetClock.h"

#include <atomic>

namespace {
std::atomic<WidgetClock::Source*> installedSource{nullptr};
}

juce::uint32 WidgetClock::millisecondCounter() {
  if (auto* source = installedSource.load()) return source->millisecondCounter();
  return juce::Time::getMillisecondCounter();
}

juce::Time WidgetClock::now() {
  if (auto* source = installedSource.load()) return source->now();
  return juce::Time::getCurrentTime();
}

void WidgetClock::setSource(Source* source) { installedSource.store(source); }
