#pragma once

#include <juce_core/juce_core.h>

#include <array>

#include "RoomPointDrag.h"
#include "SpeakerSets.h"

// The speakers of a layout as a 3D view draws them: positions and names copied from a
// SpeakersManager's current set on the message thread, so that the render thread never reads the
// manager, which has no lock.
struct ViewSpeakers {
  int count = 0;
  std::array<RoomPoint, SpeakerSets::maxSpeakers> positions{};
  std::array<juce::String, SpeakerSets::maxSpeakers> names;

  // At most 64 speakers; a count outside 0..64 is taken as 0 or 64.
  void copyFrom(const SpeakerSets& set);
};
