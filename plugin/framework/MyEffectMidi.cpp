// MyEffect's MIDI bindings: records, learn mode, the worker's MIDI pass and the binding texts.
#include <cmath>
#include <cstring>

#include "MyEffect.h"
#include "MyEffectTables.h"
#include "MyPluginHostType.h"

namespace {

// Number is 0 except for controllers, and key is 60 except for notes, so that records can be
// compared and stored in one form.
struct Classified {
  int type, channel, number, key;
  float value;
};

// The binding kind of a message and the value it carries; false for kinds that bind nothing.
bool classify(const juce::MidiMessage& message, Classified& out) {
  out.channel = message.getChannel();
  if (message.isController()) {
    const int value = message.getControllerValue();
    // Controllers are divided by 128, so 64 gives exactly 0.5. The top value 127 would then give
    // only about 0.992, hence its own case that reaches 1.0.
    out = {1, out.channel, message.getControllerNumber(), 60,
           value == 127 ? 1.0f : static_cast<float>(value) * 0.0078125f};
    return true;
  }
  if (message.isPitchWheel()) {
    out = {3, out.channel, 0, 60, static_cast<float>(message.getPitchWheelValue()) / 16383.0f};
    return true;
  }
  if (message.isNoteOn()) {  // JUCE counts a note-on of velocity 0 as a note-off
    // The value comes from the note number, not from the velocity: note 60 gives about 0.47.
    out = {2, out.channel, 0, message.getNoteNumber(),
           static_cast<float>(message.getNoteNumber()) / 127.0f};
    return true;
  }
  if (message.isProgramChange()) {
    out = {4, out.channel, 0, 60, static_cast<float>(message.getProgramChangeNumber()) / 127.0f};
    return true;
  }
  return false;
}

void setRecord(MidiBinding& record, int type, int channel, int number, int key) {
  record.type = type;
  record.channel = channel;
  record.number = number;
  record.key = key;
}

// Empty for a controller without an entry here; the caller then shows a number instead.
juce::String controllerName(int number) {
  switch (number) {
    case 0:
      return " : Bank Select";
    case 1:
      return " : Modulation";
    case 2:
      return " : Breath Controller";
    case 4:
      return " : Foot Controller";
    case 5:
      return " : Portamento Time";
    case 7:
      return " : Main Volume";
    case 10:
      return " : Pan";
    case 11:
      return " : Expression";
    case 12:
      return " : Effect 1";
    case 13:
      return " : Effect 2";
    default:
      return {};
  }
}

}  // namespace

// Sets the records to unbound (type 0) before declaring them to exist, because other methods look
// at the table only once bindingsExist is set.
void MyEffect::InitMIDI() {
  auto* table = tables();
  for (int i = 0; i < table->count; ++i) {
    setRecord(table->bindings[i], 0, 1, 1, 60);
    table->bindings[i].reserved = 0;
  }
  table->bindingsExist.store(true);
}

// Clearing the current parameter on each switch means that a message in learn mode binds nothing
// until a parameter has been chosen.
void MyEffect::setMidiBind(bool on) {
  midiBindMode.store(on);
  currentParameter.store(-1);
}

void MyEffect::unBindCurrentParameter() {
  const int current = currentParameter.load();
  auto* table = parameterTables.load();
  if (!midiBindMode.load() || current == -1 || table == nullptr || !table->bindingsExist.load() ||
      !table->holds(current))
    return;
  // Clearing the type is enough to unbind: classify gives only types 1 to 4, so a record of type 0
  // matches no message.
  table->bindings[current].type = 0;
  updateEditor();
}

void MyEffect::ResetAllMidiBinding() {
  auto* table = parameterTables.load();
  if (table == nullptr || !table->bindingsExist.load()) return;
  for (int i = 0; i < table->count; ++i) table->bindings[i].type = 0;
  updateEditor();
}

