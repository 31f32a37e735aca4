#pragma once

// Private to MyEffect's sources: the per-parameter tables that several threads share, and the
// delivery of binding changes to the message thread.

#include <atomic>
#include <memory>

#include "MyEffect.h"

// Allocated once the parameter count is known and never resized while other threads run (the
// product's construction ends with startProcess, which sizes it to the final count). Each part
// comes into existence when the contract says (the bindings on InitMIDI, setMidiInformation or
// the first MIDI pass, the changed flags on first use); the storage exists before that so that no
// thread ever allocates or races to allocate.
struct MyEffect::ParameterTables {
  explicit ParameterTables(int parameterCount)
      : count(parameterCount),
        bindings(new MidiBinding[static_cast<size_t>(parameterCount)]),
        changed(new std::atomic<std::uint8_t>[static_cast<size_t>(parameterCount)]),
        pendingValue(new std::atomic<float>[static_cast<size_t>(parameterCount)]),
        pendingDirty(new std::atomic<bool>[static_cast<size_t>(parameterCount)]) {
    for (int i = 0; i < count; ++i) {
      changed[i].store(0);
      pendingValue[i].store(0.0f);
      pendingDirty[i].store(false);
    }
  }

  bool holds(int index) const { return index >= 0 && index < count; }

  // Makes the changed flags exist, all set, unless they already do.
  void ensureChangedFlags() {
    if (changedExist.load()) return;
    for (int i = 0; i < count; ++i) changed[i].store(1);
    changedExist.store(true);
  }

  const int count;
  std::unique_ptr<MidiBinding[]> bindings;
  std::atomic<bool> bindingsExist{false};
  std::unique_ptr<std::atomic<std::uint8_t>[]> changed;
  std::atomic<bool> changedExist{false};
  // Binding changes made on the worker, waiting for the message thread: the newest value of each
  // parameter and whether one waits.
  std::unique_ptr<std::atomic<float>[]> pendingValue;
  std::unique_ptr<std::atomic<bool>[]> pendingDirty;
};

// Delivers binding changes made on the worker thread to the message thread.
class MyEffect::BindingChangeDelivery : public juce::AsyncUpdater {
 public:
  explicit BindingChangeDelivery(MyEffect& owner) : effect(owner) {}
  void handleAsyncUpdate() override { effect.applyBindingChanges(); }

 private:
  MyEffect& effect;
};
