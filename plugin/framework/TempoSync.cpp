/*
 * Converts between musical lengths and milliseconds, everything scaled by the length of four
 * beats. durationMs turns a record into time, as whole bars of the time signature or as notes from
 * the table; the two searches go from a time back to a note or a number of bars.
 */
#include "TempoSync.h"

const char* const TabNameSync[numSyncNotes] = {
    "bar", "./1",  "1/1", "./2",  "T/1",  "1/2",  "./4",  "T/2",  "1/4",  "./8",  "T/4",
    "1/8", "./16", "T/8", "1/16", "./32", "T/16", "1/32", "./64", "T/32", "1/64", "T/64"};

// Runs parallel to the names. Entries 1 to 21 must keep falling, since noteAtOrBelow takes the
// first that fits.
const float TabValSync[numSyncNotes] = {
    0.0f,       1.5f,         1.0f,      0.75f,       2.0f / 3.0f,  0.5f,
    0.375f,     1.0f / 3.0f,  0.25f,     0.1875f,     1.0f / 6.0f,  0.125f,
    0.09375f,   1.0f / 12.0f, 0.0625f,   0.046875f,   1.0f / 24.0f, 0.03125f,
    0.0234375f, 1.0f / 48.0f, 0.015625f, 1.0f / 96.0f};

namespace TempoSync {

float barMs(float barDuration, int numerator, float denominator) {
  // Four beats of 2000 ms in 3/4 time make a bar of 1500 ms.
  return static_cast<float>(numerator) * barDuration / denominator;
}

float noteMs(int note, float barDuration) {
  if (note < 0 || note >= numSyncNotes) return 0.0f;
  return TabValSync[note] * barDuration;
}

float durationMs(const SyncControl& record, float barDuration, int numerator, float denominator) {
  if (record.note == 0)
    return static_cast<float>(record.count) * barMs(barDuration, numerator, denominator);
  return barDuration * static_cast<float>(record.count) *
         (record.note > 0 && record.note < numSyncNotes ? TabValSync[record.note] : 0.0f);
}

void correct(SyncControl& record) {
  // Compared unsigned, so that a negative note cannot index the tables either.
  if (static_cast<std::uint32_t>(record.note) > 21) record.note = 5;
  if (static_cast<std::uint32_t>(record.count) > 101) record.count = 0;
}

int noteAtOrBelow(float ms, float barDuration) {
  for (int note = 1; note < numSyncNotes; ++note)
    if (ms >= TabValSync[note] * barDuration) return note;
  return 0;
}

int barsAtOrBelow(float ms, float bar) {
  int bars = 1;
  // Runs on to 100 so that the last match, the largest, wins: 5000 ms with bars of 2000 ms gives
  // 2.
  for (int c = 1; c <= 100; ++c)
    if (ms >= static_cast<float>(c) * bar) bars = c;
  return bars;
}

}  // namespace TempoSync