// Reads the layout written by getMidiInformation. A null block only makes the bindings exist, and
// records past the end of a short block keep what they had.
void MyEffect::setMidiInformation(const std::uint8_t* block, size_t size) {
  auto* table = tables();
  if (!table->bindingsExist.load()) {
    for (int i = 0; i < table->count; ++i) setRecord(table->bindings[i], 0, 0, 0, 0);
    table->bindingsExist.store(true);
  }
  if (block == nullptr) return;
  // Only whole records are read, and no more than the table holds: a block of ten and a half
  // records fills ten in a table of twenty.
  const size_t whole = std::min(size / MidiBinding::bytes, static_cast<size_t>(table->count));
  for (size_t i = 0; i < whole; ++i) {
    std::int32_t fields[4];
    // Copied out rather than cast, since the block need not be aligned for 32-bit integers. Four
    // fields are taken; the reserved one that follows them is skipped.
    std::memcpy(fields, block + i * MidiBinding::bytes, sizeof fields);
    auto& record = table->bindings[i];
    const auto [type, channel, number, key] = fields;
    // An unknown type becomes an unbound record. With a known type, a channel outside 1 to 16
    // becomes 1, while number and key are kept as read.
    if (type < 1 || type > 4)
      setRecord(record, 0, 1, 0, 0);
    else
      setRecord(record, type, channel >= 1 && channel <= 16 ? channel : 1, number, key);
  }
}

// The order of the fields is the stored format and must stay in step with setMidiInformation. The
// block is empty while no bindings exist.
juce::MemoryBlock MyEffect::getMidiInformation() {
  juce::MemoryBlock block;
  auto* table = parameterTables.load();
  if (table == nullptr || !table->bindingsExist.load()) return block;
  for (int i = 0; i < table->count; ++i) {
    const auto& record = table->bindings[i];
    const std::int32_t fields[5] = {record.type, record.channel, record.number, record.key,
                                    record.reserved};
    block.append(fields, sizeof fields);
  }
  return block;
}

// Gives the live record, not a copy, or null when there are no bindings yet or the index is
// outside the table.
MidiBinding* MyEffect::getMidiBinding(int index) {
  auto* table = parameterTables.load();
  if (table == nullptr || !table->bindingsExist.load() || !table->holds(index)) return nullptr;
  return &table->bindings[index];
}

juce::String MyEffect::getCurrentParameterName() {
  const int current = currentParameter.load();
  return current == -1 ? juce::String() : getIndexedParameterName(current);
}

// The text starts with the channel: controller 7 on channel 1 gives "1 : Main Volume", key 64 on
// channel 2 gives "2 : Keyboard 64". It is empty without a current parameter or for an unbound
// one.
juce::String MyEffect::getCurrentControlMessage() {
  const int current = currentParameter.load();
  const MidiBinding* record = current == -1 ? nullptr : getMidiBinding(current);
  if (record == nullptr) return {};
  const int type = record->type;
  if (type == 0) return {};
  juce::String text(record->channel.load());
  switch (type) {
    case 1: {
      const auto name = controllerName(record->number);
      return text +
             (name.isNotEmpty() ? name : " : CC " + juce::String(currentMessage.number.load()));
    }
    case 2:
      return text + " : Keyboard " + juce::String(record->key.load());
    case 3:
      return text + " : Pitch Wheel";
    case 4:
      return text + " : Program Change";
    case 5:
      return text + " : Channel Aftertouch";
    case 6:
      return text + " : Aftertouch " + juce::String(record->number.load());
    default:
      return text;
  }
}

