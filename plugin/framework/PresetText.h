#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One preset slot as a line of text for the clipboard: the product word, a blank, the slot
// number counted from 1, a blank, then the preset's bytes as lower-case hexadecimal pairs
// separated by blanks ("Vortane 1 01 ab ff").
namespace PresetText {

constexpr const char* productWord = "Vortane";

// Empty when there are no bytes.
juce::String compose(int slot, const std::uint8_t* bytes, int size);
// The first blank at 0 ... 20 and the next one at most at 30.
bool blanksInPlace(const juce::String& text);
// Both texts begin with the product word and have their blanks in place, and their byte parts
// are equally long.
bool isValid(const juce::String& text, const juce::String& reference);
// "preset " and the text between the first and the second blank.
juce::String title(const juce::String& text);
// The bytes written after the second blank.
juce::MemoryBlock decodeBytes(const juce::String& text);

}  // namespace PresetText
