/*
 * Checks the plain speaker record below the manager: its byte offsets, the acceptance step that
 * repairs or refuses a record from outside, and the mapping of speaker names to channel types.
 * acceptSpeakerSet works in place, so each test inspects the same record after the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "SpeakerChannelTypes.h"
#include "SpeakerSets.h"
#include "SpeakersManager.h"
#include "tests/TemporaryDataFolder.h"

namespace {

// Saved state holds these records as raw bytes, so moving a field would make older data read
// wrongly.
TEST(SpeakerSets, RecordsKeepTheSavedStateLayout) {
  EXPECT_EQ(offsetof(speakerPoint, x), 0u);
  EXPECT_EQ(offsetof(speakerPoint, z), 8u);
  EXPECT_EQ(offsetof(speakerPoint, flag), 16u);
  EXPECT_EQ(offsetof(speakerPoint, weight), 20u);
  EXPECT_EQ(offsetof(speakerPoint, name), 24u);
  EXPECT_EQ(offsetof(SpeakerSets, speakers), 4u);
}

TEST(SpeakerSets, NamesFromOutsideAreTerminatedAndValidUtf8) {
  struct Case {
    const char* what;
    std::string stored;  // up to 32 bytes, not necessarily terminated
    std::string expected;
  };
  // In the third case 30 letters and a two-byte character fill all 32 bytes. The terminator takes
  // the last byte, and the lead byte left behind goes too, leaving 30. Invalid UTF-8 is replaced
  // by the speaker's number.
  const Case cases[] = {
      {"plain", "Left", "Left"},
      {"unterminated", std::string(32, 'q'), std::string(31, 'q')},
      {"character cut by the terminator", std::string(30, 'e') + "\xC3\xA9", std::string(30, 'e')},
      {"invalid bytes", "ab\xFF\xFE", "1"},
      {"lone continuation",
       "\x82"
       "abc",
       "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpeakerSets set{};
    set.count = 1;
    set.speakers[0].weight = 1.0f;
    std::memcpy(set.speakers[0].name, c.stored.data(), std::min<size_t>(c.stored.size(), 32));
    ASSERT_TRUE(acceptSpeakerSet(set));
    EXPECT_EQ(std::string(set.speakers[0].name), c.expected);
  }
}

TEST(SpeakerSets, NonFiniteValuesRefuseTheRecordAndFiniteOnesAreClamped) {
  const float values[] = {NAN, INFINITY, -INFINITY};
  for (float bad : values) {
    for (int field = 0; field < 4; ++field) {
      SpeakerSets set{};
      set.count = 2;
      // The bad value goes into the second speaker, so a check of the first one alone would miss
      // it.
      float* target[] = {&set.speakers[1].x, &set.speakers[1].y, &set.speakers[1].z,
                         &set.speakers[1].weight};
      *target[field] = bad;
      const SpeakerSets before = set;
      EXPECT_FALSE(acceptSpeakerSet(set));
      // A refused record must stay untouched, with no partial clamping.
      EXPECT_EQ(std::memcmp(&set, &before, sizeof set), 0);
    }
  }
  SpeakerSets unused{};
  unused.count = 1;
  unused.speakers[5].x = NAN;  // beyond the count: not looked at
  EXPECT_TRUE(acceptSpeakerSet(unused));
}

TEST(SpeakerSets, SpeakerNamesAreTypedWhereTheyNameAStandardChannel) {
  TemporaryDataFolder folder;
  SpeakersManager manager;
  using T = juce::AudioChannelSet::ChannelType;
  // Types follow the speaker order of the slot, so the centre comes last in slot 3. The numbered
  // names of slot 4 match no channel.
  const std::pair<int, juce::Array<T>> cases[] = {
      {0, {T::centre}},
      {1, {T::left, T::right}},
      {2, {T::left, T::right, T::leftSurround, T::rightSurround}},
      {3, {T::left, T::right, T::leftSurround, T::rightSurround, T::centre}},
      {4,
       {T::unknown, T::unknown, T::unknown, T::unknown, T::unknown, T::unknown, T::unknown,
        T::unknown}},
      {6, {T::left, T::right}},
  };
  for (const auto& [slot, types] : cases)
    EXPECT_EQ(speakerChannelTypes(manager.getSpeakersSet(slot)), types) << "slot " << slot;
}

}  // namespace
