#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "SpeakerSets.h"

// The surround channel type of each speaker of a layout, read from the speaker names that the
// built-in layouts use ("Left", "Right", "Center", "Left Surround", "Right Surround"), so that a
// layout loaded from a file with the same names is typed too. Any other name gives `unknown`.
// The built-in "Mono", "Front Stereo", "Stereo", "Quadraphonic" and "5 Channels" are fully
// typed; the octophonic rings are not. With these the processor can route a host's standard
// input (JUCE's 5.1 is L R C LFE Ls Rs) by type, see IOConfig::routeInputsByType.
// Pure function; any thread but the audio thread (it allocates).
juce::Array<juce::AudioChannelSet::ChannelType> speakerChannelTypes(const SpeakerSets& set);
