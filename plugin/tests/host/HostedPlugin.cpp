/*
 * Hosts a VST3 bundle inside the test process through JUCE's plug-in hosting classes. load starts
 * JUCE once, scans the bundle, creates an instance and gives it a play head; prepare must then
 * succeed before process accepts audio. Layout changes release a prepared instance and prepare it
 * again with the remembered rate and block size. State travels as JUCE's XML blob, from which the
 * component's bytes can be taken out or put in. The editor lives in a desktop window of its own,
 * and pumpMessages and waitFor run the message loop that the plug-in's timers and callbacks depend
 * on.
 */
#include "HostedPlugin.h"

#include <dlfcn.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ChannelSets.h"
#include "X11Window.h"

namespace vortane::testhost {
namespace {

// JUCE's GUI and message machinery for the whole process, made on the first load; the thread
// doing that load becomes the host's message thread. It is shut down by a static destructor,
// which must run before JUCE's own list of objects deleted at shutdown is destroyed: making one
// such object first has that list constructed, and so destroyed, before this runtime.
class JuceRuntime {
  struct ShutdownListAnchor : juce::DeletedAtShutdown {};
  // Declared before the GUI initialiser because members are constructed in declaration order;
  // swapping the two would undo the shutdown order described above. JUCE deletes the anchor itself
  // at shutdown, so no one here holds its pointer.
  struct MakeShutdownList {
    MakeShutdownList() { new ShutdownListAnchor(); }
  } makeShutdownList;
  juce::ScopedJuceInitialiser_GUI gui;
};

// A function-local static is constructed once, on the first call, so load and pumpMessages can
// both call this freely.
void initialiseJuce() { static JuceRuntime runtime; }

// The system loader's own message for a bundle JUCE could not open.
std::string loaderMessage(const juce::File& bundle) {
  // JUCE reports only that it found no plug-in types, so the binary is opened by hand to learn
  // why. RTLD_NOW resolves all symbols at once, which makes a missing one show up here as a loader
  // error rather than at a later call.
  const auto binaries = bundle.getChildFile("Contents").getChildFile("x86_64-linux");
  const auto found = binaries.findChildFiles(juce::File::findFiles, false, "*.so");
  if (found.isEmpty())
    return "no Contents/x86_64-linux/*.so in " + bundle.getFullPathName().toStdString();
  void* handle = dlopen(found[0].getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return dlerror();
  dlclose(handle);
  return "the bundle loads but offers no VST3 plug-in class";
}

// Answers the plug-in's questions about tempo and position from a Transport that the test sets.
// The lock keeps a reader from seeing a transport half replaced or half advanced. With no
// transport set, the position is empty and advance does nothing.
class HostPlayHead : public juce::AudioPlayHead {
 public:
  void set(std::optional<Transport> transport) {
    const juce::SpinLock::ScopedLockType lock(spin);
    current = transport;
  }

  void advance(int frames) {
    const juce::SpinLock::ScopedLockType lock(spin);
    // A stopped transport keeps its position however many blocks are processed.
    if (current && current->playing) current->positionFrames += frames;
  }

  void setSampleRate(double rate) { sampleRate = rate; }

  juce::Optional<PositionInfo> getPosition() const override {
    const juce::SpinLock::ScopedLockType lock(spin);
    if (!current) return {};
    PositionInfo info;
    info.setBpm(current->bpm);
    info.setTimeSignature(TimeSignature{current->timeSigNumerator, current->timeSigDenominator});
    info.setIsPlaying(current->playing);
    info.setTimeInSamples(current->positionFrames);
    info.setTimeInSeconds(static_cast<double>(current->positionFrames) / sampleRate);
    // Seconds times beats per second: 96000 frames at 48000 Hz are 2 s, which at 120 bpm is
    // quarter-note position 4.
    info.setPpqPosition(static_cast<double>(current->positionFrames) / sampleRate * current->bpm /
                        60.0);
    return info;
  }

 private:
  mutable juce::SpinLock spin;
  std::optional<Transport> current;
  double sampleRate = 44100;
};

// The host window that carries the plug-in's view; it follows the view's size.
class EditorWindow : public juce::Component, private juce::ComponentListener {
 public:
  explicit EditorWindow(juce::AudioProcessorEditor* editorToShow) : editor(editorToShow) {
    setOpaque(true);
    ignoreXErrors();
    // The window goes on the desktop before the editor is added, so the editor joins a parent that
    // already has a native window to attach to.
    addToDesktop(0);
    setVisible(true);
    addAndMakeVisible(editor);
    editor->addComponentListener(this);
    followEditor();
  }

  ~EditorWindow() override {
    // The editor is not owned here and must still be alive at this point. Detaching it first
    // leaves no listener pointer to a destroyed window; closeEditor deletes the editor afterwards.
    editor->removeComponentListener(this);
    removeChildComponent(editor);
  }

  void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

 private:
  void componentMovedOrResized(juce::Component&, bool, bool) override { followEditor(); }

  void followEditor() {
    // Moving the editor calls back into followEditor through the listener. That ends by itself,
    // because JUCE sends no notification when the bounds do not change.
    editor->setTopLeftPosition(0, 0);
    setSize(editor->getWidth(), editor->getHeight());
  }

  juce::AudioProcessorEditor* editor;
};

// JUCE's VST3 wrapper can publish a hidden parameter for each MIDI channel and controller, which
// would swamp the plug-in's own. Both tests must hold, so an automatable parameter with such a
// name stays in the list.
bool isMidiControllerEmulation(const juce::AudioProcessorParameter& parameter) {
  return !parameter.isAutomatable() && parameter.getName(64).startsWith("MIDI CC ");
}

}  // namespace

struct HostedPlugin::Impl {
  juce::VST3PluginFormat format;
  std::unique_ptr<juce::AudioPluginInstance> instance;
  std::vector<juce::AudioProcessorParameter*> parameters;
  HostPlayHead playHead;
  juce::MidiBuffer midi;
  std::unique_ptr<EditorWindow> window;
  bool prepared = false;
  double sampleRate = 44100;
  int maxBlockSize = 512;

