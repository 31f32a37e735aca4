/*
 * Fills a VortaneStateChunk by taking blocks in sequence from one myMemoryBlock cursor; a block
 * carries no tag, so its position alone tells what it is. Each step fetches a block first and
 * judges its length second, which keeps the sequence in step when a length does not match. After
 * the header is accepted, a null block just ends the work with what was filled so far.
 */
#include <algorithm>
#include <cstring>

#include "VortaneStateChunk.h"
#include "myMemoryBlock.h"

namespace {

// Record must be trivially copyable, and the caller has already matched the block's length to
// sizeof(Record). A copy is needed rather than a pointer cast because a block may start at an
// address not aligned for Record.
template <typename Record>
void copyRecord(Record& record, const std::uint8_t* block) {
  std::memcpy(&record, block, sizeof(Record));
}

}  // namespace

StateChunkRead readVortaneStateChunk(const void* data, std::size_t size, int programCount,
                                     int parameterCount, VortaneStateChunk& out) {
  // A reused `out` loses its earlier contents even when the chunk is then refused.
  out = VortaneStateChunk{};
  if (data == nullptr || programCount < 0 || parameterCount < 0) return StateChunkRead::refused;
  myMemoryBlock reader;
  reader.setDataBlock(data, 0, size);
  std::uint32_t length = 0;

  const std::uint8_t* block = reader.getNextBlock(length);
  if (block == nullptr || length != VortaneStateChunk::headerBytes) return StateChunkRead::refused;
  std::int32_t header[3];
  std::memcpy(header, block, sizeof header);
  // The version is compared as unsigned: 101 is refused, 102 and 103 pass, and a negative number
  // counts as a very large one and passes.
  if (header[0] != VortaneStateChunk::manufacturerCode ||
      header[1] != VortaneStateChunk::pluginCode ||
      static_cast<std::uint32_t>(header[2]) <
          static_cast<std::uint32_t>(VortaneStateChunk::version))
    return StateChunkRead::refused;

  if ((block = reader.getNextBlock(length)) == nullptr) return StateChunkRead::read;
  const std::size_t programBytes = sizeof(VortaneProgram) * static_cast<std::size_t>(programCount);
  if (programCount > 0 && length == programBytes) {
    out.programs.resize(static_cast<std::size_t>(programCount));
    for (int i = 0; i < programCount; ++i)
      copyRecord(out.programs[static_cast<std::size_t>(i)], block + i * sizeof(VortaneProgram));
  }

  if ((block = reader.getNextBlock(length)) == nullptr) return StateChunkRead::read;
  if (parameterCount > 0 &&
      length == VortaneStateChunk::bindingBytes * static_cast<std::size_t>(parameterCount))
    out.bindings.assign(block, block + length);

  for (auto& slot : out.slots) {
    if ((block = reader.getNextBlock(length)) == nullptr) return StateChunkRead::read;
    if (length == VortaneStateChunk::nameBytes) {
      // Without a zero in the block, find returns its end and all 64 bytes become the name.
      const auto* end = std::find(block, block + length, std::uint8_t{0});
      slot.name.assign(reinterpret_cast<const char*>(block), reinterpret_cast<const char*>(end));
      slot.hasName = true;
    }
    if ((block = reader.getNextBlock(length)) == nullptr) return StateChunkRead::read;
    if (length == sizeof(SpeakerSets)) {
      copyRecord(slot.layout, block);
      slot.hasLayout = true;
    }
  }

  if ((block = reader.getNextBlock(length)) == nullptr) return StateChunkRead::read;
  if (length == VortaneStateChunk::tableBytes) {
    std::memcpy(out.inputTable.data(), block, VortaneStateChunk::tableBytes);
    out.hasInputTable = true;
  }
  if ((block = reader.getNextBlock(length)) == nullptr) return StateChunkRead::read;
  if (length == VortaneStateChunk::tableBytes) {
    std::memcpy(out.outputTable.data(), block, VortaneStateChunk::tableBytes);
    out.hasOutputTable = true;
  }
  // Set before the view is fetched, so a missing or mis-sized view still leaves the state
  // complete.
  out.complete = true;

  // Blocks a later version adds after the view are not read.
  if ((block = reader.getNextBlock(length)) != nullptr && length == sizeof(ViewParameters)) {
    copyRecord(out.view, block);
    out.hasView = true;
  }
  return StateChunkRead::read;
}
