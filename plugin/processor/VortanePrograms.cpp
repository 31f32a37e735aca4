// The program: its operations and its application to the parameters.
#include <cstring>

#include "Vortane.h"
#include "VortaneConfigurationChange.h"

namespace {

juce::String fieldText(const char* field, int fieldBytes) {
  const int length = VortaneProgram::fieldTextLength(field, fieldBytes);
  // A restored record may hold bytes that are not UTF-8; such a text reads as empty.
  if (!juce::CharPointer_UTF8::isValidString(field, length)) return {};
  return juce::String::fromUTF8(field, length);
}

}  // namespace

void Vortane::setCurrentProgram(int index) {
  if (index < 0 || index >= numPrograms) return;
  const ConfigurationChange change(*this);
  storeValuesInProgram();
  applyProgram(index);
}

const juce::String Vortane::getProgramName(int index) {
  if (index < 0 || index >= numPrograms) return {};
  const juce::ScopedLock lock(configurationLock);
  const auto& program = programs[static_cast<size_t>(index)];
  return fieldText(program.name, VortaneProgram::nameBytes);
}

void Vortane::changeProgramName(int index, const juce::String& name) {
  if (index < 0 || index >= numPrograms) return;
  const juce::ScopedLock lock(configurationLock);
  programs[static_cast<size_t>(index)].setName(name.toRawUTF8());
}

void Vortane::getPresetStates(int* states) { std::memset(states, 0, 16 * sizeof(int)); }

void Vortane::storeValuesInProgram() {
  auto& program = programs[static_cast<size_t>(currentProgram)];
  program.setHrtfName(renderer->getCurrentHRTF().toRawUTF8());
  program.editorWidth =
      static_cast<std::int32_t>(juce::jlimit<std::int64_t>(0, largestEditorSide, editorWidth));
  program.editorHeight =
      static_cast<std::int32_t>(juce::jlimit<std::int64_t>(0, largestEditorSide, editorHeight));
  // A processor that is not ready never changed its values: the program keeps what it holds.
  if (!ready) return;
  // A restored layout waiting for the host's bus stays the program's layout.
  if (pendingRestore == nullptr) program.layout = layoutValue.load();
  program.listenerX = listenerPoint[0].load();
  program.listenerY = listenerPoint[1].load();
  program.listenerZ = listenerPoint[2].load();
  program.distance = distanceValue.load();
  program.frequency = frequencyValue.load();
  program.pitch = pitchValue.load();
  program.yaw = yawValue.load();
  program.roll = rollValue.load();
}

bool Vortane::applyProgram(int index) {
  currentProgram = index;
  ReadTimeInfo();
  if (!ready) return false;
  const VortaneProgram program = programs[static_cast<size_t>(index)];
  // The orientation sent with parameter 9 is already the program's.
  pitchValue.store(program.pitch);
  yawValue.store(program.yaw);
  rollValue.store(program.roll);
  applyParameter(listenerX, program.listenerX);
  applyParameter(listenerY, program.listenerY);
  applyParameter(listenerZ, program.listenerZ);
  applyParameter(listenerPitch, program.pitch);
  applyParameter(listenerYaw, program.yaw);
  applyParameter(listenerRoll, program.roll);
  const bool layoutTaken = applyParameter(speakersLayout, program.layout);
  applyParameter(distanceControl, program.distance);
  applyParameter(frequencyControl, program.frequency);
  const juce::String hrtf = fieldText(program.hrtfName, VortaneProgram::hrtfNameBytes);
  if (renderer->setHRTF(hrtf)) {
    currentHrtfName = hrtf;
    publishHrtfList();
  }
  return layoutTaken;
}
