// Writes the seed corpus of state_chunk_fuzzer into the folder given as argument: a chunk of the
// product's layout with default contents, the same without its camera, and one cut after the
// programs.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "VortaneStateChunk.h"

namespace {

// Adds one length-prefixed block: the 12-byte header becomes the bytes 0C 00 00 00 and then its
// contents, 16 bytes in all. The length is copied as it lies in memory, so its little-endian order
// comes from the platform.
void append(std::vector<std::uint8_t>& chunk, const void* data, std::uint32_t length) {
  const auto* field = reinterpret_cast<const std::uint8_t*>(&length);
  chunk.insert(chunk.end(), field, field + 4);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  chunk.insert(chunk.end(), bytes, bytes + length);
}

// Writes only the first `size` bytes, so one buffer serves for the cut chunks too; `size` must not
// exceed bytes.size().
bool write(const std::string& path, const std::vector<std::uint8_t>& bytes, std::size_t size) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: state_chunk_fuzz_seeds <folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::uint8_t> chunk;
  const std::int32_t header[3] = {VortaneStateChunk::manufacturerCode,
                                  VortaneStateChunk::pluginCode, VortaneStateChunk::version};
  append(chunk, header, sizeof header);
  const VortaneProgram program;
  append(chunk, &program, sizeof program);
  // 13 records of 20 bytes, 260 in all, match the parameter count the fuzz target passes, as the
  // single program above matches its program count. With another count the reader would skip the
  // block.
  const std::vector<std::uint8_t> bindings(13 * VortaneStateChunk::bindingBytes, 0);
  append(chunk, bindings.data(), static_cast<std::uint32_t>(bindings.size()));
  // Taken after the bindings, so the shortest seed holds header, program and bindings: 16 + 316 +
  // 264 = 596 bytes.
  const std::size_t afterPrograms = chunk.size();
  for (int slot = 0; slot < VortaneStateChunk::slotCount; ++slot) {
    char name[VortaneStateChunk::nameBytes] = {};
    std::snprintf(name, sizeof name, "Slot %d", slot);
    append(chunk, name, sizeof name);
    SpeakerSets layout{};
    // Counts run from 0 to 8 and start over, so slots 0, 9, 18 and 27 hold empty layouts.
    layout.count = slot % 9;
    for (int s = 0; s < layout.count; ++s)
      layout.speakers[s] = {0.5f, 0.9f, 0.5f, {}, 0, 1.0f, "1"};
    append(chunk, &layout, sizeof layout);
  }
  std::int32_t table[VortaneStateChunk::tableEntries];
  for (int i = 0; i < VortaneStateChunk::tableEntries; ++i) table[i] = i;
  append(chunk, table, sizeof table);
  append(chunk, table, sizeof table);
  // A chunk cut here still reads as complete, with hasView false.
  const std::size_t withoutView = chunk.size();
  const ViewParameters view;
  append(chunk, &view, sizeof view);
  const bool written = write(folder + "/full", chunk, chunk.size()) &&
                       write(folder + "/without-view", chunk, withoutView) &&
                       write(folder + "/programs-only", chunk, afterPrograms);
  return written ? 0 : 1;
}
