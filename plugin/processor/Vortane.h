#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

#include "Binaural.h"
#include "IOConfig.h"
#include "MyEffect.h"
#include "SpeakersManager.h"
#include "ViewParameters.h"
#include "VortaneProgram.h"

// The product's processor: the track's input channels are the loudspeakers of the chosen speaker
// layout, rendered by the engine (through the bridge `renderer`) to two headphone channels, with
// the listener's position and head orientation as host parameters and the orientation following
// a head tracker. It owns the 32 layout slots (`speakers`), the routing (`ioConfig`), the one
// program, the HRTF list and the editor's saved camera, and it writes and reads the saved state.
//
// Buses: one input of 1 to 64 channels in any arrangement that is not ambisonic, one stereo
// output. The default input is 7.1.4 (12 channels), which a VST3 host shows as what it is.
// When the host's input is a standard surround format (5.1, 7.1, 7.1.4, ...), input channels
// reach the speakers of the layout by their channel type and direction; the LFE is left out.
//
// Threads:
//  - processBlock runs on the audio thread. It never waits, locks or allocates: it reads the
//    routing, the layout's speaker count and the peaks lock-free.
//  - Configuration (prepareToPlay, state, programs, layout and HRTF changes, HRTF import) comes
//    from the message thread or the host's thread; it holds `getConfigurationLock()`, and a
//    change of many parts (a state restore, a layout change with its routing) reaches the audio
//    thread whole: blocks that meet it are output as silence. The editor holds the same lock
//    while it edits `speakers` or `ioConfig` in place.
//  - Parameter changes that arrive on another thread than the message thread (host automation
//    delivered with a block, a host's controller thread) apply the small ones at once (listener,
//    distance, frequency, orientation); layout, HRTF, reset, scan and source placement are
//    handed to the message thread and applied by the next 50 ms tick.
//  - getSpeakersLevels is called by the 3D view's render thread, once per drawn frame.
class Vortane : public MyEffect {
 public:
  static constexpr int numParameters = 13;
  static constexpr int maxChannels = 64;
  static constexpr int numSlots = SpeakersManager::numSlots;
  // Four-character codes, first character in the most significant byte.
  static constexpr std::int32_t pluginCode = 0x5178746E;         // 'Qxtn'
  static constexpr std::int32_t programIdentifier = 0x5A433553;  // 'ZC5S'
  static constexpr std::int32_t stateVersion = 102;
  // Editor sizes (pixels): the smallest editor, and the largest stored size that is kept.
  static constexpr int minimumEditorWidth = 600;
  static constexpr int minimumEditorHeight = 500;
  static constexpr int largestEditorSide = 4000;

  enum ParameterIndex {
    headSelected = 0,
    speakersLayout = 1,
    resetPosition = 2,
    scanHeadset = 3,
    listenerX = 4,
    listenerY = 5,
    listenerZ = 6,
    distanceControl = 7,
    frequencyControl = 8,
    listenerPitch = 9,
    listenerYaw = 10,
    listenerRoll = 11,
    hrtfSet = 12,
  };

  // On the message (or host) thread. Creates the renderer (engine, HRTF sets, tracker scan);
  // when it cannot start, the processor stays not ready: it outputs silence, ignores
  // parameter changes and says why in getRendererStatus.
  Vortane(int inputs = 2, int outputs = 2);
  ~Vortane() override;

  // ---- juce::AudioProcessor ----------------------------------------------------------------
  const juce::String getName() const override { return "Zelt Vortane"; }
  void prepareToPlay(double sampleRate, int maximumBlockSize) override;
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  using MyEffect::processBlock;
  bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
  juce::AudioProcessorEditor* createEditor() override;
  bool hasEditor() const override;
  int getNumPrograms() override { return numPrograms; }
  int getCurrentProgram() override { return currentProgram; }
  void setCurrentProgram(int index) override;
  const juce::String getProgramName(int index) override;
  void changeProgramName(int index, const juce::String& name) override;
  void getStateInformation(juce::MemoryBlock& destination) override;
  void getCurrentProgramStateInformation(juce::MemoryBlock& destination) override;
  void setStateInformation(const void* data, int size) override;
  void setCurrentProgramStateInformation(const void* data, int size) override;
  juce::int32 getAAXPluginIDForMainBusConfig(const juce::AudioChannelSet& input,
                                             const juce::AudioChannelSet& output,
                                             bool audioSuite) const override;

  // ---- MyEffect: the parameter table ----------------------------------------------------------
  bool getIndexedParameterDiscrete(int index) override;
  int getIndexedParameterNumSteps(int index) override;
  juce::String getIndexedParameterTextFromValue(int index, float value, int maxLength) override;
  float getIndexedParameterValueFromText(int index, const juce::String& text) override;
  juce::String getIndexedParameterText(int index) override;
  // Values are normalised 0..1, except parameter 12, which takes an HRTF list index from the
  // editor (0, 1, 2, ...); a host's normalised value (0..1) spans the whole list.
  void setIndexedParameter(int index, float value) override;
  float getIndexedParameter(int index) override;
  juce::String getIndexedParameterName(int index) override;
  float getIndexedDefaultValue(int index) override;
  bool isMetaIndexedParameter(int) const override { return false; }
  bool isIndexedParameterAutomatable(int index) const override;

  // ---- MyEffect: presets and programs ---------------------------------------------------------
  void getPresetStates(int* states) override;
  void initPreset() override {}
  void SetPreset(long, long) override {}
  std::uint8_t* getPresetPointer(int) override { return nullptr; }
  std::uint8_t* getPresetPointerAP(int) override { return nullptr; }
  int getPresetSize() override { return 0; }
  int getProgramSize() override { return 324; }
  int getProgramID() override { return programIdentifier; }
  bool compareStateInformation(void*, int) override { return true; }
  bool checkInOutCompatibility() override { return false; }
  bool getAcceptMultichannelFiles() override { return true; }
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;

