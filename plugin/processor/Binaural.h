#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "BinauralHandOver.h"
#include "BinauralHeadTracker.h"
#include "IOConfig.h"
#include "MyRingBuffers.h"
#include "SpeakerSets.h"
#include "hx_quaternion.h"

class SpeakersManager;
struct tessaro_context;
struct tessaro_hrtf;
struct tessaro_listener;
struct tessaro_source;

// The renderer bridge: one engine context with 64 mono sources and a stereo binaural listener.
// The speakers of the current layout become sources placed in a 10-metre cube around the
// listener; each speaker's input channel gets a distance gain and a distance-dependent one-pole
// low-pass, and the engine renders 256-frame chunks to the two ears at the host's sample rate.
// The bridge also owns the head tracker client and the head orientation.
//
// Latency: host blocks of any length, varying from block to block, are cut at chunk boundaries
// and rendered; the output trails the input by exactly `latencySamples` frames from the first
// block on (the output starts with one chunk of silence). Output channels 0 and 1 always carry
// the binaural result (silence while nothing can render), never the input; further channels are
// zeroed.
//
// Threads:
//  - processBlock runs on the audio thread; it never blocks, waits or allocates.
//  - Small changes (setDistance, setFrequency, setListenerPosition, setEulerAngle and the
//    tracker's orientation) may come from any thread, the audio thread included; they are handed
//    over without a lock and applied before the next chunk.
//  - Rebuilds (prepareToPlay, setSampleRate, loadHRTFs, setHRTF, setSourcesPosition,
//    placeSpeakers) belong to the message thread. They hold a lock that the audio thread only
//    tries; a chunk that meets it is rendered as silence (getSilencedChunkCount counts them).
//  - The HRTF list, status, import and the tracker operations (scan, reset, connectTracker,
//    the name and battery) belong to the message thread; reset sends a change message and may
//    queue a tracker command, so it is not for the audio thread. getEulerAngle, getOrientation
//    and isHeadsetConnected may be called from any thread.
// Change messages go out for every tracker orientation and every reset.
class Binaural : public juce::ChangeBroadcaster {
 public:
  static constexpr int chunkFrames = 256;
  static constexpr int maxSpeakers = 64;
  static constexpr int maxHrtfSets = 64;
  static constexpr int latencySamples = chunkFrames;
  // Metres per normalised room unit.
  static constexpr float roomScale = 10.0f;

  struct Status {
    bool ready = false;
    // Why nothing is rendered, as shown to the user; empty when ready.
    juce::String reason;
  };

  // On the message thread. Creates the engine objects (at 44100 Hz until prepareToPlay), seeds
  // an HRTF folder without "default.hrtf" from `defaultSetSeed`, loads the folder's sets,
  // selects "default" and starts scanning for a head tracker. Start-up failures are shown in
  // asynchronous alerts (logged when there is no display) and clear isOk.
  explicit Binaural(SpeakersManager* speakers,
                    const juce::File& defaultSetSeed = bundledDefaultSet());
  ~Binaural() override;
  Binaural(const Binaural&) = delete;
  Binaural& operator=(const Binaural&) = delete;

  // The bundle's Contents/Resources/default.hrtf, next to the plug-in's binary.
  static juce::File bundledDefaultSet();
  static juce::File getHRTFFolder();
  // The ".hrtf" files directly in the HRTF folder, in name order: the order of the list this
  // bridge loads (its first 64) and of the host's HRTF parameter.
  static juce::Array<juce::File> findHRTFFiles();

  // The start-up result: the context, the listener, the HRTF folder and "default.hrtf" exist.
  bool isOk() const noexcept { return ok; }
  // Whether audio is being rendered now, and why not.
  Status getStatus() const;
  static constexpr int getLatencySamples() noexcept { return latencySamples; }

  // Runs the engine at the host's rate and restarts the stream: the rings and filters are
  // emptied and the output starts again with one chunk of silence.
  void prepareToPlay(double sampleRate);
  // The engine's rate alone; a rate the selected set (or the engine) cannot render leaves the
  // output silent, with the reason in getStatus and the log.
  void setSampleRate(unsigned rate);

  // Reloads the folder's sets (at most 64) and selects the previous set again by name.
  void loadHRTFs();
  // Selects the loaded set of exactly this name; false, nothing changed, when none is loaded.
  bool setHRTF(const juce::String& name);
  juce::String getCurrentHRTF() const;
  juce::StringArray getLoadedHRTFNames() const { return loadedHrtfNames; }
  // Copies a valid set into the HRTF folder as "<name>.hrtf" through a temporary file. Refused,
  // with the reason, for a file the engine cannot read, content that is not a valid set, and
  // "default.hrtf"; a failed copy is a failure. The caller reloads the sets afterwards.
  bool importHRTF(const juce::File& file, juce::String* reason = nullptr);
  // The test of importHRTF without the copy.
  static bool checkHRTF(const juce::File& file, juce::String* reason = nullptr);