  // Indices count the filtered list built by collectParameters, not the instance's own list. An
  // index outside it, including the -1 of a failed parameterIndex, gives null, which the callers
  // turn into a neutral result or no action.
  juce::AudioProcessorParameter* parameterAt(int index) const {
    if (index < 0 || index >= static_cast<int>(parameters.size())) return nullptr;
    return parameters[static_cast<size_t>(index)];
  }

  juce::AudioProcessor::BusesLayout layoutFor(const BusLayout& wanted) const {
    // Starts from the current layout so that only the first input and output bus change and
    // further buses keep theirs. A plug-in without an input bus, for example, has the wanted
    // inputs ignored.
    auto layout = instance->getBusesLayout();
    if (!layout.inputBuses.isEmpty())
      layout.inputBuses.getReference(0) = makeChannelSet(wanted.inputs, wanted.inputKind);
    if (!layout.outputBuses.isEmpty())
      layout.outputBuses.getReference(0) = makeChannelSet(wanted.outputs, wanted.outputKind);
    return layout;
  }

  void collectParameters() {
    parameters.clear();
    for (auto* parameter : instance->getParameters())
      if (!isMidiControllerEmulation(*parameter)) parameters.push_back(parameter);
  }
};

HostedPlugin::HostedPlugin(std::unique_ptr<Impl> implIn) : impl(std::move(implIn)) {}

HostedPlugin::~HostedPlugin() {
  // The editor goes first, while the instance it belongs to still exists. The instance is then
  // reset explicitly: left to member order, the play head it points to would be destroyed before
  // it.
  closeEditor();
  if (impl->prepared) impl->instance->releaseResources();
  impl->instance.reset();
}

std::unique_ptr<HostedPlugin> HostedPlugin::load(const std::string& bundlePath,
                                                 std::string* error) {
  initialiseJuce();
  auto impl = std::make_unique<Impl>();
  // getChildFile returns an absolute path unchanged, so both absolute paths and paths relative to
  // the working directory work.
  const juce::File bundle(juce::File::getCurrentWorkingDirectory().getChildFile(bundlePath));
  juce::OwnedArray<juce::PluginDescription> types;
  impl->format.findAllTypesForFile(types, bundle.getFullPathName());
  if (types.isEmpty()) {
    if (error != nullptr) *error = "cannot load " + bundlePath + ": " + loaderMessage(bundle);
    return nullptr;
  }
  juce::String message;
  // Only the first plug-in class in the bundle is used. The rate and block size passed are
  // provisional defaults; the instance stays unprepared until prepare is called.
  impl->instance = impl->format.createInstanceFromDescription(*types[0], impl->sampleRate,
                                                              impl->maxBlockSize, message);
  if (impl->instance == nullptr) {
    if (error != nullptr)
      *error = "cannot instantiate " + bundlePath + ": " + message.toStdString();
    return nullptr;
  }
  impl->instance->setPlayHead(&impl->playHead);
  impl->collectParameters();
  return std::unique_ptr<HostedPlugin>(new HostedPlugin(std::move(impl)));
}

std::string HostedPlugin::name() const { return impl->instance->getName().toStdString(); }

std::string HostedPlugin::vendor() const {
  return impl->instance->getPluginDescription().manufacturerName.toStdString();
}

std::string HostedPlugin::version() const {
  return impl->instance->getPluginDescription().version.toStdString();
}

bool HostedPlugin::supportsLayout(const BusLayout& layout) {
  const bool wasPrepared = impl->prepared;
  // A VST3 component takes bus arrangements only while inactive, so a prepared instance is
  // released for the question and prepared again with its last settings.
  if (wasPrepared) release();
  const bool supported = impl->instance->checkBusesLayoutSupported(impl->layoutFor(layout));
  if (wasPrepared) prepare(impl->sampleRate, impl->maxBlockSize);
  return supported;
}

bool HostedPlugin::setLayout(const BusLayout& layout) {
  const bool wasPrepared = impl->prepared;
  if (wasPrepared) release();
  const auto wanted = impl->layoutFor(layout);
  // The layout is set only if the check passes. Either way a previously prepared instance is
  // prepared again, so it can go on processing after a refusal.
  const bool applied =
      impl->instance->checkBusesLayoutSupported(wanted) && impl->instance->setBusesLayout(wanted);
  if (wasPrepared) prepare(impl->sampleRate, impl->maxBlockSize);
  return applied;
}

int HostedPlugin::inputChannels() const { return impl->instance->getMainBusNumInputChannels(); }

int HostedPlugin::outputChannels() const { return impl->instance->getMainBusNumOutputChannels(); }

bool HostedPlugin::acceptsMidi() const { return impl->instance->acceptsMidi(); }

bool HostedPlugin::producesMidi() const { return impl->instance->producesMidi(); }

void HostedPlugin::setNonRealtime(bool offline) { impl->instance->setNonRealtime(offline); }

void HostedPlugin::setTransport(std::optional<Transport> transport) {
  impl->playHead.set(transport);
}

void HostedPlugin::setTrackName(const std::string& name) {
  juce::AudioProcessor::TrackProperties properties;
  properties.name = juce::String(name);
  impl->instance->updateTrackProperties(properties);
}

bool HostedPlugin::prepare(double sampleRate, int maxBlockSize) {
  if (sampleRate <= 0 || maxBlockSize <= 0) return false;
  // Kept for the re-preparation in supportsLayout and setLayout; the block size is also the limit
  // that process enforces. Invalid arguments return before anything is changed.
  impl->sampleRate = sampleRate;
  impl->maxBlockSize = maxBlockSize;
  impl->playHead.setSampleRate(sampleRate);
  impl->midi.ensureSize(4096);
  impl->instance->prepareToPlay(sampleRate, maxBlockSize);
  impl->prepared = true;
  return true;
}

void HostedPlugin::release() {
  if (!impl->prepared) return;
  impl->instance->releaseResources();
  impl->prepared = false;
}

bool HostedPlugin::process(float* const* channels, int numChannels, int frames,
                           const std::vector<MidiEvent>& midi, bool bypassed) {
  auto& instance = *impl->instance;
  // JUCE processes in place, so the buffer needs the larger of the two counts: 12 inputs and 2
  // outputs take 12 channels, and the output replaces the first two. Channels beyond the needed
  // count are left alone.
  const int needed =
      std::max(instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
  if (!impl->prepared || numChannels < needed || frames <= 0 || frames > impl->maxBlockSize)
    return false;
  // Wraps the caller's channel pointers without copying, so the results appear directly in the
  // caller's memory.
  juce::AudioBuffer<float> buffer(channels, needed, frames);
  impl->midi.clear();
  for (const auto& event : midi)
    impl->midi.addEvent(event.bytes.data(), static_cast<int>(event.bytes.size()), event.frame);
  if (bypassed)
    instance.processBlockBypassed(buffer, impl->midi);
  else
    instance.processBlock(buffer, impl->midi);
  // Advanced after the block, so that during it the plug-in sees the position of the block's first
  // frame. Bypassed blocks move the transport too.
  impl->playHead.advance(frames);
  return true;
}

bool HostedPlugin::process(std::vector<std::vector<float>>& channels,
                           const std::vector<MidiEvent>& midi, bool bypassed) {
  if (channels.empty()) return false;
  std::vector<float*> pointers;
  for (auto& channel : channels) {
    // The block length is taken from the first channel, so one of another length is refused before
    // any audio is touched. Channels of zero length are refused by the overload below.
    if (channel.size() != channels.front().size()) return false;
    pointers.push_back(channel.data());
  }
  return process(pointers.data(), static_cast<int>(pointers.size()),
                 static_cast<int>(channels.front().size()), midi, bypassed);
}

int HostedPlugin::latencySamples() const { return impl->instance->getLatencySamples(); }

double HostedPlugin::tailSeconds() const { return impl->instance->getTailLengthSeconds(); }

int HostedPlugin::numParameters() const { return static_cast<int>(impl->parameters.size()); }

ParameterInfo HostedPlugin::parameterInfo(int index) const {
  ParameterInfo info;
  auto* parameter = impl->parameterAt(index);
  if (parameter == nullptr) return info;
  // The identifier exists only on JUCE's hosted parameter type; for any other it stays at its
  // default.
  if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
    info.id = hosted->getParameterID().toStdString();
  info.name = parameter->getName(1024).toStdString();
  info.label = parameter->getLabel().toStdString();
  info.numSteps = parameter->getNumSteps();
  info.discrete = parameter->isDiscrete();
  info.automatable = parameter->isAutomatable();
  info.isBypass = parameter == impl->instance->getBypassParameter();
  info.defaultValue = parameter->getDefaultValue();
  return info;
}

int HostedPlugin::parameterIndex(const std::string& name) const {
  // The name must match exactly, and the first of several equal names wins.
  for (size_t i = 0; i < impl->parameters.size(); ++i)
    if (impl->parameters[i]->getName(1024).toStdString() == name) return static_cast<int>(i);
  return -1;
}

float HostedPlugin::parameter(int index) const {
  auto* parameter = impl->parameterAt(index);
  return parameter != nullptr ? parameter->getValue() : 0.0f;
}

void HostedPlugin::setParameter(int index, float value) {
  // Values are normalised to 0..1, so step 5 of a parameter with 32 steps is 5/31.
  if (auto* parameter = impl->parameterAt(index)) parameter->setValue(value);
}

std::string HostedPlugin::parameterText(int index) const {
  auto* parameter = impl->parameterAt(index);
  return parameter != nullptr ? parameter->getCurrentValueAsText().toStdString() : std::string();
}

std::string HostedPlugin::parameterTextFor(int index, float value) const {
  auto* parameter = impl->parameterAt(index);
  return parameter != nullptr ? parameter->getText(value, 1024).toStdString() : std::string();
}

float HostedPlugin::parameterValueForText(int index, const std::string& text) const {
  auto* parameter = impl->parameterAt(index);
  return parameter != nullptr ? parameter->getValueForText(juce::String(text)) : 0.0f;
}

int HostedPlugin::numPrograms() const { return impl->instance->getNumPrograms(); }

int HostedPlugin::currentProgram() const { return impl->instance->getCurrentProgram(); }

void HostedPlugin::setCurrentProgram(int index) { impl->instance->setCurrentProgram(index); }

std::string HostedPlugin::programName(int index) const {
  return impl->instance->getProgramName(index).toStdString();
}

std::vector<std::uint8_t> HostedPlugin::saveState() {
  juce::MemoryBlock block;
  impl->instance->getStateInformation(block);
  const auto* bytes = static_cast<const std::uint8_t*>(block.getData());
  return {bytes, bytes + block.getSize()};
}

void HostedPlugin::loadState(const std::vector<std::uint8_t>& state) {
  impl->instance->setStateInformation(state.data(), static_cast<int>(state.size()));
}

std::vector<std::uint8_t> HostedPlugin::componentState() {
  const auto state = saveState();
  const auto xml =
      juce::AudioProcessor::getXmlFromBinary(state.data(), static_cast<int>(state.size()));
  if (xml == nullptr) return {};
  auto* component = xml->getChildByName("IComponent");
  if (component == nullptr) return {};
  juce::MemoryBlock block;
  // JUCE's base64 text starts with the byte count and uses its own alphabet, so a standard decoder
  // would not read it. As with a missing document or element, text that does not decode gives an
  // empty result.
  if (!block.fromBase64Encoding(component->getAllSubText())) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(block.getData());
  return {bytes, bytes + block.getSize()};
}

bool HostedPlugin::setComponentState(const std::vector<std::uint8_t>& bytes) {
  // The same document JUCE's host writes, with the component's part only: the controller then
  // takes its state from the component.
  juce::XmlElement state("VST3PluginState");
  state.createNewChildElement("IComponent")
      ->addTextElement(juce::MemoryBlock(bytes.data(), bytes.size()).toBase64Encoding());
  juce::MemoryBlock blob;
  juce::AudioProcessor::copyXmlToBinary(state, blob);
  impl->instance->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
  // Tells only that the state was handed over; JUCE's call returns no verdict from the plug-in.
  return true;
}

std::vector<std::uint8_t> HostedPlugin::pluginChunk(
    const std::vector<std::uint8_t>& componentState) {
  // The wrapper's trailer: int64 0, its private data, int64 length of that data, the marker.
  static constexpr char kMarker[] = "JUCEPrivateData";
  const size_t markerSize = sizeof(kMarker) - 1;
  const size_t size = componentState.size();
  // The trailer takes 15 marker bytes and two 8-byte integers, 31 in all. Shorter data, or data
  // without the marker at its end, is returned whole; the size test comes first so that the
  // subtraction cannot wrap.
  if (size < markerSize + 16 ||
      std::memcmp(componentState.data() + size - markerSize, kMarker, markerSize) != 0)
    return componentState;
  std::uint64_t privateSize = 0;
  std::memcpy(&privateSize, componentState.data() + size - markerSize - 8, 8);
  const size_t fixed = markerSize + 16;
  // Compared by subtraction, since adding a huge stored length to the fixed part could overflow.
  // For 171 bytes with a private length of 40, 171 - 31 - 40 leaves the plug-in's first 100.
  if (privateSize > size - fixed) return componentState;
  return {componentState.begin(),
          componentState.begin() + static_cast<std::ptrdiff_t>(size - fixed - privateSize)};
}

bool HostedPlugin::hasEditor() const { return impl->instance->hasEditor(); }

bool HostedPlugin::openEditor() {
  // Opening twice keeps the existing window and counts as success. Without a display the editor is
  // not even created.
  if (impl->window != nullptr) return true;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) return false;
  auto* editor = impl->instance->createEditorIfNeeded();
  if (editor == nullptr) return false;
  impl->window = std::make_unique<EditorWindow>(editor);
  return true;
}

void HostedPlugin::closeEditor() {
  if (impl->window == nullptr) return;
  // The window must go before the editor, because its destructor still uses the editor to detach
  // from it.
  impl->window.reset();
  delete impl->instance->getActiveEditor();
}

bool HostedPlugin::isEditorOpen() const { return impl->window != nullptr; }

bool HostedPlugin::editorSize(int& width, int& height) const {
  auto* editor = impl->instance->getActiveEditor();
  if (editor == nullptr) return false;
  width = editor->getWidth();
  height = editor->getHeight();
  return true;
}

bool HostedPlugin::resizeEditor(int width, int height) {
  auto* editor = impl->instance->getActiveEditor();
  if (editor == nullptr) return false;
  // The window needs no resizing here: it listens to the editor and takes on its new size.
  editor->setSize(width, height);
  return true;
}

bool HostedPlugin::captureEditor(std::vector<std::uint32_t>& argb, int& width, int& height) {
  if (impl->window == nullptr) return false;
  auto* peer = impl->window->getPeer();
  if (peer == nullptr) return false;
  // On Linux the peer's native handle is the X11 window id, so the capture is of the host window
  // that carries the editor.
  return captureXWindow(reinterpret_cast<unsigned long>(peer->getNativeHandle()), argb, width,
                        height);
}

void HostedPlugin::pumpMessages(int milliseconds) {
  initialiseJuce();
  // At least 1 ms, because JUCE takes a negative time to mean running the loop until the
  // application quits.
  juce::MessageManager::getInstance()->runDispatchLoopUntil(std::max(1, milliseconds));
}

bool HostedPlugin::waitFor(const std::function<bool()>& condition, int timeoutMilliseconds) {
  const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
  // The condition is tested before the deadline, so it is checked at least once even with a
  // timeout of 0, and once more after the last pump. Pumping instead of sleeping lets the timers
  // and callbacks run that may make it true.
  while (!condition()) {
    if (juce::Time::getMillisecondCounterHiRes() >= deadline) return false;
    pumpMessages(5);
  }
  return true;
}

}  // namespace vortane::testhost
