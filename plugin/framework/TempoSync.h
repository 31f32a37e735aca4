#pragma once

#include <cstdint>

// Tempo sync of time parameters: one record per host parameter, in a table a product allocates
// when it synchronises (MyEffect::syncTable).
struct SyncControl {
  bool able;           // the parameter can be synchronised
  bool mode;           // synchronisation is on
  std::int32_t count;  // number of bars or notes
  std::int32_t note;   // index into the note tables; 0 means whole bars
};

constexpr int numSyncNotes = 22;
// Note names and lengths as fractions of four beats (a whole note is 1), index 0 ... 21.
extern const char* const TabNameSync[numSyncNotes];
extern const float TabValSync[numSyncNotes];

// The durations behind the records, in milliseconds. barDuration is the length of four beats.
namespace TempoSync {

float barMs(float barDuration, int numerator, float denominator);
float noteMs(int note, float barDuration);
// count whole bars for note 0, else count notes.
float durationMs(const SyncControl& record, float barDuration, int numerator, float denominator);
// A record restored from elsewhere: a note outside 0 ... 21 becomes 5, a count outside 0 ... 101
// becomes 0.
void correct(SyncControl& record);
// The first note of 1 ... 21 no longer than ms; 0 when even the shortest is longer.
int noteAtOrBelow(float ms, float barDuration);
// The largest number of bars, 1 ... 100, no longer than ms (1 when ms is shorter than a bar).
int barsAtOrBelow(float ms, float bar);

}  // namespace TempoSync
