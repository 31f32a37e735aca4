#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SpeakerSets.h"
#include "ViewParameters.h"
#include "VortaneProgram.h"

namespace juce {
class MemoryBlock;
}

// The product's saved state as its blocks hold it, between the processor and the bytes. The
// chunk is length-prefixed blocks (uint32 little-endian length, then the bytes), in this order:
//   1   12 bytes       header: int32 manufacturer 'Zelt', int32 plug-in 'Qxtn', int32 version
//   2   312 x n        the programs (VortaneProgram records)
//   3   20 x p         the MIDI bindings, one record per host parameter
//   4.. 64, 3588       for each of the 32 layout slots: its name (UTF-8, zero-filled), then its
//                      SpeakerSets record
//   68  256            input routing table (64 int32)
//   69  256            output routing table
//   70  44             ViewParameters
// The numbers inside are little-endian, the platform's order, so records are copied as bytes.
//
// The reader trusts nothing: every block's length is checked against the chunk and against the
// record it fills. A block of the wrong length is skipped (its part of the state is marked
// absent, so the processor keeps what it had) and the reading goes on with the next block; a
// length field or block reaching past the chunk ends the reading there. Record contents are
// the processor's to check (speaker counts, permutations, ranges); names are returned as the
// block's bytes up to the first zero, never beyond the block.
//
// The reader is free of JUCE, so that the fuzzer builds it alone (the writer frames its blocks
// with myMemoryBlock). Any thread; no shared state.
struct VortaneStateChunk {
  static constexpr std::int32_t manufacturerCode = 0x5A656C74;  // 'Zelt'
  static constexpr std::int32_t pluginCode = 0x5178746E;        // 'Qxtn'
  static constexpr std::int32_t version = 102;
  static constexpr int slotCount = 32;
  static constexpr std::size_t headerBytes = 12;
  static constexpr std::size_t bindingBytes = 20;
  static constexpr std::size_t nameBytes = 64;
  static constexpr int tableEntries = 64;
  static constexpr std::size_t tableBytes = tableEntries * sizeof(std::int32_t);

  struct Slot {
    bool hasName = false;
    std::string name;  // UTF-8 bytes as stored; not yet checked for validity
    bool hasLayout = false;
    SpeakerSets layout{};
  };

  // Empty when the block was absent or refused.
  std::vector<VortaneProgram> programs;
  std::vector<std::uint8_t> bindings;
  std::array<Slot, slotCount> slots{};
  bool hasInputTable = false, hasOutputTable = false;
  std::array<std::int32_t, tableEntries> inputTable{}, outputTable{};
  bool hasView = false;
  ViewParameters view{};
  // The reading framed every block up to the routing tables (each possibly refused): a chunk
  // cut short before that is not applied as a program.
  bool complete = false;
};

enum class StateChunkRead {
  refused,  // no header of this product and version (or none at all): nothing to apply
  read,     // the parts found are filled in; see VortaneStateChunk::complete
};

// Reads `size` bytes at `data`. `programCount` programs of 312 bytes are expected in block 2
// and `parameterCount` binding records in block 3.
StateChunkRead readVortaneStateChunk(const void* data, std::size_t size, int programCount,
                                     int parameterCount, VortaneStateChunk& out);

// Appends the chunk of a state to `destination`, every block present: absent parts are written
// as they stand in `state`, names are cut to 63 bytes on a character boundary.
void writeVortaneStateChunk(const VortaneStateChunk& state, juce::MemoryBlock& destination);
