// The saved state: the processor's parts gathered into the chunk and a read chunk applied.
#include <algorithm>

#include "Vortane.h"
#include "VortaneConfigurationChange.h"
#include "VortaneEditorHooks.h"
#include "VortanePendingRestore.h"
#include "VortaneStateChunk.h"

namespace {

// How long a save waits for the message thread to hand over the open editor's camera.
constexpr int cameraWaitMilliseconds = 500;

bool isSaneEditorSize(std::int32_t width, std::int32_t height) {
  return width > 0 && width <= Vortane::largestEditorSide && height > 0 &&
         height <= Vortane::largestEditorSide;
}

}  // namespace

void Vortane::getStateInformation(juce::MemoryBlock& destination) {
  writeState(destination, false);
}

void Vortane::getCurrentProgramStateInformation(juce::MemoryBlock& destination) {
  writeState(destination, true);
}

void Vortane::setStateInformation(const void* data, int size) { readState(data, size, false); }

void Vortane::setCurrentProgramStateInformation(const void* data, int size) {
  readState(data, size, true);
}

void Vortane::writeState(juce::MemoryBlock& destination, bool currentProgramOnly) {
  // Before the configuration lock: the camera comes from the message thread, which may itself
  // be waiting for that lock.
  copyCameraFromEditor();
  const juce::ScopedLock lock(configurationLock);
  storeValuesInProgram();
  const auto& current = programs[static_cast<size_t>(currentProgram)];

  VortaneStateChunk chunk;
  if (currentProgramOnly)
    chunk.programs.assign(1, current);
  else
    chunk.programs.assign(programs.begin(), programs.begin() + numPrograms);
  const auto bindings = getMidiInformation();
  const auto* bindingBytes = static_cast<const std::uint8_t*>(bindings.getData());
  chunk.bindings.assign(bindingBytes, bindingBytes + bindings.getSize());
  for (int slot = 0; slot < numSlots; ++slot) {
    auto& saved = chunk.slots[static_cast<size_t>(slot)];
    saved.name = speakers.getSpeakersSetName(slot).toStdString();
    saved.layout = speakers.getSpeakersSet(slot);
  }
  chunk.inputTable = ioConfig.getTable(IOConfig::Side::input);
  chunk.outputTable = ioConfig.getTable(IOConfig::Side::output);
  {
    const juce::ScopedLock view(viewLock);
    chunk.view = viewParameters;
  }
  writeVortaneStateChunk(chunk, destination);
}

void Vortane::readState(const void* data, int size, bool currentProgramOnly) {
  const bool editorWasOpen = getActiveEditor() != nullptr;
  const ConfigurationChange change(*this);
  autoLayoutPending = false;
  VortaneStateChunk chunk;
  if (size <= 0 || readVortaneStateChunk(data, static_cast<std::size_t>(size),
                                         currentProgramOnly ? 1 : numPrograms, getMyNumParameters(),
                                         chunk) == StateChunkRead::refused)
    return;

  if (!chunk.programs.empty()) {
    if (currentProgramOnly)
      programs[static_cast<size_t>(currentProgram)] = chunk.programs.front();
    else
      std::copy(chunk.programs.begin(), chunk.programs.end(), programs.begin());
  }
  if (!chunk.bindings.empty()) setMidiInformation(chunk.bindings.data(), chunk.bindings.size());
  for (int slot = 0; slot < numSlots; ++slot) {
    const auto& saved = chunk.slots[static_cast<size_t>(slot)];
    const auto& name = saved.name;
    if (saved.hasName &&
        juce::CharPointer_UTF8::isValidString(name.data(), static_cast<int>(name.size())))
      speakers.setSpeakersSetName(
          slot, juce::String::fromUTF8(name.data(), static_cast<int>(name.size())));
    // The manager refuses a record with a speaker count outside 0..64 or a non-finite speaker.
    if (saved.hasLayout) speakers.setSpeakersSet(slot, saved.layout, false);
  }
  // A table that is not a permutation of 0..63 would send channels nowhere or twice.
  IOConfig::Table input = ioConfig.getTable(IOConfig::Side::input);
  IOConfig::Table output = ioConfig.getTable(IOConfig::Side::output);
  if (chunk.hasInputTable && IOConfig::isPermutation(chunk.inputTable)) input = chunk.inputTable;
  if (chunk.hasOutputTable && IOConfig::isPermutation(chunk.outputTable))
    output = chunk.outputTable;
  ioConfig.setTables(input, output);
  if (chunk.hasView && chunk.view.isAccepted()) {
    {
      const juce::ScopedLock view(viewLock);
      viewParameters = chunk.view;
    }
    if (editorWasOpen) handCameraToEditor(chunk.view);
  }
  if (!chunk.complete) return;

  const float restoredLayout = programs[static_cast<size_t>(currentProgram)].layout;
  pendingRestore.reset();
  // The routing was saved with the layout: it stays when the layout is taken, and waits with it
  // for the host's bus when the channel count of the moment refuses it.
  if (applyProgram(currentProgram)) {
    ioConfig.setTables(input, output);
  } else if (ready) {
    pendingRestore = std::make_unique<PendingRestore>();
    pendingRestore->layout = restoredLayout;
    pendingRestore->input = input;
    pendingRestore->output = output;
  }
  const auto& program = programs[static_cast<size_t>(currentProgram)];
  const bool sane = isSaneEditorSize(program.editorWidth, program.editorHeight);
  editorWidth = sane ? program.editorWidth : 0;
  editorHeight = sane ? program.editorHeight : 0;
  if (sane && (currentProgramOnly ? getActiveEditor() != nullptr : editorWasOpen))
    resizeEditor(program.editorWidth, program.editorHeight);
}

void Vortane::copyCameraFromEditor() {
  const auto copy = [this] {
    if (auto* hooks = dynamic_cast<VortaneEditorHooks*>(getActiveEditor())) {
      ViewParameters record;
      hooks->getViewParameters(record);
      const juce::ScopedLock view(viewLock);
      viewParameters = record;
    }
  };
  if (getActiveEditor() == nullptr) return;
  if (juce::MessageManager::existsAndIsCurrentThread()) {
    copy();
    return;
  }
  // Hosts save on threads of their own: the message thread copies, and a save never hangs on a
  // message thread that does not answer (it keeps the camera it has).
  auto done = std::make_shared<juce::WaitableEvent>();
  if (juce::MessageManager::callAsync([alive = aliveToken, copy, done] {
        if (alive->load()) copy();
        done->signal();
      }))
    done->wait(cameraWaitMilliseconds);
}

void Vortane::handCameraToEditor(const ViewParameters& record) {
  const auto hand = [this, record] {
    if (auto* hooks = dynamic_cast<VortaneEditorHooks*>(getActiveEditor()))
      hooks->setViewParameters(record);
  };
  if (juce::MessageManager::existsAndIsCurrentThread()) {
    hand();
    return;
  }
  juce::MessageManager::callAsync([alive = aliveToken, hand] {
    if (alive->load()) hand();
  });
}

void Vortane::resizeEditor(int width, int height) {
  const int boundedWidth = std::clamp(width, minimumEditorWidth, largestEditorSide);
  const int boundedHeight = std::clamp(height, minimumEditorHeight, largestEditorSide);
  const auto resize = [this, boundedWidth, boundedHeight] {
    if (auto* editor = getActiveEditor()) editor->setSize(boundedWidth, boundedHeight);
  };
  if (juce::MessageManager::existsAndIsCurrentThread()) {
    resize();
    return;
  }
  juce::MessageManager::callAsync([alive = aliveToken, resize] {
    if (alive->load()) resize();
  });
}
