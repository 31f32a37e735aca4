/*
 * Holds the processor's common services: parameter gestures with their undo record, change flags,
 * binding records, editor highlights, output slots, latency and byte-order conversion. The
 * constructor hands the object to the timer, the two threads and the OSC endpoint; startProcess()
 * then sizes the per-parameter tables and marks the object constructed. stopFrameworkThreads() has
 * to end that activity before any state is freed. The tables are reached through one atomic
 * pointer, which is null until startProcess() or tables() creates them.
 */
#include "MyEffect.h"

#include <algorithm>
#include <cstring>

#include "EditorHooks.h"
#include "MyEffectTables.h"
#include "MyPluginHostType.h"
#include "ProcessorScopedResources.h"
#include "ValueUnits.h"

MyEffect::MyEffect(const juce::AudioProcessor::BusesProperties& buses)
    : juce::AudioProcessor(buses), bindingDelivery(std::make_unique<BindingChangeDelivery>(*this)) {
  // Balanced by releaseAll() in the destructor.
  ProcessorScopedResources::acquireAll();
  // A MidiMessageCollector must be given a sample rate before it is first used.
  midiCollector.reset(44100);
  midiCollector.ensureStorageAllocated(16384);
  midiPass.ensureSize(16384);
  startTimer(timerIntervalMilliseconds);
  agitatorThread.setTarget(this);
  checkThread.setTarget(this);
  setProcessor(this);
  pluginManager->addPlugin(this);
  // Decides whether a check is due and how; the check itself never runs here, where it would
  // block the host's thread on the network, but from the timer (updateCheckTick).
  needVersionCheck();
}

MyEffect::~MyEffect() {
  // First, because the timer, the endpoint and the threads work on the members released below.
  stopFrameworkThreads();
  highlights.clear();
  ProcessorScopedResources::releaseAll();
  undoHistory.clear();
  pluginManager->removePlugin(this);
  delete parameterTables.exchange(nullptr);
}

void MyEffect::stopFrameworkThreads() {
  // The exchange lets only the first call through, so calling this ahead of the destructor is
  // allowed and the destructor's own call then does nothing.
  if (frameworkStopped.exchange(true)) return;
  // Holding the message-manager lock, no tick or binding delivery is running, and none starts.
  {
    const juce::MessageManagerLock messageManager;
    stopTimer();
    bindingDelivery->cancelPendingUpdate();
    setProcessor(nullptr);
    closeEndpoint();
  }
  // The lock above has been released by now, so a worker cycle waiting for the message manager is
  // not held up by this function.
  agitatorThread.stop();
  checkThread.stop();
  // The worker's last cycle may have asked for a delivery.
  const juce::MessageManagerLock messageManager;
  bindingDelivery->cancelPendingUpdate();
}

void MyEffect::startProcess() {
  const int count = getMyNumParameters();
  auto* current = parameterTables.load();
  // Rebuilds the tables only when the parameter count differs. Going from 100 to 120 parameters
  // keeps records 0 to 99 and leaves 100 to 119 unbound.
  if (current == nullptr || current->count != count) {
    // Still single-threaded: nothing ticks or cycles before this call.
    auto* resized = new ParameterTables(count);
    if (current != nullptr) {
      for (int i = 0; i < std::min(count, current->count); ++i) {
        // Copied field by field because atomics cannot be copied as a whole.
        resized->bindings[i].type = current->bindings[i].type.load();
        resized->bindings[i].channel = current->bindings[i].channel.load();
        resized->bindings[i].number = current->bindings[i].number.load();
        resized->bindings[i].key = current->bindings[i].key.load();
        resized->bindings[i].reserved = current->bindings[i].reserved.load();
        resized->changed[i].store(current->changed[i].load());
      }
      resized->bindingsExist.store(current->bindingsExist.load());
      if (current->changedExist.load()) {
        // If change flags were in use, the added parameters start out as changed.
        for (int i = current->count; i < count; ++i) resized->changed[i].store(1);
        resized->changedExist.store(true);
      }
    }
    parameterTables.store(resized);
    delete current;
  }
  constructed.store(true);
}

