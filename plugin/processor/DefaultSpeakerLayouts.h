#pragma once

#include <juce_core/juce_core.h>

#include "SpeakerSets.h"

// The built-in layouts. Every speaker stands at height 0.5 with weight 1; a figure y is stored
// as 1 minus the front-to-back figure in single precision, as the factory layouts always were.

// The layout for n speakers (cut to 64): "Mono", "Front Stereo", "Quadraphonic", "5 Channels"
// and "Octophonic" for 1, 2, 4, 5 and 8, otherwise a ring of radius 0.4 named "<n> Channels"
// with speaker 1 in front, going clockwise seen from above. Speaker records from n on keep
// what they held. Returns the layout's name.
juce::String buildDefaultSpeakerSet(SpeakerSets& set, int n);
// Slot 5's ring of eight, "Centred Octo".
juce::String buildCentredOctoSpeakerSet(SpeakerSets& set);
// Slot 6's "Stereo": two speakers at the sides of the room's centre.
juce::String buildSideStereoSpeakerSet(SpeakerSets& set);