  // ---- What the editor uses ------------------------------------------------------------------
  // The meters, one per speaker of the current layout: each call takes the peak of the
  // speaker's input channel since the last call and halves that peak (a meter that decays by
  // half per drawn frame). 64 floats, owned by the processor. The 3D view's render thread.
  float* getSpeakersLevels();
  // The first input channel routed to speaker `speaker`, 0 when none is. Any thread.
  int getChannelForSpeaker(int speaker) const;
  // Entry `channel` of the output routing table. Any thread.
  int getSpeakerForChannel(int channel) const;
  // The next output channel after `channel`, going round, whose speaker is in the layout;
  // `channel` itself when none is.
  int getUsedChannel(int channel) const;
  // Lists the HRTF folder's sets (in name order, the order of parameter 12) into `hrtfNames`
  // and lets the renderer reload them. Nothing while not ready.
  void buildHRTFNameList();
  // Validates and copies an HRTF set into the folder, then selects it. A failure is shown in an
  // asynchronous alert (logged when there is no display) and changes nothing.
  bool importHRTF(const juce::File& file);
  // Whether the renderer started; fixed at construction.
  bool isReady() const noexcept { return ready; }
  // Whether audio is rendered now, and the reason when it is not (shown by the editor).
  Binaural::Status getRendererStatus() const;
  // The editor stores its unscaled size here whenever it is resized.
  void setEditorSize(int width, int height);
  // The host's view of parameter 12: a normalised value spread over the list. Any thread; a
  // change from another thread than the message thread is applied by the next tick.
  void setHostHrtfValue(float value);
  std::atomic<float> hostHrtfValue{0.0f};
  // The lock that configuration changes hold (see the class comment); recursive.
  const juce::CriticalSection& getConfigurationLock() const noexcept { return configurationLock; }

  // Operations of the product that it does not use itself.
  void IOConfigReset();
  void setSampleRate(float rate);
  void setAllParameter(const float* values);
  void InitDSP() {}

  // ---- Data the editor reads and writes (message thread, holding the configuration lock) ----
  SpeakersManager speakers;
  IOConfig ioConfig;
  std::unique_ptr<Binaural> renderer;
  juce::StringArray hrtfNames;
  juce::String currentHrtfName;
  // The editor's camera: copied in when the editor closes, saved in the state.
  ViewParameters viewParameters;

 private:
  class ConfigurationChange;
  struct PendingRestore;
  // Applies the parameter changes handed over to the message thread, every 50 ms.
  class DeferredParameters : public juce::Timer {
   public:
    explicit DeferredParameters(Vortane& processor) : owner(processor) {}
    void timerCallback() override { owner.applyDeferredParameters(); }

   private:
    Vortane& owner;
  };

  static BusesProperties vortaneBuses();
  void addParameters();
  bool isConfigurationThread() const;
  void applyDeferredParameters();
  // The effect of a parameter change, on a thread that may change the configuration; false
  // when the change was refused or ignored.
  bool applyParameter(int index, float value);
  bool applyLayout(float value);
  void applyHrtfIndex(float value);
  void applyListenerPosition();
  void applyOrientation();
  // Applies a program's values in the program's order; whether its layout was taken.
  bool applyProgram(int index);
  void setRoutingCounts();
  void announceLayout();
  void publishHrtfList();
  // Writes the values, the selected HRTF set and the editor size into the current program
  // before it is saved or applied again.
  void storeValuesInProgram();
  void writeState(juce::MemoryBlock& destination, bool currentProgramOnly);
  void readState(const void* data, int size, bool currentProgramOnly);
  void copyCameraFromEditor();
  void handCameraToEditor(const ViewParameters& record);
  void resizeEditor(int width, int height);

  // The value fields of parameters 1 and 4 to 11.
  std::atomic<float> layoutValue{VortaneProgram{}.layout};
  std::atomic<float> distanceValue{0.5f};
  std::atomic<float> frequencyValue{0.5f};
  std::array<std::atomic<float>, 3> listenerPoint{0.5f, 0.5f, 0.5f};
  std::atomic<float> pitchValue{0.5f}, yawValue{0.5f}, rollValue{0.5f};

  std::array<float, maxChannels> speakerLevels{};
  std::array<std::atomic<float>, maxChannels> inputPeaks{};
  std::array<VortaneProgram, 1> programs{};
  bool ready = false;
  bool autoLayoutPending = false;
  std::unique_ptr<PendingRestore> pendingRestore;
  std::atomic<int> hrtfCount{0};

  juce::CriticalSection configurationLock;
  int configurationDepth = 0;  // guarded by configurationLock
  // Set while a configuration change is applied; the audio thread then outputs silence.
  std::atomic<bool> configurationChanging{false};
  std::atomic<bool> audioInside{false};
  // Parameter changes waiting for the message thread; NaN when none waits.
  std::array<std::atomic<float>, numParameters> deferredValues;
  std::atomic<float> deferredHostHrtf{std::numeric_limits<float>::quiet_NaN()};
  DeferredParameters deferredParameters{*this};
  // False once destruction began; messages posted to the message thread check it there (the
  // destructor clears it holding the message-manager lock).
  std::shared_ptr<std::atomic<bool>> aliveToken = std::make_shared<std::atomic<bool>>(true);
  // Guards viewParameters against a camera copied on the message thread.
  juce::CriticalSection viewLock;

  JUCE_DECLARE_NON_COPYABLE(Vortane)
};