MyEffect::ParameterTables* MyEffect::tables() {
  // Creates the tables without a lock. If two threads arrive together, one exchange succeeds; the
  // loser deletes its own tables and returns the winner's, which the failed exchange has put into
  // expected.
  if (auto* existing = parameterTables.load()) return existing;
  auto* created = new ParameterTables(getMyNumParameters());
  ParameterTables* expected = nullptr;
  if (parameterTables.compare_exchange_strong(expected, created)) return created;
  delete created;
  return expected;
}

juce::AudioProcessorParameter* MyEffect::hostParameter(int index) {
  const auto& parameters = getParameters();
  if (index < 0 || index >= parameters.size()) return nullptr;
  return parameters[index];
}

int MyEffect::getMyNumParameters() { return getParameters().size(); }

void MyEffect::updateTrackProperties(const TrackProperties& properties) {
  const juce::ScopedLock scoped(trackNameLock);
  trackName = properties.name;
}

juce::String MyEffect::getTrackName() {
  const juce::ScopedLock scoped(trackNameLock);
  return trackName;
}

juce::String MyEffect::getPluginType() {
  // By name: JUCE 7's enum has another order than JUCE 5's.
  switch (wrapperType) {
    case wrapperType_VST:
      return "VST";
    case wrapperType_VST3:
      return "VST3";
    case wrapperType_AudioUnit:
      return "AudioUnit";
    case wrapperType_AudioUnitv3:
      return "AudioUnit v3";
    case wrapperType_AAX:
      return "AAX";
    case wrapperType_Standalone:
      return "StandAlone";
    case wrapperType_Unity:
      return "Unity";
    default:
      return "Unknown";
  }
}

juce::String MyEffect::getHostName() {
  if (wrapperType == wrapperType_Standalone) return {};
  return MyPluginHostType().getHostDescription();
}

void MyEffect::setParameterNotifyingHost(int index, float value) {
  auto* parameter = hostParameter(index);
  if (parameter == nullptr) return;
  currentParameter.store(index);
  // Loaded directly instead of through tables(), so setting a parameter never allocates them.
  auto* table = parameterTables.load();
  if (table != nullptr && table->bindingsExist.load() && table->holds(index)) {
    const auto& binding = table->bindings[index];
    // An unbound parameter leaves the last message as it was.
    if (binding.type.load() != 0) {
      currentMessage.type = binding.type.load();
      currentMessage.channel = binding.channel.load();
      currentMessage.number = binding.number.load();
    }
  }
  // Done last, so a listener that asks for the current parameter already finds this one.
  parameter->setValueNotifyingHost(value);
}

void MyEffect::beginParameterChangeGesture(int index) {
  auto* parameter = hostParameter(index);
  if (parameter == nullptr) return;
  parameter->beginChangeGesture();
  // These parameters are not recorded, and touching one discards the whole history; -1 means the
  // cursor is on no entry.
  if (isPreset(index) || isSuperSlider(index)) {
    undoHistory.clear();
    undoCursor = -1;
    return;
  }
  if (noUndoRedo(index)) return;
  // A new gesture drops what could still be redone: with six entries and the cursor at 3, entries
  // 4 and 5 go.
  if (undoCursor < static_cast<int>(undoHistory.size()) - 1)
    undoHistory.erase(undoHistory.begin() + (undoCursor + 1), undoHistory.end());
  // Stores the value before the change; endParameterChangeGesture() adds the value after it, so
  // undo and redo each have their end of the gesture.
  undoHistory.push_back({index, parameter->getValue(), true});
  ++undoCursor;
  trimUndoHistory();
}

void MyEffect::endParameterChangeGesture(int index) {
  auto* parameter = hostParameter(index);
  if (parameter == nullptr) return;
  parameter->endChangeGesture();
  // The same parameters are skipped as at the start of a gesture, so no end entry is stored
  // without its begin.
  if (isPreset(index) || isSuperSlider(index) || noUndoRedo(index)) return;
  undoHistory.push_back({index, parameter->getValue(), false});
  ++undoCursor;
  trimUndoHistory();
}

void MyEffect::trimUndoHistory() {
  // Whole gestures go from the front: an entry and the ends that follow it.
  while (undoHistory.size() > maxUndoSteps) {
    // Removes one entry, then any that follow until the next begin is in front. The cursor drops
    // with each removal and so stays on the same entry.
    do {
      undoHistory.pop_front();
      --undoCursor;
    } while (!undoHistory.empty() && !undoHistory.front().isBegin);
  }
  undoCursor = std::max(undoCursor, static_cast<std::int32_t>(-1));
}