// Takes the waiting messages, binds them in learn mode and then moves every parameter whose record
// matches.
void MyEffect::processMidiMessages() {
  if (MyPluginHostType::getHostType() == MyPluginHostType::finalCut) return;
  auto* table = tables();
  if (!table->bindingsExist.load()) table->bindingsExist.store(true);
  midiPass.clear();
  // Asks for a long block so that a backlog is taken in one pass. Only the order of the messages
  // matters here, not their positions in the block.
  midiCollector.removeNextBlockOfMessages(midiPass, 44100);
  for (const auto metadata : midiPass) {
    Classified message{};
    if (!classify(metadata.getMessage(), message)) continue;
    currentMessage.type = message.type;
    currentMessage.channel = message.channel;
    currentMessage.number = message.number;
    currentMessage.key = message.key;
    // Learning comes before the search below, so the message that makes a binding also moves the
    // parameter at once. With no current parameter the index is -1, which the table doesn't hold.
    if (midiBindMode.load()) {
      const int current = currentParameter.load();
      if (table->holds(current))
        setRecord(table->bindings[current], message.type, message.channel, message.number,
                  message.key);
      updateEditor();
    }
    const int m = static_cast<int>(message.value * 127.0f);
    for (int j = 0; j < table->count; ++j) {
      const auto& record = table->bindings[j];
      // The key is left out of the comparison on purpose: for notes it is the reference point from
      // which the value is worked out below, so other keys on the same channel must get through.
      if (record.type != message.type || record.channel != message.channel ||
          record.number != message.number)
        continue;
      auto* parameter = hostParameter(j);
      if (parameter == nullptr) continue;
      float x = message.value;
      if (parameter->isDiscrete() && (message.type == 2 || message.type == 4)) {
        const int steps = parameter->getNumSteps();
        if (message.type == 4) {
          // The program number picks the step, and numbers past the last step stay on it: with 5
          // steps, program 2 gives 0.5 and program 9 gives 1.0.
          x = std::min(1.0f, static_cast<float>(m) / static_cast<float>(steps - 1));
        } else if (steps < 3) {
          // A parameter with fewer than three steps is a switch, toggled only by the learned key.
          if (message.key != record.key) continue;
          // Starts from a value still waiting for the message thread if there is one. Otherwise
          // two presses in one worker pass would both flip the same old value and the second would
          // be lost.
          x = 1.0f - latestValueOf(j);
        } else {
          // Keys from the learned one upwards pick the steps. Learned on 60 with 5 steps, key 62
          // gives 0.5; key 65 would give 1.25 and key 59 a negative value, so both are ignored.
          x = static_cast<float>(m - record.key) / static_cast<float>(steps - 1);
          if (!(x >= 0.0f && x <= 1.0f)) continue;
        }
      } else if (message.type == 2) {
        x = convertKeyBoardValue(j, m, record.key);
      }
      // The parameter just moved becomes the current one, which getCurrentParameterName and
      // getCurrentControlMessage report.
      currentParameter.store(j);
      if (record.type != 0) {
        currentMessage.type = record.type.load();
        currentMessage.channel = record.channel.load();
        currentMessage.number = record.number.load();
      }
      setBoundParameter(j, x);
    }
  }
}

// A waiting value counts as the latest, because getIndexedParameter doesn't know it until
// applyBindingChanges has run.
float MyEffect::latestValueOf(int index) {
  auto* table = parameterTables.load();
  if (table != nullptr && table->holds(index) && table->pendingDirty[index].load())
    return table->pendingValue[index].load();
  return getIndexedParameter(index);
}

void MyEffect::setBoundParameter(int index, float value) {
  // On the audio thread the change is made at once, as host automation is; a change made on the
  // worker is handed to the message thread, where editor changes are made.
  if (cycleThread == CycleThread::audio) {
    if (auto* parameter = hostParameter(index)) parameter->setValueNotifyingHost(value);
    return;
  }
  auto* table = tables();
  // The value goes in before the flag, and the release pairs with the acquire in
  // applyBindingChanges, so a reader that sees the flag also sees this value or a newer one.
  table->pendingValue[index].store(value);
  table->pendingDirty[index].store(true, std::memory_order_release);
  // Several triggers may merge into one callback. That loses no parameter, because the callback
  // goes through the whole table, but of several values for one parameter only the newest is
  // delivered.
  bindingDelivery->triggerAsyncUpdate();
}

void MyEffect::applyBindingChanges() {
  auto* table = parameterTables.load();
  if (table == nullptr || frameworkStopped.load()) return;
  for (int i = 0; i < table->count; ++i) {
    // The flag is cleared before the value is read. A value stored in between raises the flag
    // again and is picked up by a later update.
    if (!table->pendingDirty[i].exchange(false, std::memory_order_acquire)) continue;
    if (auto* parameter = hostParameter(i))
      parameter->setValueNotifyingHost(table->pendingValue[i].load());
  }
}
