#pragma once

#include <juce_core/juce_core.h>

// The HRTF set files of the bridge's folder: which sets it holds, whether a file is a set the
// engine can use, and how files enter the folder (never half-written, never over
// "default.hrtf" once it exists). Message thread; nothing here touches an engine context.
namespace BinauralHrtfFiles {

inline constexpr const char* defaultFileName = "default.hrtf";

// The ".hrtf" files directly in `folder` (files only), in name order.
juce::Array<juce::File> findSets(const juce::File& folder);

// True when the engine can read the file and its content is a valid set; otherwise false with
// the reason, which names the file.
bool isUsableSet(const juce::File& file, juce::String& reason);

// Copies `source` to `destination` through a temporary file in the destination's folder, which
// is checked to be a usable set before it is renamed over the destination. False, with the
// reason, when any step fails; the destination is then as it was.
bool installSet(const juce::File& source, const juce::File& destination, juce::String& reason);

// Puts `seed` into `folder` as "default.hrtf" (creating the folder) when the folder holds no
// "default.hrtf" and the seed is a usable set. True when the folder holds one afterwards.
bool seedDefaultSet(const juce::File& folder, const juce::File& seed);

}  // namespace BinauralHrtfFiles
