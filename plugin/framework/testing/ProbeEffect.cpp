/*
 * Backs the host's parameters with a table of specs and an array of atomics that share one index.
 * A host call enters through ProbeParameter, goes to the matching indexed method and ends at the
 * atomic; state restore writes through the same setter, so clipping and learn mode apply there
 * too. Block processing and the framework's thread cycle are counted and then passed on to
 * MyEffect.
 */
#include "ProbeEffect.h"

#include <algorithm>
#include <cstring>

#include "PluginManager.h"
#include "ValueTexts.h"
#include "myMemoryBlock.h"

namespace {

// The host parameter object: every question goes to the processor's indexed contract.
class ProbeParameter : public juce::RangedAudioParameter {
 public:
  // The index as text is the parameter's ID. The base class gets an empty name because getName
  // asks the effect instead.
  ProbeParameter(MyEffect& owner, int parameterIndex)
      : juce::RangedAudioParameter(juce::String(parameterIndex), juce::String()),
        effect(owner),
        index(parameterIndex) {}

  float getValue() const override { return effect.getIndexedParameter(index); }
  void setValue(float value) override { effect.setIndexedParameter(index, value); }
  float getDefaultValue() const override { return effect.getIndexedDefaultValue(index); }
  juce::String getName(int) const override { return effect.getIndexedParameterName(index); }
  juce::String getLabel() const override { return {}; }
  int getNumSteps() const override { return effect.getIndexedParameterNumSteps(index); }
  bool isDiscrete() const override { return effect.getIndexedParameterDiscrete(index); }
  juce::String getText(float value, int) const override {
    return effect.getIndexedParameterTextFromValue(index, value, 64);
  }
  float getValueForText(const juce::String& text) const override {
    return effect.getIndexedParameterValueFromText(index, text);
  }
  bool isAutomatable() const override { return effect.isIndexedParameterAutomatable(index); }
  juce::String getCurrentValueAsText() const override {
    return effect.getIndexedParameterText(index);
  }
  // Values are already normalised in the indexed contract, so the 0 to 1 range leaves them as they
  // are.
  const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

 private:
  MyEffect& effect;
  const int index;
  juce::NormalisableRange<float> range{0.0f, 1.0f};
};

}  // namespace

juce::AudioProcessor::BusesProperties ProbeEffect::probeBuses() {
  return BusesProperties()
      .withInput("Input", juce::AudioChannelSet::stereo())
      .withOutput("Output", juce::AudioChannelSet::stereo());
}

std::vector<ProbeParameterSpec> ProbeEffect::defaultParameters() {
  return {{"Gain", 1024, false, true, 0.5f}, {"Position", 1024, false, true, 0.5f},
          {"Switch", 2, true, false, 0.0f},  {"Mode", 8, true, false, 0.0f},
          {"Choice", 4, true, false, 0.0f},  {"Learn", 2, true, false, 0.0f}};
}

// The array is sized from the member specs, which must therefore stay declared before values in
// the class.
ProbeEffect::ProbeEffect(std::vector<ProbeParameterSpec> parameterSpecs, bool finishConstruction)
    : MyEffect(probeBuses()),
      specs(std::move(parameterSpecs)),
      values(new std::atomic<float>[specs.size()]) {
  for (size_t i = 0; i < specs.size(); ++i) {
    // Stored before the parameter is added, so getValue has a defined value to read from the
    // start. Adding in loop order keeps the host's parameter order equal to the spec index.
    values[i].store(specs[i].defaultValue);
    if (juce::String(specs[i].name) == "Learn") learnIndex = static_cast<int>(i);
    addParameter(new ProbeParameter(*this, static_cast<int>(i)));
  }
  {
    // A ChangeBroadcaster's listener list may be changed only on the message thread or with the
    // message manager locked, and the effect may be built on another thread.
    const juce::MessageManagerLock messageManager;
    addChangeListener(&changeCounter);
  }
  for (int i = 0; i < static_cast<int>(specs.size()); ++i) NonInterpolateParameter(i, true);
  InitMIDI();
  // With finishConstruction false, startProcess is left to the caller.
  if (finishConstruction) startProcess();
}

ProbeEffect::~ProbeEffect() {
  // Comes first, while the counters and values that threadCallback and the setters use still
  // exist.
  stopFrameworkThreads();
  const juce::MessageManagerLock messageManager;
  removeChangeListener(&changeCounter);
}

void ProbeEffect::prepareToPlay(double rate, int) {
  sampleRate = rate;
  numInputs = getMainBusNumInputChannels();
  numOutputs = getMainBusNumOutputChannels();
  // The collector needs the sample rate to turn message times into frame positions, so it is reset
  // whenever the rate is given.
  midiCollector.reset(rate);
}

void ProbeEffect::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  ++blocks;
  if (bypassed) ++bypassedBlocks;
  MyEffect::processBlock(buffer, midi);
}

void ProbeEffect::sendMidi(const std::vector<juce::MidiMessage>& messages) {
  juce::AudioBuffer<float> audio(2, 32);
  audio.clear();
  juce::MidiBuffer midi;
  int frame = 0;
  // One frame apart, so the messages keep their order; the block's 32 frames give room for 32 of
  // them.
  for (const auto& message : messages) midi.addEvent(message, frame++);
  processBlock(audio, midi);
  juce::MidiBuffer none;
  processBlock(audio, none);
}

bool ProbeEffect::isBusesLayoutSupported(const BusesLayout& layouts) const {
  const auto& in = layouts.getMainInputChannelSet();
  const auto& out = layouts.getMainOutputChannelSet();
  // Any input from 1 to 64 channels is accepted, but the output must have exactly two.
  return !in.isDisabled() && in.size() <= 64 && out.size() == 2;
}

