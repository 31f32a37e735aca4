/*
 * Turns each speaker's stored name into a surround channel type by exact, case-sensitive lookup in
 * a small table, keeping speaker order.
 */
#include "SpeakerChannelTypes.h"

#include <cstring>

namespace {

// Taking the array by reference keeps its size, so the comparison stays inside the field even if
// no terminator is stored. Terminators are compared too: "Left" does not match "Left Surround".
juce::AudioChannelSet::ChannelType typeOfName(const char (&name)[sizeof(speakerPoint::name)]) {
  struct NamedType {
    const char* name;
    juce::AudioChannelSet::ChannelType type;
  };
  static constexpr NamedType namedTypes[] = {
      {"Left", juce::AudioChannelSet::left},
      {"Right", juce::AudioChannelSet::right},
      {"Center", juce::AudioChannelSet::centre},
      {"Left Surround", juce::AudioChannelSet::leftSurround},
      {"Right Surround", juce::AudioChannelSet::rightSurround},
  };
  for (const NamedType& named : namedTypes)
    if (std::strncmp(name, named.name, sizeof(speakerPoint::name)) == 0) return named.type;
  return juce::AudioChannelSet::unknown;
}

}  // namespace

juce::Array<juce::AudioChannelSet::ChannelType> speakerChannelTypes(const SpeakerSets& set) {
  juce::Array<juce::AudioChannelSet::ChannelType> types;
  // A count outside 0..64 is clamped, so the loop never leaves the array.
  const int count = juce::jlimit(0, static_cast<int>(SpeakerSets::maxSpeakers), set.count);
  for (int i = 0; i < count; ++i) types.add(typeOfName(set.speakers[i].name));
  return types;
}
