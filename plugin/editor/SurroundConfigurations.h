#pragma once

#include <juce_core/juce_core.h>

#include "IOConfig.h"

// The standard surround channel orders the routing dialog offers for each side, and the
// routing each implies for a layout whose speakers come in the order L, R, Ls, Rs, C, Lfe (the
// built-in five- and six-speaker layouts).

// One configuration: a name and its channel list, fixed-size zero-padded fields (names keep
// their trailing blanks).
struct SurroundConfiguration {
  char name[16];
  char channels[32];
};

constexpr int numSurroundConfigurations = 13;
extern const SurroundConfiguration theSurroundConfiguration[numSurroundConfigurations];

// How many configurations, from the first, make sense for a side with `channels` channels;
// 16 (all of them) for counts the table does not name.
int offeredSurroundConfigurations(int channels);

// A configuration's name as the table holds it, trailing blanks included.
juce::String surroundName(int configuration);

// The menu text of a configuration: its name, " : ", its channel list.
juce::String surroundMenuText(int configuration);

// The routing of a configuration over all 64 entries: the identity, with the first entries of
// the four configurations whose channel order differs from the speakers' reordered. Always a
// permutation; an index outside the table gives the identity.
IOConfig::Table standardRoutingTable(int configuration);

// The names of the 64 rows of a side: its configuration's channel names for the first rows
// ("L", "R", ...), the row numbers "1".."64" for the rest and for configuration 0.
juce::StringArray surroundChannelNames(int configuration);