juce::String ProbeEffect::report() {
  juce::String text;
  text << "pluginType=" << getPluginType() << "\n";
  text << "hostName=" << getHostName() << "\n";
  text << "trackName=" << getTrackName() << "\n";
  text << "tail=" << getTailLengthSeconds() << "\n";
  text << "instances="
       << static_cast<int>(juce::SharedResourcePointer<PluginManager>()->getPlugins().size())
       << "\n";
  text << "workerRunning=" << (worker().isThreadRunning() ? 1 : 0) << "\n";
  text << "inputs=" << numInputs.load() << "\n";
  return text;
}

void ProbeEffect::getStateInformation(juce::MemoryBlock& destination) {
  myMemoryBlock writer;
  writer.target = &destination;
  std::vector<float> stored;
  for (size_t i = 0; i < specs.size(); ++i) stored.push_back(values[i].load());
  // The order of these three blocks is the format setStateInformation reads back. With the six
  // default parameters this block holds 24 bytes, so the bindings' length field starts at byte 28.
  // An empty table still writes a block, of length 0, which keeps the bindings second.
  writer.appendBlock(stored.data(), static_cast<long>(stored.size() * sizeof(float)));
  const auto bindings = getMidiInformation();
  writer.appendBlock(bindings.getData(), static_cast<long>(bindings.getSize()));
  const auto text = report().toStdString();
  writer.appendBlock(text.data(), static_cast<long>(text.size()));
}

void ProbeEffect::setStateInformation(const void* data, int size) {
  if (data == nullptr || size <= 0) return;
  myMemoryBlock reader;
  reader.setDataBlock(data, 0, static_cast<size_t>(size));
  std::uint32_t length = 0;
  const auto* stored = reader.getNextBlock(length);
  if (stored == nullptr) return;
  // Chunks from a different table size are accepted: 10 bytes hold two whole floats, so two
  // parameters are set, the odd bytes are ignored and the rest keep their values.
  const size_t count = std::min<size_t>(length / sizeof(float), specs.size());
  for (size_t i = 0; i < count; ++i) {
    float value = 0;
    // Copied bytewise because block data follows its length field without padding and may not be
    // aligned for a float.
    std::memcpy(&value, stored + i * sizeof(float), sizeof value);
    setIndexedParameter(static_cast<int>(i), value);
  }
  // The text report that follows is not read back; it describes the instance that saved it.
  if (const auto* bindings = reader.getNextBlock(length)) setMidiInformation(bindings, length);
}

bool ProbeEffect::getIndexedParameterDiscrete(int index) {
  return holds(index) && specs[static_cast<size_t>(index)].discrete;
}

int ProbeEffect::getIndexedParameterNumSteps(int index) {
  return holds(index) ? specs[static_cast<size_t>(index)].steps : 1024;
}

juce::String ProbeEffect::getIndexedParameterTextFromValue(int index, float value, int) {
  char text[kValueTextSize];
  FloatToPerCentStr(value, text);
  return holds(index) ? juce::String(text) : juce::String(" ");
}

float ProbeEffect::getIndexedParameterValueFromText(int index, const juce::String& text) {
  // Starts from the current value, which is the result if PerCentStrToFloat leaves the variable
  // untouched.
  float value = getIndexedParameter(index);
  PerCentStrToFloat(text.toRawUTF8(), &value);
  return value;
}

juce::String ProbeEffect::getIndexedParameterText(int index) {
  return getIndexedParameterTextFromValue(index, getIndexedParameter(index), 64);
}

void ProbeEffect::setIndexedParameter(int index, float value) {
  if (!holds(index)) return;
  lastSetOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
  // Clip takes the bounds first, then the value: 7 is stored as 1.
  const float clipped = Clip(0.0f, 1.0f, value);
  values[static_cast<size_t>(index)].store(clipped);
  NonInterpolateParameter(index, true);
  // Learn mode is on above one half, so 0.5 itself switches it off. Without a "Learn" parameter
  // learnIndex is -1, which cannot match here because holds has already refused negative indices.
  if (index == learnIndex) {
    setMidiBind(clipped > 0.5f);
    if (clipped > 0.5f) currentParameter = learnTarget;
  }
  updateEditor();
}

float ProbeEffect::getIndexedParameter(int index) {
  return holds(index) ? values[static_cast<size_t>(index)].load() : 0.0f;
}

juce::String ProbeEffect::getIndexedParameterName(int index) {
  return holds(index) ? juce::String(specs[static_cast<size_t>(index)].name) : juce::String();
}

float ProbeEffect::getIndexedDefaultValue(int index) {
  return holds(index) ? specs[static_cast<size_t>(index)].defaultValue : 0.0f;
}

bool ProbeEffect::isIndexedParameterAutomatable(int index) const {
  return holds(index) && specs[static_cast<size_t>(index)].automatable;
}

bool ProbeEffect::isPreset(int index) {
  return getIndexedParameterName(index).trim().equalsIgnoreCase("preset");
}

// The caller's array must have room for 16 ints.
void ProbeEffect::getPresetStates(int* states) { std::fill(states, states + 16, 0); }

void ProbeEffect::threadCallback() {
  const int inside = ++cyclesInside;
  int most = mostCyclesAtOnce.load();
  // Raises the maximum without losing another thread's higher one. A failed exchange reloads
  // `most`: with inside at 2 and most at 1, a thread that stores 3 first makes the next comparison
  // 2 > 3, and the loop ends. A maximum above 1 means cycles overlapped.
  while (inside > most && !mostCyclesAtOnce.compare_exchange_weak(most, inside)) {
  }
  ++threadCallbacks;
  MyEffect::threadCallback();
  --cyclesInside;
}
