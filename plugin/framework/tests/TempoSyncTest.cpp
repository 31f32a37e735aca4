/*
 * Checks the tables of note names and lengths and the TempoSync functions that convert between
 * notes, bars and milliseconds. Note lengths are fractions of a 4/4 bar, so one bar duration, 2000
 * ms in these tests, turns them into times. Further tests correct stored records that index
 * outside the tables and search for the note or bar count that fits a time.
 */
#include <gtest/gtest.h>

#include "TempoSync.h"

namespace {

TEST(TempoSyncTables, NamesAndLengthsOfTheTwentyTwoNotes) {
  struct Note {
    const char* name;
    double length;
  };
  // A dot adds half, so "./4" is 0.25 * 1.5 = 0.375, and T takes two thirds, so "T/4" is 1/6.
  // Entry 0 has no length of its own, which is why the ordering check below starts after the first
  // real note.
  const Note notes[numSyncNotes] = {
      {"bar", 0},         {"./1", 1.5},      {"1/1", 1},          {"./2", 0.75},
      {"T/1", 2.0 / 3},   {"1/2", 0.5},      {"./4", 0.375},      {"T/2", 1.0 / 3},
      {"1/4", 0.25},      {"./8", 0.1875},   {"T/4", 1.0 / 6},    {"1/8", 0.125},
      {"./16", 0.09375},  {"T/8", 1.0 / 12}, {"1/16", 0.0625},    {"./32", 0.046875},
      {"T/16", 1.0 / 24}, {"1/32", 0.03125}, {"./64", 0.0234375}, {"T/32", 1.0 / 48},
      {"1/64", 0.015625}, {"T/64", 1.0 / 96}};
  for (int i = 0; i < numSyncNotes; ++i) {
    EXPECT_STREQ(TabNameSync[i], notes[i].name) << i;
    EXPECT_EQ(TabValSync[i], static_cast<float>(notes[i].length)) << i;
  }
  // Each note is shorter than the one before it, so searches from the longest find the nearest.
  for (int i = 2; i < numSyncNotes; ++i) EXPECT_LT(TabValSync[i], TabValSync[i - 1]) << i;
}

TEST(TempoSyncTables, At120BeatsPerMinuteInFourFourAQuarterLasts500MsAndThreeBars6000) {
  const float barDuration = 240000.0f / 120.0f;
  EXPECT_EQ(barDuration, 2000.0f);
  EXPECT_EQ(TempoSync::noteMs(8, barDuration), 500.0f);
  EXPECT_EQ(TempoSync::barMs(barDuration, 4, 4.0f), 2000.0f);
  // Note 0 makes the count a number of bars, 3 * 2000 ms. Any other note is multiplied by the
  // count, as in the next line: 2 * 500 ms.
  EXPECT_EQ(TempoSync::durationMs(SyncControl{true, true, 3, 0}, barDuration, 4, 4.0f), 6000.0f);
  EXPECT_EQ(TempoSync::durationMs(SyncControl{true, true, 2, 8}, barDuration, 4, 4.0f), 1000.0f);
  EXPECT_EQ(TempoSync::barMs(barDuration, 3, 4.0f), 1500.0f);
}

TEST(TempoSyncTables, RestoredRecordsOutsideTheTablesAreCorrected) {
  struct Case {
    std::int32_t note, count, correctedNote, correctedCount;
  };
  // Note 21 and count 101 are the highest values kept; a bad record falls back to note 5 and count
  // 0.
  const Case cases[] = {{22, 102, 5, 0}, {21, 101, 21, 101}, {0, 0, 0, 0}, {-1, -1, 5, 0}};
  for (const auto& c : cases) {
    SyncControl record{true, false, c.count, c.note};
    TempoSync::correct(record);
    EXPECT_EQ(record.note, c.correctedNote) << c.note;
    EXPECT_EQ(record.count, c.correctedCount) << c.count;
  }
}

TEST(TempoSyncTables, SearchesFindTheNearestNoteAndBarCountBelow) {
  const float barDuration = 2000.0f;
  EXPECT_EQ(TempoSync::noteAtOrBelow(500.0f, barDuration), 8);
  // A quarter lasts 500 ms and is too long for 499, so the dotted eighth of 375 ms is found.
  EXPECT_EQ(TempoSync::noteAtOrBelow(499.0f, barDuration), 9);
  EXPECT_EQ(TempoSync::noteAtOrBelow(5000.0f, barDuration), 1);
  // Even the shortest note, 2000 / 96 or about 20.8 ms, is too long, and the search ends at entry
  // 0.
  EXPECT_EQ(TempoSync::noteAtOrBelow(1.0f, barDuration), 0);
  EXPECT_EQ(TempoSync::barsAtOrBelow(6500.0f, 2000.0f), 3);
  // The bar count stops at 100 however long the time is.
  EXPECT_EQ(TempoSync::barsAtOrBelow(1e9f, 2000.0f), 100);
}

}  // namespace