bool MyEffect::isParameterChanged(int index) {
  auto* table = parameterTables.load();
  if (table == nullptr || !table->changedExist.load() || !table->holds(index)) return false;
  // Reading clears the flag: a second call returns false until the parameter is marked again. The
  // exchange keeps a mark set by another thread from being lost between the read and the reset.
  return table->changed[index].exchange(0) != 0;
}

void MyEffect::setParameterChanged(int index, bool changed) {
  auto* table = parameterTables.load();
  // Without change flags this does nothing; NonInterpolateParameter() is what brings them into
  // being.
  if (table == nullptr || !table->changedExist.load() || !table->holds(index)) return;
  table->changed[index].store(changed ? 1 : 0);
}

void MyEffect::initAllParameterChanged(bool changed) {
  auto* table = parameterTables.load();
  if (table == nullptr || !table->changedExist.load()) return;
  for (int i = 0; i < table->count; ++i) table->changed[i].store(changed ? 1 : 0);
}

void MyEffect::NonInterpolateParameter(int index, bool flag) {
  auto* table = tables();
  table->ensureChangedFlags();
  // Marks the parameter as changed whatever flag says; flag matters only to markNonInterpolated(),
  // which is skipped during bulk setting.
  if (table->holds(index)) table->changed[index].store(1);
  if (bulkSetting.load()) return;
  markNonInterpolated(index, flag);
}

void MyEffect::setHighlightOSC(bool on) {
  oscHighlight = on;
  updateEditor();
}

int MyEffect::SetControlHighliteInfo(long index, short a, short b) {
  // The list is made on first use, with the parameter count of that moment.
  if (highlights.empty()) highlights.assign(static_cast<size_t>(getMyNumParameters()), {0, 0});
  if (index < 0 || index >= static_cast<long>(highlights.size())) return 0;
  highlights[static_cast<size_t>(index)] = {a, b};
  // Without an open editor that has these hooks the pair is still stored, and getHighlightInfo()
  // can return it later.
  if (auto* editor = dynamic_cast<EditorHooks*>(getActiveEditor()))
    return editor->SetControlHighliteInfo(index, a, b);
  return 0;
}

void MyEffect::getHighlightInfo(int index, short* a, short* b) {
  *a = 0;
  *b = 0;
  if (index < 0 || index >= static_cast<int>(highlights.size())) return;
  *a = highlights[static_cast<size_t>(index)][0];
  *b = highlights[static_cast<size_t>(index)][1];
}

void MyEffect::resetStateInformation() {
  for (int i = 0; i < getMyNumParameters(); ++i) setIndexedParameter(i, getIndexedDefaultValue(i));
  initPreset();
}

bool MyEffect::getParameterVisibility(int index) {
  const auto name = getIndexedParameterName(index).trim();
  for (const char* hidden :
       {"Preset", "Super Slider", "SuperSlider", "InterSpeed", "LoadSpeed", "Load Speed"})
    if (name.equalsIgnoreCase(hidden)) return false;
  // The names above must match as a whole, ignoring case and outer spaces, whereas "Agit" hides a
  // parameter wherever it occurs in the name.
  return !name.containsIgnoreCase("Agit");
}

void MyEffect::allocateSurroundOut(juce::AudioBuffer<float>& buffer) {
  // The pointers belong to this buffer only, so those of the previous one are dropped first.
  surroundOut.fill(nullptr);
  // Slot numbers 1 to 8 are entries 0 to 7; a slot marked -1 stays empty.
  auto assign = [&](std::array<int, 8> channels) {
    // Position in the list is the slot, the value is the buffer channel. For quad, channel 2 goes
    // to entry 3 and entry 2 stays null. A channel the buffer lacks also leaves null, so users of
    // a slot must test it.
    for (size_t slot = 0; slot < 8; ++slot)
      if (channels[slot] >= 0 && channels[slot] < buffer.getNumChannels())
        surroundOut[slot] = buffer.getWritePointer(channels[slot]);
  };
  if (isOut8())
    assign({0, 1, 4, 6, 7, 2, 3, 5});
  else if (isOut5p1())
    assign({0, 1, 2, 4, 5, -1, -1, 3});
  else if (isOut5())
    assign({0, 1, 2, 3, 4, -1, -1, -1});
  else if (isOutQuad())
    assign({0, 1, -1, 2, 3, -1, -1, -1});
  else
    assign({0, isOutStereo() ? 1 : -1, -1, -1, -1, -1, -1, -1});
}

