// libFuzzer target over the saved-state reader: whatever the bytes, it reads nothing outside
// them (ASan watches every byte), and what it hands on has the sizes of the records it fills.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "VortaneStateChunk.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VortaneStateChunk chunk;
  const auto result = readVortaneStateChunk(data, size, 1, 13, chunk);
  if (result == StateChunkRead::refused) {
    require(chunk.programs.empty() && chunk.bindings.empty() && !chunk.complete);
    return 0;
  }
  require(size >= 16);
  require(chunk.programs.empty() || chunk.programs.size() == 1);
  require(chunk.bindings.empty() || chunk.bindings.size() == 13 * VortaneStateChunk::bindingBytes);
  for (const auto& slot : chunk.slots) {
    require(slot.name.size() <= VortaneStateChunk::nameBytes);
    require(std::memchr(slot.name.data(), 0, slot.name.size()) == nullptr);
  }
  require(!chunk.hasView || chunk.complete);
  return 0;
}
