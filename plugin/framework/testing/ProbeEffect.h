#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

#include "MyEffect.h"

// A small product on the framework for tests: parameters described by a table, each host
// parameter forwarding to the indexed contract, values held in atomics, and counters of what the
// framework did. The same class runs in unit tests and, wrapped by JUCE's VST3 client, in the
// probe bundle that the bundle tests load through the test host.
//
// Its state chunk is three framed blocks: the parameter values (floats), the MIDI bindings, and a
// text report of framework facts ("pluginType=VST3\nhostName=...\n...") for the bundle tests.
//
// The parameter named "Learn" (if any) switches MIDI learn mode: on, it makes parameter
// learnTarget the current parameter, as if the user had just moved it.
struct ProbeParameterSpec {
  const char* name;
  int steps;
  bool discrete;
  bool automatable;
  float defaultValue;
};

class ProbeEffect : public MyEffect {
 public:
  static std::vector<ProbeParameterSpec> defaultParameters();

  explicit ProbeEffect(std::vector<ProbeParameterSpec> specs = defaultParameters(),
                       bool finishConstruction = true);
  ~ProbeEffect() override;

  // The counters.
  std::atomic<int> changeMessages{0};
  std::atomic<int> syncUpdates{0};
  std::atomic<int> cyclesInside{0};
  std::atomic<int> mostCyclesAtOnce{0};
  std::atomic<int> threadCallbacks{0};
  std::atomic<int> presetsInitialised{0};
  std::atomic<bool> lastSetOnMessageThread{false};
  std::atomic<int> blocks{0}, bypassedBlocks{0};
  int oscMessagesHandled = 0;  // on the message thread, once the endpoint has acted on one
  int learnTarget = 0;

  // Framework facts as the bundle's state reports them.
  juce::String report();
  // Sends the messages with one stereo block of silence; the next block's MIDI pass, which
  // follows at once, applies them.
  void sendMidi(const std::vector<juce::MidiMessage>& messages);

  // ---- juce::AudioProcessor
  void prepareToPlay(double rate, int samplesPerBlock) override;
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  using MyEffect::processBlock;
  juce::AudioProcessorEditor* createEditor() override { return nullptr; }
  bool hasEditor() const override { return false; }
  int getNumPrograms() override { return 1; }
  int getCurrentProgram() override { return 0; }
  void setCurrentProgram(int) override {}
  const juce::String getProgramName(int) override { return "Probe"; }
  void changeProgramName(int, const juce::String&) override {}
  void getStateInformation(juce::MemoryBlock& destination) override;
  void setStateInformation(const void* data, int size) override;
  bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

  // ---- MyEffect
  bool getIndexedParameterDiscrete(int index) override;
  int getIndexedParameterNumSteps(int index) override;
  juce::String getIndexedParameterTextFromValue(int index, float value, int maxLength) override;
  float getIndexedParameterValueFromText(int index, const juce::String& text) override;
  juce::String getIndexedParameterText(int index) override;
  void setIndexedParameter(int index, float value) override;
  float getIndexedParameter(int index) override;
  juce::String getIndexedParameterName(int index) override;
  float getIndexedDefaultValue(int index) override;
  bool isIndexedParameterAutomatable(int index) const override;
  bool isPreset(int index) override;
  void getPresetStates(int* states) override;
  void initPreset() override { ++presetsInitialised; }
  void SetPreset(long, long) override {}
  std::uint8_t* getPresetPointer(int) override { return nullptr; }
  std::uint8_t* getPresetPointerAP(int) override { return nullptr; }
  int getProgramSize() override { return 0; }
  int getProgramID() override { return 0x50726F62; }
  void threadCallback() override;
  void UpdateSyncParameters() override { ++syncUpdates; }
  void oscMessageReceived(const juce::OSCMessage& message) override {
    MyEffect::oscMessageReceived(message);
    ++oscMessagesHandled;
  }

 private:
  class ChangeCounter : public juce::ChangeListener {
   public:
    explicit ChangeCounter(ProbeEffect& e) : effect(e) {}
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++effect.changeMessages; }

   private:
    ProbeEffect& effect;
  };

  static BusesProperties probeBuses();
  bool holds(int index) const { return index >= 0 && index < static_cast<int>(specs.size()); }

  std::vector<ProbeParameterSpec> specs;
  std::unique_ptr<std::atomic<float>[]> values;
  ChangeCounter changeCounter{*this};
  int learnIndex = -1;
};
