/*
 * Sets up the binaural engine, keeps it in step with the host's rate and the speaker layout, and
 * reports why it is silent. The constructor creates the engine, checks the HRTF folder, loads the
 * sets and starts the tracker last. Rate and layout changes alter the engine under rebuildLock,
 * while listener changes pass through hand-over objects without that lock. Start-up failures end
 * up in ok and startupFailure, which refreshStatus combines with the state of the selected set.
 */
#include "Binaural.h"

#include <algorithm>
#include <cmath>

#include "BinauralAlert.h"
#include "BinauralChunkBuffers.h"
#include "BinauralHrtfFiles.h"
#include "SpeakersManager.h"
#include "tessaro.h"

namespace {

constexpr const char* alertTitle = "Zelt Tools Vortane";
constexpr const char* reinstall = "Please reinstall Zelt Tools Vortane";
constexpr int engineOrder = 6;
constexpr uint32_t startRate = 44100;
// Inside the 10-metre cube the engine's own distance law must have no effect: the bridge
// applies its own gains.
constexpr float rolloffMinimum = 10000.0f;
constexpr float rolloffMaximum = 100000.0f;

using ScopedRebuild = juce::SpinLock::ScopedLockType;

float unitClamped(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Normalised room coordinates (x right, y front, z top) to the engine's metres (x right, y up,
// -z ahead), so that the layout's front faces the listener's forward direction.
std::array<float, 3> toEngine(float x, float y, float z) {
  // The room's centre (0.5, 0.5, 0.5) becomes (5, 5, 5). The front wall, y = 1, lands at z = 0 and
  // the back wall at z = 10.
  return {Binaural::roomScale * x, Binaural::roomScale * z,
          Binaural::roomScale - Binaural::roomScale * y};
}

}  // namespace

Binaural::Binaural(SpeakersManager* speakersManager, const juce::File& defaultSetSeed)
    : speakers(speakersManager), chunks(std::make_unique<ChunkBuffers>()) {
  // One ring channel per possible input channel: routing may send any of them to a speaker.
  inputRing.SetNumChannels(maxSpeakers);
  outputRing.SetNumChannels(2);
  outputRing.Put(0.0f, latencySamples);
  gains.fill(1.0f);
  createEngine();
  // Without a context no set can be loaded, so the folder check, the angles and the tracker are
  // skipped and headTracker stays null.
  if (context == nullptr) {
    refreshStatus();
    return;
  }
  checkHrtfFolder(defaultSetSeed);
  loadSets("default");
  refreshStatus();
  // The processor's first program replaces these angles.
  setEulerAngle(1.4f, 0.0f, 2.1f);
  headTracker = std::make_unique<BinauralHeadTracker>([this](const _HXQuaternion& q) {
    // The orientation is stored before the message goes out, so a listener that reads it in
    // response finds the new value.
    orientation.store(q);
    sendChangeMessage();
  });
}

Binaural::~Binaural() {
  // The tracker's callback captures this, so the tracker has to go before the members it writes
  // to.
  headTracker.reset();
  destroyEngine();
}

juce::File Binaural::bundledDefaultSet() {
  // The binary lies in Vortane.vst3/Contents/x86_64-linux; the resources beside that folder.
  return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
      .getParentDirectory()
      .getSiblingFile("Resources")
      .getChildFile(BinauralHrtfFiles::defaultFileName);
}

void Binaural::createEngine() {
  context = tessaro_context_create(startRate, chunkFrames);
  if (context == nullptr) {
    ok = false;
    startupFailure = "Cannot initialize binaural output";
    return;
  }
  tessaro_context_set_hoa_order(context, engineOrder);
  bool complete = true;
  for (tessaro_source*& source : sources) {
    source = tessaro_source_create(context);
    // A failed source stays null and the loop goes on with the rest; placeSpeakers skips null
    // entries.
    if (source == nullptr) {
      complete = false;
      continue;
    }
    // Sources start disabled, and placeSpeakers enables those the layout uses.
    tessaro_source_set_enabled(source, false);
    tessaro_source_buffer_reset(source);
    tessaro_source_set_rolloff_min_distance(source, rolloffMinimum);
    tessaro_source_set_rolloff_max_distance(source, rolloffMaximum);
  }
  listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  if (listener != nullptr) tessaro_listener_buffer_reset(listener);
  if (listener == nullptr || !complete) {
    ok = false;
    startupFailure = "Cannot initialize binaural output\n";
    showBinauralAlert(alertTitle, startupFailure + reinstall);
  }
}

void Binaural::checkHrtfFolder(const juce::File& defaultSetSeed) {
  const juce::File folder = getHRTFFolder();
  // A fresh installation renders at once with the set shipped in the bundle.
  BinauralHrtfFiles::seedDefaultSet(folder, defaultSetSeed);
  // The check for the default file counts only while ok still holds, so it does not replace the
  // reason of an earlier engine failure.
  if (!folder.isDirectory()) {
    ok = false;
    startupFailure = folder.getFullPathName() + "\nnot found\n";
    showBinauralAlert(alertTitle, startupFailure + reinstall);
  } else if (!folder.getChildFile(BinauralHrtfFiles::defaultFileName).existsAsFile() && ok) {
    ok = false;
    startupFailure = "Default HRTF file not found\n";
    showBinauralAlert(alertTitle, startupFailure + reinstall);
  }
}

// The objects made from the context are destroyed before it. After a partial start-up some of
// these pointers are null.
void Binaural::destroyEngine() {
  tessaro_listener_destroy(listener);
  for (tessaro_hrtf*& set : hrtfs) {
    tessaro_hrtf_destroy(set);
    set = nullptr;
  }
  for (tessaro_source*& source : sources) {
    tessaro_source_destroy(source);
    source = nullptr;
  }
  tessaro_context_destroy(context);
  listener = nullptr;
  context = nullptr;
}

Binaural::Status Binaural::getStatus() const {
  const juce::ScopedLock lock(statusLock);
  return status;
}

void Binaural::refreshStatus() {
  Status next;
  {
    // The new status is put together under rebuildLock and published under statusLock, one after
    // the other. getStatus needs only statusLock, so asking for the status cannot cost the audio
    // thread a chunk.
    const ScopedRebuild rebuild(rebuildLock);
    const juce::String name = currentHrtf >= 0 ? loadedHrtfNames[currentHrtf] : juce::String();
    const tessaro_hrtf* set = currentHrtf >= 0 ? hrtfs[static_cast<size_t>(currentHrtf)] : nullptr;
    next.ready = ok && renderable;
    // The first cause that applies wins. Line breaks meant for the alert are flattened: a path
    // followed by "\nnot found\n" reads as the path and "not found" on one line.
    if (!ok)
      next.reason = startupFailure.trimEnd().replace("\n", " ");
    else if (currentHrtf < 0)
      next.reason = "No HRTF set is selected";
    else if (set == nullptr)
      next.reason = "The HRTF set \"" + name + "\" cannot be read";
    else if (!tessaro_hrtf_is_valid(set))
      next.reason = "The HRTF set \"" + name + "\" is not a valid HRTF set";
    else if (!renderable)
      next.reason = "The HRTF set \"" + name + "\" cannot render at " +
                    juce::String(tessaro_context_sample_rate(context)) + " Hz";
  }
  bool changed = false;
  {
    const juce::ScopedLock lock(statusLock);
    // Only a different reason counts as a change, so repeated refreshes during the same failure do
    // not fill the log.
    changed = next.reason != status.reason;
    status = next;
  }
  // Before the host has set the rate, a rate the set lacks says nothing about the host's.
  if (changed && !next.ready && prepared)
    juce::Logger::writeToLog("Vortane binaural output is silent: " + next.reason);
}

void Binaural::prepareToPlay(double sampleRate) {
  // Set before setSampleRate, whose refreshStatus logs a failure only once this is true.
  prepared = true;
  // NaN, infinite and out-of-range rates become 0. The upper limit keeps the rounded rate within
  // 32 unsigned bits, which end at 4294967295.
  const bool usable = std::isfinite(sampleRate) && sampleRate >= 1.0 && sampleRate <= 4.0e9;
  setSampleRate(usable ? static_cast<unsigned>(std::lround(sampleRate)) : 0u);
  {
    const ScopedRebuild rebuild(rebuildLock);
    inputRing.Reset(0, 0);
    filterStates.fill(0.0f);
  }
  // The output ring and the chunk phase belong to the audio thread, so they are not touched here;
  // the flag leaves their restart to that thread.
  restartPending.store(true);
}

void Binaural::setSampleRate(unsigned rate) {
  {
    const ScopedRebuild rebuild(rebuildLock);
    if (context == nullptr || tessaro_context_sample_rate(context) == rate) return;
    tessaro_context_set_sample_rate(context, rate);
    // The engine keeps its previous rate when it refuses one. Building the renderer anew at the
    // new rate shows whether the selected set renders there at all.
    if (listener != nullptr) {
      tessaro_hrtf* set = tessaro_listener_hrtf(listener);
      tessaro_listener_set_hrtf(listener, nullptr);
      tessaro_listener_set_hrtf(listener, set);
    }
    updateRenderable();
  }
  // refreshStatus takes rebuildLock itself, and a juce::SpinLock is not re-entrant, so the scope
  // above must have ended or this call would hang.
  refreshStatus();
}

void Binaural::setSourcesPosition() {
  if (speakers != nullptr) placeSpeakers(speakers->getCurrentSet());
}

void Binaural::placeSpeakers(const SpeakerSets& layout) {
  const int count = std::clamp(static_cast<int>(layout.count), 0, maxSpeakers);
  // Positions are worked out before the lock is taken, which shortens the time in which chunks
  // fall silent.
  std::array<std::array<float, 3>, maxSpeakers> positions{};
  for (int i = 0; i < count; ++i) {
    const speakerPoint& speaker = layout.speakers[i];
    // A non-finite coordinate becomes 0.5, the middle of the room on that axis, and does not reach
    // the engine.
    const auto coordinate = [](float v) { return std::isfinite(v) ? unitClamped(v) : 0.5f; };
    positions[static_cast<size_t>(i)] =
        toEngine(coordinate(speaker.x), coordinate(speaker.y), coordinate(speaker.z));
  }
  const ScopedRebuild rebuild(rebuildLock);
  // All slots are visited, not just the first count: going from 8 speakers to 5 has to disable
  // sources 5 to 7.
  for (int i = 0; i < maxSpeakers; ++i) {
    tessaro_source* source = sources[static_cast<size_t>(i)];
    if (source == nullptr) continue;
    if (i < count) {
      const auto& p = positions[static_cast<size_t>(i)];
      tessaro_source_set_position(source, p[0], p[1], p[2]);
    }
    tessaro_source_set_enabled(source, i < count);
  }
  speakerPositions = positions;
  speakerCount = count;
  computeAttenuation();
}

void Binaural::setDistance(float value) noexcept {
  // std::clamp would let NaN through, so non-finite values are dropped and the last accepted one
  // stays.
  if (!std::isfinite(value)) return;
  // The update touches one field only, leaving the frequency and the position as other callers set
  // them.
  controls.update([v = unitClamped(value)](ListenerControls& c) { c.distance = v; });
}

void Binaural::setFrequency(float value) noexcept {
  if (!std::isfinite(value)) return;
  controls.update([v = unitClamped(value)](ListenerControls& c) { c.frequency = v; });
}

void Binaural::setListenerPosition(const speakerPoint& point) noexcept {
  // One non-finite coordinate rejects the whole point, unlike in placeSpeakers, which replaces
  // just that coordinate.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
  const auto p = toEngine(unitClamped(point.x), unitClamped(point.y), unitClamped(point.z));
  controls.update([&p](ListenerControls& c) { std::copy(p.begin(), p.end(), c.position); });
}
