#include "Vortane.h"

#include <algorithm>
#include <cmath>

#include "MyPluginHostType.h"
#include "SurroundBusRouting.h"
#include "ValueUtilities.h"
#include "VortaneConfigurationChange.h"
#include "VortanePendingRestore.h"
#include "ZeltParameter.h"

namespace {

// What the AAX wrapper would identify the product by, per main input; VST3 hosts never ask.
constexpr juce::int32 fourCharacters(const char (&code)[5]) {
  return (static_cast<juce::int32>(code[0]) << 24) | (static_cast<juce::int32>(code[1]) << 16) |
         (static_cast<juce::int32>(code[2]) << 8) | static_cast<juce::int32>(code[3]);
}

}  // namespace

juce::AudioProcessor::BusesProperties Vortane::vortaneBuses() {
  // 7.1.4 rather than a discrete set: JUCE's VST3 wrapper maps discrete sets to speakers that a
  // host reads as other named speakers, while a named set shows with its real channel count.
  return BusesProperties()
      .withInput("Input", juce::AudioChannelSet::create7point1point4(), true)
      .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

Vortane::Vortane(int inputs, int outputs) : MyEffect(vortaneBuses()) {
  for (auto& value : deferredValues) value.store(std::numeric_limits<float>::quiet_NaN());
  numInputs = inputs;
  numOutputs = outputs;
  numPrograms = 1;
  currentProgram = 0;
  // The bridge's latency is constant; JUCE's VST3 hosting reads it before the first prepare.
  setLatencySamples(Binaural::getLatencySamples());
  addParameters();
  speakers.setNumChannels(numInputs);
  renderer = std::make_unique<Binaural>(&speakers);
  ready = renderer->isOk();
  renderer->setRouting(&ioConfig);
  {
    const juce::MessageManagerLock messageManager;
    renderer->addChangeListener(this);
  }
  currentHrtfName = "default";
  {
    const ConfigurationChange change(*this);
    applyProgram(0);
  }
  buildHRTFNameList();
  autoLayoutPending = true;
  InitMIDI();
  deferredParameters.startTimer(timerIntervalMilliseconds);
  startProcess();
}

Vortane::~Vortane() {
  {
    const juce::MessageManagerLock messageManager;
    aliveToken->store(false);
    deferredParameters.stopTimer();
    renderer->removeChangeListener(this);
  }
  stopFrameworkThreads();
  renderer.reset();
}

// The editor layer defines this; the reference is weak so that the processor's own tests, which
// link no editor, have none (the editor layer makes the bundle's link pull its definition in).
juce::AudioProcessorEditor* createVortaneEditor(Vortane& processor) __attribute__((weak));

juce::AudioProcessorEditor* Vortane::createEditor() {
  return createVortaneEditor != nullptr ? createVortaneEditor(*this) : nullptr;
}

bool Vortane::hasEditor() const { return createVortaneEditor != nullptr; }

bool Vortane::isBusesLayoutSupported(const BusesLayout& layouts) const {
  const auto input = layouts.getMainInputChannelSet();
  const auto output = layouts.getMainOutputChannelSet();
  // Large ordinary sets hold ACN speaker types too: only a whole ambisonic set has an order.
  return !input.isDisabled() && !output.isDisabled() && input.size() <= maxChannels &&
         output.size() == 2 && input.getAmbisonicOrder() < 0;
}

juce::int32 Vortane::getAAXPluginIDForMainBusConfig(const juce::AudioChannelSet& input,
                                                    const juce::AudioChannelSet& output,
                                                    bool audioSuite) const {
  static constexpr const char* plugInIds[] = {"Zbi1", "Zbi2", "Zbi3", "Zbi4", "Zbi5",
                                              "Zbi6", "Zbi7", "Zbi8", "Zbi9"};
  int variant = -1;
  if (input == juce::AudioChannelSet::create7point1SDDS())
    variant = 7;
  else if (input == juce::AudioChannelSet::create7point1())
    variant = 8;
  else if (input.size() >= 1 && input.size() <= 7)
    variant = input.size() - 1;
  if (variant < 0) return AudioProcessor::getAAXPluginIDForMainBusConfig(input, output, audioSuite);
  char code[5] = {};
  std::copy(plugInIds[variant], plugInIds[variant] + 4, code);
  if (audioSuite) code[2] = 's';
  return fourCharacters(code);
}

void Vortane::prepareToPlay(double rate, int) {
  const ConfigurationChange change(*this);
  numOutputs = getBusCount(false) > 0 ? getChannelCountOfBus(false, 0) : 0;
  const double usedRate = rate > 22000.0 ? rate : 44100.0;
  setSampleRate(static_cast<float>(usedRate));
  renderer->prepareToPlay(usedRate);
  const int inputs = getBusCount(true) > 0 ? getChannelCountOfBus(true, 0) : 0;
  if (inputs == numInputs.load()) {
    autoLayoutPending = false;
    renderer->setSourcesPosition();
  } else {
    const int previousSpeakers = speakers.getCurrentSpeakerCount();
    numInputs = inputs;
    speakers.setNumChannels(inputs);
    float layout = layoutValue.load();
    const bool restoredFits = pendingRestore != nullptr && pendingRestore->fits(speakers, inputs);
    if (restoredFits) {
      layout = pendingRestore->layout;
    } else if (previousSpeakers > inputs || autoLayoutPending) {
      const bool live = MyPluginHostType().isAbletonLive();
      layout = IndexPopupToFloat(speakers.getBestSetForChannels(live ? 2 : inputs), numSlots);
    }
    applyParameter(speakersLayout, layout);
    announceLayout();
    autoLayoutPending = false;
    renderer->setSourcesPosition();
    setRoutingCounts();
    // A state restored before the host's bus was known keeps the routing saved with its layout.
    if (restoredFits) pendingRestore->restoreRouting(ioConfig);
  }
  pendingRestore.reset();
  midiCollector.reset(usedRate);
}

// The host learns a layout the processor chose as it learns one the user chose: from the message
// thread, where JUCE's wrapper tells the host's controller at once.
void Vortane::announceLayout() {
  const auto announce = [this] {
    getParameters()[speakersLayout]->sendValueChangedMessageToListeners(layoutValue.load());
  };
  if (juce::MessageManager::existsAndIsCurrentThread()) {
    announce();
    return;
  }
  juce::MessageManager::callAsync([alive = aliveToken, announce] {
    if (alive->load()) announce();
  });
}

void Vortane::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  const juce::ScopedNoDenormals noDenormals;
  const int frames = buffer.getNumSamples();
  const int inputs =
      std::clamp(std::min(numInputs.load(), buffer.getNumChannels()), 0, maxChannels);
  for (int c = 0; c < inputs; ++c) {
    const float peak = buffer.hasBeenCleared() ? 0.0f : buffer.getMagnitude(c, 0, frames);
    auto& stored = inputPeaks[static_cast<size_t>(c)];
    if (peak > stored.load(std::memory_order_relaxed))
      stored.store(peak, std::memory_order_relaxed);
  }
  MyEffect::processBlock(buffer, midi);
  if (bypassed) return;
  // A processor without a renderer gives silence, never the raw input at full level in the
  // listener's ears; getRendererStatus says why.
  if (!ready) {
    buffer.clear();
    return;
  }
  audioInside.store(true);
  if (configurationChanging.load())
    buffer.clear();
  else
    renderer->processBlock(buffer, inputs);
  audioInside.store(false);
}

