#pragma once

#include <cstddef>
#include <cstdint>

// One loudspeaker of a layout. The record is stored byte for byte in the plug-in's saved state,
// so its size and field order never change.
//   x: 0 left .. 1 right, y: 0 back .. 1 front, z: 0 bottom .. 1 top, 0.5 is the room's centre.
//   flag: 0 for every speaker that was loaded, restored or built.
//   weight: linear gain, 1 by default; kept in files, not applied by the renderer.
//   name: UTF-8, zero-terminated.
struct speakerPoint {
  float x;
  float y;
  float z;
  char reserved[4];
  int32_t flag;
  float weight;
  char name[32];
};
static_assert(sizeof(speakerPoint) == 56, "speakerPoint is part of the saved state");

// One layout: a speaker count and 64 records, of which the first `count` are meaningful.
struct SpeakerSets {
  static constexpr int maxSpeakers = 64;
  // The short form of the record holds the count and the first 32 speakers.
  static constexpr int shortFormSpeakers = 32;
  static constexpr size_t shortFormBytes = 4 + shortFormSpeakers * sizeof(speakerPoint);

  int32_t count;
  speakerPoint speakers[maxSpeakers];
};
static_assert(sizeof(SpeakerSets) == 3588, "SpeakerSets is part of the saved state");
static_assert(SpeakerSets::shortFormBytes == 1796, "short form of SpeakerSets");

// Writes the longest prefix of a UTF-8 name that fits maxBytes (at most 31) without splitting a
// character, zero-terminated and zero-filled.
void setSpeakerName(speakerPoint& speaker, const char* utf8Name, size_t maxBytes = 31) noexcept;

// Checks a layout that comes from outside (saved state, a file, pasted text) and makes it safe
// to use: refused (false, the record unchanged) when the count is outside 0..recordSpeakers or
// a meaningful speaker has a non-finite coordinate or weight; otherwise coordinates are clamped
// to 0..1, negative weights become 0, flags become 0 and names that are not zero-terminated
// valid UTF-8 are cut or replaced by the speaker's position number.
bool acceptSpeakerSet(SpeakerSets& set, int recordSpeakers = SpeakerSets::maxSpeakers) noexcept;
