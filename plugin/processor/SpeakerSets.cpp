/*
 * Writes speaker names into their fixed 32-byte field and checks layouts that come from outside.
 * acceptSpeakerSet tests the count and the numbers of all meaningful speakers before it changes
 * anything. It then cleans speaker by speaker, and cleanName falls back to setSpeakerName for a
 * name that is not valid UTF-8.
 */
#include "SpeakerSets.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Utf8Prefix.h"

namespace {

bool isFinite(const speakerPoint& speaker) {
  return std::isfinite(speaker.x) && std::isfinite(speaker.y) && std::isfinite(speaker.z) &&
         std::isfinite(speaker.weight);
}

void cleanName(speakerPoint& speaker, int position) {
  copyUtf8Prefix(speaker.name, sizeof(speaker.name), speaker.name);
  const size_t length = std::strlen(speaker.name);
  if (!juce::CharPointer_UTF8::isValidString(speaker.name, static_cast<int>(length)))
    setSpeakerName(speaker, juce::String(position).toRawUTF8());
}

}  // namespace

void setSpeakerName(speakerPoint& speaker, const char* utf8Name, size_t maxBytes) noexcept {
  // One byte is kept for the terminator: maxBytes 30 gives 31, and the memset then clears the last
  // byte.
  const size_t capacity = std::min(maxBytes, sizeof(speaker.name) - 1) + 1;
  copyUtf8Prefix(speaker.name, capacity, utf8Name);
  std::memset(speaker.name + capacity, 0, sizeof(speaker.name) - capacity);
}

bool acceptSpeakerSet(SpeakerSets& set, int recordSpeakers) noexcept {
  const int limit = std::clamp(recordSpeakers, 0, static_cast<int>(SpeakerSets::maxSpeakers));
  if (set.count < 0 || set.count > limit) return false;
  // Has to precede the clamps: a NaN compares false with both bounds, so clamping would not bring
  // it into range.
  if (!std::all_of(set.speakers, set.speakers + set.count, isFinite)) return false;
  for (int i = 0; i < set.count; ++i) {
    speakerPoint& speaker = set.speakers[i];
    speaker.x = std::clamp(speaker.x, 0.0f, 1.0f);
    speaker.y = std::clamp(speaker.y, 0.0f, 1.0f);
    speaker.z = std::clamp(speaker.z, 0.0f, 1.0f);
    speaker.weight = std::max(speaker.weight, 0.0f);
    speaker.flag = 0;
    cleanName(speaker, i + 1);
  }
  return true;
}
