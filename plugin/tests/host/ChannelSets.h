#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "HostedPlugin.h"

namespace vortane::testhost {

// The JUCE channel set that JUCE's VST3 hosting sends as the given kind of arrangement; for
// Speakers::firstSpeakers, the set whose speaker mask is firstSpeakersMask(channels). An empty
// (disabled) set for 0 channels; for ambisonic, channels must be a square (order+1)^2.
juce::AudioChannelSet makeChannelSet(int channels, Speakers kind);

}  // namespace vortane::testhost
