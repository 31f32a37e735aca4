#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "IOConfig.h"
#include "SpeakerSets.h"

// The input routing for a host bus in a standard surround format (quadraphonic, LCR, 5.0 and
// 5.1 to 9.1.6 with their height variants): each channel feeds the speaker of the layout that
// stands nearest the channel's nominal direction (azimuth and elevation of the usual
// recommendations), a speaker whose name gives it the same channel type counting as exact. The
// choice minimises the total angle over all channels, so that no channel takes a far speaker
// for the sake of another's small gain. The LFE has no direction and feeds no speaker; when the
// layout has fewer speakers than the format has directions, height channels are left out before
// those of the horizontal ring, and among those the ones that fit worst. Left-out channels are
// routed past the layout's speakers.
//
// Other sets (mono, stereo, discrete or first-n-speaker sets, ambisonics) keep the identity:
// their channel types say nothing about where the channels were meant to play.
// Pure functions; any thread but the audio thread (they allocate).
namespace SurroundBusRouting {

bool isStandardSurroundFormat(const juce::AudioChannelSet& set);

// The input table: entry c is the speaker that bus channel c feeds.
IOConfig::Table routeByDirection(const juce::AudioChannelSet& set, const SpeakerSets& layout);

}  // namespace SurroundBusRouting
