#pragma once

#include <juce_core/juce_core.h>

// The program file (".Pqx"): the product's program identifier (int32), the size n of the program
// state (uint32), then the n bytes of the state; integers little-endian, as the supported
// platform writes them.
//
// A size above byteOrderThreshold marks a file written in the other byte order: the identifier
// and the size are byte-reversed and the size is then multiplied by 4, as such files need.
// Reading refuses, before anything is allocated, a file whose identifier is not the product's, a
// state larger than maximumStateBytes or than what the file still holds, and it refuses a file
// that ends early; the caller then has a reason to show and its state untouched.
namespace ProgramFile {

constexpr juce::uint32 byteOrderThreshold = 104857600;  // 100 MiB
constexpr juce::uint64 maximumStateBytes = 104857600;
constexpr const char* extension = "Pqx";

bool write(juce::OutputStream& stream, juce::int32 identifier, const juce::MemoryBlock& state);

juce::Result read(juce::InputStream& stream, juce::int32 expectedIdentifier,
                  juce::MemoryBlock& state);

}  // namespace ProgramFile
