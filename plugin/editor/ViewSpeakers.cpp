/*
 * Copies a speaker set into fixed arrays, converting the names to strings.
 */
#include "ViewSpeakers.h"

#include <algorithm>

void ViewSpeakers::copyFrom(const SpeakerSets& set) {
  count = std::clamp<int>(set.count, 0, SpeakerSets::maxSpeakers);
  for (int i = 0; i < count; ++i) {
    const speakerPoint& speaker = set.speakers[i];
    positions[static_cast<size_t>(i)] = {speaker.x, speaker.y, speaker.z};
    // At most 32 bytes of a name are read, with or without a terminator.
    names[static_cast<size_t>(i)] =
        juce::String::fromUTF8(speaker.name, static_cast<int>(strnlen(speaker.name, 32)));
  }
}