void MyEffect::setSuperState(long index, long value) {
  if (index >= 0 && index < static_cast<long>(superState.size()))
    superState[static_cast<size_t>(index)] = value;
}

long MyEffect::getSuperState(long index) {
  if (index < 0 || index >= static_cast<long>(superState.size())) return 0;
  return static_cast<long>(superState[static_cast<size_t>(index)]);
}

void MyEffect::setBlockSize(int n) {
  n = std::min(n, 1024);
  // An unchanged size returns before latencyChanged can be raised.
  if (n == blockSize) return;
  const int host = MyPluginHostType::getHostType();
  // Under this host the stored size is kept; under the one tested below the size is taken but no
  // latency change is signalled.
  if (host == MyPluginHostType::reaper) return;
  blockSize = n;
  if (host != MyPluginHostType::fruityLoops) latencyChanged = true;
}

void MyEffect::updateLatency(int a, float x, int b) {
  int latency = 0;
  // With a = 1024 and a block of 512, x = 0.25 gives 768 >= 512 and a latency of 1024 - 512 = 512,
  // while x = 0.75 gives 256 and the full 1024. A block larger than a is itself the latency. b is
  // added in each case.
  if (blockSize > a)
    latency = blockSize;
  else
    latency =
        a - ((1.0f - x) * static_cast<float>(a) >= static_cast<float>(blockSize) ? blockSize : 0);
  // JUCE tells the host only when the value differs, so passing through 0 gets a nonzero latency
  // reported even if it equals the old one.
  setLatencySamples(0);
  setLatencySamples(latency + b);
}

void MyEffect::setWrapperGain(float v) { FloatToGain24(v, &wrapperGain); }

namespace {

template <typename T>
T reversedBytes(T value) {
  // Reverses the bytes whatever the machine's own order is, so 0x11223344 becomes 0x44332211 and a
  // second call restores it. That is why the ToHost and ToBig functions can share it.
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  std::reverse(bytes, bytes + sizeof(T));
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

}  // namespace

std::uint32_t MyEffect::SwapLongToHost(std::uint32_t value) { return reversedBytes(value); }
std::uint32_t MyEffect::SwapLongToBig(std::uint32_t value) { return reversedBytes(value); }
float MyEffect::SwapFloatToHost(float value) { return reversedBytes(value); }
float MyEffect::SwapFloatToBig(float value) { return reversedBytes(value); }
double MyEffect::SwapDoubleToHost(double value) { return reversedBytes(value); }
double MyEffect::SwapDoubleToBig(double value) { return reversedBytes(value); }

void MyEffect::SwapSuperConfigToHost(int* values) {
  // Eight values below 17 are taken to be in host order already. A swapped 2 reads as 33554432, so
  // one nonzero entry is enough to show that the array needs swapping; all zeros look the same
  // either way.
  if (std::all_of(values, values + 8, [](int v) { return v < 17; })) return;
  SwapSuperConfigToBig(values);
}

void MyEffect::SwapSuperConfigToBig(int* values) {
  for (int i = 0; i < 8; ++i) values[i] = reversedBytes(values[i]);
}

void MyEffect::SwapHeaderToHost(stateHeader* header) {
  // The manufacturer code serves as the byte-order mark: if it reads correctly the header is left
  // alone, and any other value is treated as swapped.
  if (header->manufacturer == manufacturerCode) return;
  SwapHeaderToBig(header);
}

void MyEffect::SwapHeaderToBig(stateHeader* header) {
  // The code is swapped along with the rest, so a converted header is recognised and a repeated
  // SwapHeaderToHost() does not turn it back.
  header->manufacturer = reversedBytes(header->manufacturer);
  header->plugin = reversedBytes(header->plugin);
  header->version = reversedBytes(header->version);
}
