#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

#include "SpeakerSets.h"

// The XML form of speaker layouts. One layout is a "Speakers" element named after its slot,
// with one child per speaker carrying "x", "y", "z" (the coordinate v written as 2v - 1),
// "weight" (decibels, -120 for a weight of 0) and "name". A bank is a "SpeakerSet" element
// holding the 32 slots' layouts in slot order.
//
// Reading refuses whatever could harm the plug-in instead of trusting the file: a document
// type declaration (entity expansion), processing instructions other than the XML declaration,
// nesting deeper than the format needs, texts above maxTextBytes, and coordinates or weights
// that are not finite numbers. Finite coordinates are clamped to the
// room (0..1), names are cut at a character boundary, every speaker's flag is 0.
// Pure functions of their arguments; any thread but the audio thread.

struct NamedSpeakerSet {
  SpeakerSets set;
  juce::String name;
};

namespace SpeakerLayoutXml {

constexpr int banksLayouts = 32;
constexpr size_t maxTextBytes = 4 * 1024 * 1024;
// Longest speaker name kept, in bytes, when one layout or a bank is read.
constexpr size_t layoutSpeakerNameBytes = 31;
constexpr size_t bankSpeakerNameBytes = 30;
// Longest slot name kept, the most the saved state holds.
constexpr size_t slotNameBytes = 63;

// The document element of a text, or null when the text is refused or does not parse.
std::unique_ptr<juce::XmlElement> parse(const juce::String& text);
// The same for a file's bytes, which must be UTF-8 without zero bytes.
std::unique_ptr<juce::XmlElement> parseBytes(const void* data, size_t size);
// The same for a file's content; files above maxTextBytes are not read.
std::unique_ptr<juce::XmlElement> parseFile(const juce::File& file);

std::unique_ptr<juce::XmlElement> layoutToXml(const SpeakerSets& set, const juce::String& name);
// The text of a layout as files and the clipboard hold it: an XML declaration, then the
// indented elements; it always ends in "</Speakers>", also for a layout without speakers.
juce::String layoutToText(const SpeakerSets& set, const juce::String& name);

// A layout element read over `base` (speaker records beyond the new count keep what `base`
// held). nullopt when a coordinate or weight is not a finite number.
struct ReadRules {
  size_t speakerNameBytes;
  // A bank names a layout without a "name" after its speaker count; a single layout leaves
  // the name empty.
  bool nameFromCountWhenMissing;
};
std::optional<NamedSpeakerSet> readLayout(const juce::XmlElement& element, const SpeakerSets& base,
                                          const ReadRules& rules);
constexpr ReadRules singleLayoutRules{layoutSpeakerNameBytes, false};
constexpr ReadRules bankRules{bankSpeakerNameBytes, true};

// The element children of a layout element, text excluded: its speaker count before the cut
// to 64.
int countSpeakerElements(const juce::XmlElement& element);

}  // namespace SpeakerLayoutXml