void Vortane::setRoutingCounts() {
  const int inputs = numInputs.load();
  const int outputs = numOutputs.load();
  const int count = speakers.getCurrentSpeakerCount();
  const bool resets =
      ioConfig.getInputCount() != inputs || ioConfig.getInputTargetCount() != inputs ||
      ioConfig.getOutputCount() != outputs || ioConfig.getOutputTargetCount() != count;
  ioConfig.setNumInput(inputs, inputs);
  ioConfig.setNumOutput(outputs, count);
  if (!resets || getBusCount(true) == 0) return;
  // Identity routing plays a 5.1 bus's centre from the rear left of "5 Channels": a standard
  // surround bus is routed by where its channels are meant to play.
  const auto bus = getChannelLayoutOfBus(true, 0);
  if (bus.size() == inputs && SurroundBusRouting::isStandardSurroundFormat(bus))
    ioConfig.setTables(SurroundBusRouting::routeByDirection(bus, speakers.getCurrentSet()),
                       ioConfig.getTable(IOConfig::Side::output));
}

void Vortane::IOConfigReset() {
  const ConfigurationChange change(*this);
  setRoutingCounts();
}

void Vortane::setSampleRate(float rate) {
  if (rate == static_cast<float>(sampleRate)) return;
  SetUtilSampleRate(static_cast<long>(rate));
  sampleRate = rate;
}

float* Vortane::getSpeakersLevels() {
  const int count = std::clamp(speakers.getCurrentSpeakerCount(), 0, maxChannels);
  for (int s = 0; s < count; ++s) {
    auto& peak = inputPeaks[static_cast<size_t>(getChannelForSpeaker(s))];
    const float level = peak.load(std::memory_order_relaxed);
    speakerLevels[static_cast<size_t>(s)] = level;
    peak.store(level * 0.5f, std::memory_order_relaxed);
  }
  return speakerLevels.data();
}

int Vortane::getChannelForSpeaker(int speaker) const {
  const int inputs = std::clamp(numInputs.load(), 0, maxChannels);
  for (int c = 0; c < inputs; ++c)
    if (ioConfig.entry(IOConfig::Side::input, c) == speaker) return c;
  return 0;
}

int Vortane::getSpeakerForChannel(int channel) const {
  return ioConfig.entry(IOConfig::Side::output, channel);
}

int Vortane::getUsedChannel(int channel) const {
  const int outputs = std::clamp(numOutputs.load(), 0, maxChannels);
  const int count = speakers.getCurrentSpeakerCount();
  for (int step = 1; step <= outputs; ++step) {
    const int candidate = (channel + step) % outputs;
    if (ioConfig.entry(IOConfig::Side::output, candidate) < count) return candidate;
  }
  return channel;
}

Binaural::Status Vortane::getRendererStatus() const {
  return renderer != nullptr ? renderer->getStatus() : Binaural::Status{};
}

void Vortane::setEditorSize(int width, int height) {
  editorWidth = width;
  editorHeight = height;
}

void Vortane::changeListenerCallback(juce::ChangeBroadcaster* source) {
  if (source != renderer.get()) return;
  float pitch = 0, yaw = 0, roll = 0;
  renderer->getEulerAngle(pitch, yaw, roll);
  NormaliseEulerAngle(&pitch, &yaw, &roll);
  const int angles[] = {listenerPitch, listenerYaw, listenerRoll};
  const float values[] = {EulerToFloat(pitch), EulerToFloat(yaw), EulerToFloat(roll)};
  for (const int index : angles) beginParameterChangeGesture(index);
  for (int i = 0; i < 3; ++i) setParameterNotifyingHost(angles[i], values[i]);
  for (const int index : angles) endParameterChangeGesture(index);
}
