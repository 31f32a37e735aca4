/*
 * Holds the table of surround channel orders and derives from it the texts, row names and routing
 * for a side. A configuration is known everywhere by its index in the table, so the reordering
 * list, which repeats some of those indices, must follow when rows are moved or inserted. The text
 * functions return empty text for an index outside the table, while the routing falls back to the
 * identity.
 */
#include "SurroundConfigurations.h"

#include <algorithm>
#include <cstring>
#include <vector>

const SurroundConfiguration theSurroundConfiguration[numSurroundConfigurations] = {
    {"Standard", "1 2 3 4 5 6 ....."},
    {"4.0", "L R C S"},
    {"Quadra", "L R Ls Rs"},
    {"5.0 Music", "L R C Ls Rs"},
    {"5.0 Film ", "L C R Ls Rs"},
    {"5.0 AU   ", "L R Ls Rs C"},
    {"5.1 Film ", "L C R Ls Rs Lfe"},
    {"5.1 Music", "L R C Lfe Ls Rs"},
    {"7.1 Film ", "L R C Lfe Ls Rs Lc Rc"},
    {"7.1 Music", "L R C Lfe Ls Rs Sl Sr"},
    {"7.1 SDDS ", "L Lc C Rc R Ls Rs Lfe"},
    {"8.0 Film ", "L R C Ls Rs Lc Rc Cs"},
    {"8.0 Music", "L R C Ls Rs Cs Sl Sr"},
};

namespace {

bool isConfiguration(int configuration) {
  return configuration >= 0 && configuration < numSurroundConfigurations;
}

// strnlen stops at the field's size, so a text that fills its field without a closing zero is read
// only to the field's end.
juce::String fieldText(const char* field, size_t size) {
  return juce::String::fromUTF8(field, (int)strnlen(field, size));
}

}  // namespace

int offeredSurroundConfigurations(int channels) {
  switch (channels) {
    case 1:
    case 2:
    case 3:
      return 1;
    case 4:
      return 3;
    case 5:
      return 6;
    case 6:
    case 7:
      return 8;
    default:
      return 16;
  }
}

juce::String surroundName(int configuration) {
  if (!isConfiguration(configuration)) return {};
  const auto& record = theSurroundConfiguration[configuration];
  return fieldText(record.name, sizeof record.name);
}

juce::String surroundMenuText(int configuration) {
  if (!isConfiguration(configuration)) return {};
  const auto& record = theSurroundConfiguration[configuration];
  return surroundName(configuration) + " : " + fieldText(record.channels, sizeof record.channels);
}

IOConfig::Table standardRoutingTable(int configuration) {
  // Entry c is the speaker that channel c feeds; with the speakers in the order L R Ls Rs C Lfe,
  // "5.0 Film " (L C R Ls Rs) sends C to speaker 5 and R to speaker 2.
  struct Reordering {
    int configuration;
    std::vector<int32_t> leadingEntries;
  };
  static const Reordering reorderings[] = {
      {3, {0, 1, 4, 2, 3}},
      {4, {0, 4, 1, 2, 3}},
      {6, {0, 4, 1, 2, 3, 5}},
      {7, {0, 1, 4, 5, 2, 3}},
  };
  IOConfig::Table table = IOConfig::identity();
  // Each list permutes only its own first entries, so the table stays a permutation. Configuration
  // 7 (L R C Lfe Ls Rs) sends C to entry 4 and Lfe to 5; configuration 5 is already in speaker
  // order and needs no list.
  for (const auto& reordering : reorderings)
    if (reordering.configuration == configuration)
      std::copy(reordering.leadingEntries.begin(), reordering.leadingEntries.end(), table.begin());
  return table;
}

juce::StringArray surroundChannelNames(int configuration) {
  juce::StringArray names;
  for (int row = 0; row < IOConfig::tableSize; ++row) names.add(juce::String(row + 1));
  // Configuration 0 holds a placeholder list; taken as names, its last token would label row 7
  // with dots.
  if (configuration == 0 || !isConfiguration(configuration)) return names;
  const auto& record = theSurroundConfiguration[configuration];
  const auto channels =
      juce::StringArray::fromTokens(fieldText(record.channels, sizeof record.channels), " ", "");
  for (int row = 0; row < channels.size() && row < names.size(); ++row)
    names.set(row, channels[row]);
  return names;
}