  // Places the current layout of the SpeakersManager (placeSpeakers with its current set).
  void setSourcesPosition();
  // Speaker i of the first min(count, 64) becomes source i at (10x, 10z, 10 - 10y) metres and
  // is enabled; the others are disabled.
  void placeSpeakers(const SpeakerSets& layout);
  // The input routing, read before every chunk (entry c: the speaker fed by input channel c);
  // null means identity. Set once by the processor, which keeps it alive longer than the bridge.
  void setRouting(const IOConfig* routing) noexcept { routingTable.store(routing); }

  // Parameters 7 and 8, 0..1 (values outside are clamped, non-finite ones ignored).
  void setDistance(float value) noexcept;
  void setFrequency(float value) noexcept;
  // The listener at the normalised point's x, y, z (0..1 each).
  void setListenerPosition(const speakerPoint& point) noexcept;

  // The host block with `inputs` input channels (at most 64 are used).
  void processBlock(juce::AudioBuffer<float>& buffer, int inputs) noexcept;
  // Chunks rendered as silence because a rebuild held the lock.
  uint64_t getSilencedChunkCount() const noexcept { return silencedChunks.load(); }

  // Head tracking.
  void scan();
  void reset();
  void connectTracker();
  bool isHeadsetConnected() const noexcept;
  juce::String getHeadsetName() const;
  juce::String getBatteryString() const;
  // Degrees: the tracker's angles while it is connected, else those last set.
  void getEulerAngle(float& pitch, float& yaw, float& roll) const noexcept;
  // Stores the angles; unless a tracker is connected, the head turns to them.
  void setEulerAngle(float pitch, float yaw, float roll) noexcept;
  // The head orientation the next chunk renders with, (x, y, z, w) of unit length.
  _HXQuaternion getOrientation() const noexcept { return orientation.load(); }

 private:
  struct ListenerControls {
    float position[3];  // engine coordinates, metres
    float distance;
    float frequency;
  };
  struct EulerAngles {
    float pitch;
    float yaw;
    float roll;
  };
  struct ChunkBuffers;

  void createEngine();
  void checkHrtfFolder(const juce::File& defaultSetSeed);
  void destroyEngine();
  // Loads the folder's sets and selects the one named `selection` (none when it is not loaded).
  void loadSets(const juce::String& selection);
  // With the rebuild lock held.
  void selectHrtf(int index);
  void updateRenderable();
  // Takes the lock itself; logs a new reason for silence.
  void refreshStatus();
  void computeAttenuation();
  void applyHandOvers();
  void buildSpeakerOrder();
  void writeSpeakerFeeds(const float* const* channels, int channelCount);
  void doBinauralProcess(const float* const* channels);
  void feedPiece(const juce::AudioBuffer<float>& buffer, int inputs, int offset, int frames);

  SpeakersManager* const speakers;
  std::atomic<const IOConfig*> routingTable{nullptr};
  bool ok = true;
  juce::String startupFailure;

  // Guarded by rebuildLock: the engine, the loaded sets, the placement and everything the
  // chunk render reads or writes.
  juce::SpinLock rebuildLock;
  tessaro_context* context = nullptr;
  std::array<tessaro_source*, maxSpeakers> sources{};
  tessaro_listener* listener = nullptr;
  std::array<tessaro_hrtf*, maxHrtfSets> hrtfs{};
  int hrtfCount = 0;
  int currentHrtf = -1;
  bool renderable = false;
  int speakerCount = 0;
  std::array<std::array<float, 3>, maxSpeakers> speakerPositions{};
  std::array<float, maxSpeakers> gains{};
  std::array<float, maxSpeakers> distances{};
  std::array<float, maxSpeakers> coefficients{};
  std::array<float, maxSpeakers> filterStates{};
  std::array<int, maxSpeakers> speakerOrder{};
  IOConfig::Table routingCopy = IOConfig::identity();
  ListenerControls appliedControls{};
  uint32_t appliedControlsVersion = 0;
  uint32_t appliedOrientationVersion = 0;
  MyRingBuffers inputRing{2048, false};
  std::unique_ptr<ChunkBuffers> chunks;

  // Changed only on the message thread; written there under rebuildLock too.
  juce::StringArray loadedHrtfNames;
  mutable juce::CriticalSection statusLock;
  Status status;
  bool prepared = false;

  // The audio thread's own: where the stream stands within the current chunk.
  MyRingBuffers outputRing{65536, false};
  int chunkPhase = 0;
  bool chunkIntact = true;
  std::atomic<bool> restartPending{false};
  std::atomic<uint64_t> silencedChunks{0};

  BinauralHandOver<ListenerControls> controls{ListenerControls{{0, 0, 0}, 0, 0}};
  BinauralHandOver<_HXQuaternion> orientation{_HXQuaternion{0, 0, 0, 1}};
  BinauralHandOver<EulerAngles> angles{EulerAngles{0, 0, 0}};

  // Made last and destroyed first, so that no tracker event reaches a half-built bridge.
  std::unique_ptr<BinauralHeadTracker> headTracker;
};
