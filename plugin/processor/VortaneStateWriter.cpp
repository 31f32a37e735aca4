/*
 * Serialises a state in the block order the reader expects, through a myMemoryBlock whose target
 * is the caller's destination. The has-flags are not consulted, so the sequence of calls is the
 * same for every state and must change together with readVortaneStateChunk.
 */
#include <juce_core/juce_core.h>

#include "Utf8Prefix.h"
#include "VortaneStateChunk.h"
#include "myMemoryBlock.h"

void writeVortaneStateChunk(const VortaneStateChunk& state, juce::MemoryBlock& destination) {
  myMemoryBlock writer;
  writer.target = &destination;
  const std::int32_t header[3] = {VortaneStateChunk::manufacturerCode,
                                  VortaneStateChunk::pluginCode, VortaneStateChunk::version};
  writer.appendBlock(header, sizeof header);
  writer.appendBlock(state.programs.data(),
                     static_cast<long>(state.programs.size() * sizeof(VortaneProgram)));
  writer.appendBlock(state.bindings.data(), static_cast<long>(state.bindings.size()));
  for (const auto& slot : state.slots) {
    char name[VortaneStateChunk::nameBytes];
    // c_str() ends the name at its first zero, yet all 64 bytes of the array are appended whatever
    // the name's length.
    copyUtf8Prefix(name, sizeof name, slot.name.c_str());
    writer.appendBlock(name, sizeof name);
    writer.appendBlock(&slot.layout, sizeof slot.layout);
  }
  writer.appendBlock(state.inputTable.data(), VortaneStateChunk::tableBytes);
  writer.appendBlock(state.outputTable.data(), VortaneStateChunk::tableBytes);
  writer.appendBlock(&state.view, sizeof state.view);
}
