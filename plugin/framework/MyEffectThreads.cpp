// MyEffect's time-driven side: the 50 ms tick, the worker cycle, the framework's share of the
// audio callback, host time and the tick clock.
#include <cmath>

#include "EditorHooks.h"
#include "MyEffect.h"
#include "MyEffectTables.h"
#include "MyPluginHostType.h"

namespace {

// Set while processBlock reads the host's time, the one place where JUCE allows it.
thread_local bool readingHostTime = false;

// Counts 60 ticks per second on JUCE's millisecond counter and drops the fraction: 1999 ms is
// 119.94, so tick 119.
double systemTick() {
  return std::trunc(static_cast<double>(juce::Time::getMillisecondCounter()) * 60.0 / 1000.0);
}

}  // namespace

void MyEffect::timerCallback() {
  // The timer stays off while the tick works and is armed again at the end, so slow work cannot
  // make ticks pile up. The early return leaves it off once the framework has stopped.
  stopTimer();
  if (frameworkStopped.load()) return;
  if (constructed.load()) {
    if (!agitatorThread.isThreadRunning()) agitatorThread.start();
    updateCheckTick();
    runPendingSyncPass();
    if (pendingChange.exchange(false)) sendChangeMessage();
    if (auto* editor = dynamic_cast<EditorHooks*>(getActiveEditor())) editor->timerCallback();
    // A backstop for binding changes whose delivery message was lost with a busy queue.
    applyBindingChanges();
  }
  startTimer(timerIntervalMilliseconds);
}

void MyEffect::runWorkerCycle(CycleThread thread) {
  // A try-lock: the agitator thread and, when rendering offline, the audio thread both come here,
  // and the one that finds a cycle running skips its own instead of waiting. The acquire and
  // release pair also lets a cycle see what the previous one wrote on the other thread.
  if (cycleRunning.test_and_set(std::memory_order_acquire)) return;
  cycleThread = thread;
  threadCallback();
  cycleRunning.clear(std::memory_order_release);
}

void MyEffect::threadCallback() {
  interpolTask();
  if (agitationActive()) DoAgitation();
  processMidiMessages();
}

bool MyEffect::isNonRealtime() const {
  const int host = MyPluginHostType::getHostType();
  // These two hosts count as offline whatever they report, so processBlock runs a worker cycle in
  // each of their blocks.
  if (host == MyPluginHostType::adobeAudition || host == MyPluginHostType::iZotopeRX7) return true;
  return juce::AudioProcessor::isNonRealtime();
}

void MyEffect::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  // Read first, so that a worker cycle run by this same call sees the block's tempo and signature.
  readHostTime();
  const double rate = getSampleRate();
  // The block's length in 60ths of a second: 512 samples at 48000 Hz add 0.64. Load and store are
  // separate steps, which relies on one thread at a time writing the count.
  if (rate > 0) audioTicks.store(audioTicks.load() + buffer.getNumSamples() * 60.0 / rate);
  blockSeen.store(true);
  if (isNonRealtime()) runWorkerCycle(CycleThread::audio);
  if (midi.isEmpty()) return;
  // The collector wants timestamps in seconds on JUCE's clock, never 0; the events keep their
  // order through their offsets within the block.
  const double now = juce::Time::getMillisecondCounterHiRes() * 0.001;
  const double perSample = rate > 0 ? 1.0 / rate : 1.0 / 44100.0;
  for (const auto metadata : midi) {
    auto message = metadata.getMessage();
    message.setTimeStamp(now + metadata.samplePosition * perSample);
    midiCollector.addMessageToQueue(message);
  }
}

void MyEffect::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  // Bypassed blocks take the normal path, so the tick clock, the host time and incoming MIDI carry
  // on; the flag is set only for the length of the call.
  bypassed = true;
  processBlock(buffer, midi);
  bypassed = false;
}

void MyEffect::readHostTime() {
  readingHostTime = true;
  hostPlaying.store(ReadTimeInfo());
  readingHostTime = false;
}

bool MyEffect::ReadTimeInfo() {
  // Outside readHostTime, or on another thread, the answer is the one stored by the latest block,
  // and the play head is not touched.
  if (!readingHostTime) return hostPlaying.load();
  float bar = 4000.0f;
  int numerator = 4;
  float denominator = 4.0f;
  bool playing = false;
  bool known = false;
  if (auto* head = getPlayHead()) {
    if (const auto position = head->getPosition()) {
      known = true;
      const double bpm = position->getBpm().orFallback(0.0);
      juce::AudioPlayHead::TimeSignature none;
      none.numerator = 0;
      none.denominator = 0;
      const auto signature = position->getTimeSignature().orFallback(none);
      // Four beats in milliseconds: 120 bpm gives 2000. A missing or zero tempo keeps the default
      // of 4000, which is 60 bpm.
      if (bpm != 0) bar = 240000.0f / static_cast<float>(bpm);
      numerator = signature.numerator != 0 ? signature.numerator : 4;
      denominator = signature.denominator != 0 ? static_cast<float>(signature.denominator) : 4.0f;
      playing = position->getIsPlaying();
    }
  }
  const bool unchanged = barDuration.load() == bar && timeSigNumerator.load() == numerator &&
                         timeSigDenominator.load() == denominator;
  // The sync parameters are recomputed only when tempo or signature differ from the stored values,
  // not in each block.
  if (!unchanged) {
    barDuration.store(bar);
    timeSigNumerator.store(numerator);
    timeSigDenominator.store(denominator);
    UpdateSyncParameters();
  }
  return known && playing;
}

// Picks between the audio tick count and the system clock. Each call consumes blockSeen and
// remembers the count, so its result depends on what happened since the previous call. The clocks
// have unrelated origins, so every switch also resets agitationReferenceTick to the new clock's
// value.
double MyEffect::TickCount() {
  const double ticks = audioTicks.load();
  const bool advanced = ticks != lastAudioTicks.load();
  double result = 0;
  if (blockSeen.load()) {
    if (audioClock.load()) {
      if (advanced) {
        result = ticks;
      } else {
        // Blocks came but the count stood still, as with empty buffers or a sample rate of 0, so
        // the system clock takes over.
        result = systemTick();
        agitationReferenceTick.store(result);
        audioClock.store(false);
      }
    } else if (advanced) {
      result = ticks;
      agitationReferenceTick.store(std::trunc(ticks));
      audioClock.store(true);
    } else {
      result = systemTick();
    }
  } else {
    // With no block since the last call there is no evidence for a switch, so the present clock is
    // kept; the audio clock then simply stands still.
    result = audioClock.load() ? ticks : systemTick();
  }
  lastAudioTicks.store(ticks);
  blockSeen.store(false);
  return result;
}
