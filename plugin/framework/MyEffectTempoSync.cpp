// Tempo sync of time parameters: records in syncTable lock a parameter to a number of bars or
// notes at the host's tempo. Every operation does nothing (or gives its default) without a table
// or for an index outside it.
//
// A sync pass asked for off the message thread (ReadTimeInfo asks on the audio thread when the
// tempo changes) runs on the next timer tick instead: it formats texts and calls the product's
// parameter code, which must not run on the audio thread.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "MyEffect.h"
#include "ValueHelpers.h"

namespace {

// Besides standing for "--", this is the period SearchSyncValue takes for a frequency too close to
// zero to invert.
constexpr float dashesNumber = 100000.0f;

// The number a parameter's text shows; "--" stands for 100000. False when there is none.
bool numberOfText(const juce::String& text, float& number, bool& dashes) {
  dashes = text.trim() == "--";
  if (dashes) {
    number = dashesNumber;
    return true;
  }
  return mySscanf(text.toRawUTF8(), "%f", &number) == 1;
}

}  // namespace

// The shared check for table and index: the other methods treat null as a reason to do nothing or
// to give their default.
SyncControl* MyEffect::syncRecord(int index) {
  if (syncTable == nullptr || index < 0 || index >= getMyNumParameters()) return nullptr;
  return &syncTable[static_cast<size_t>(index)];
}

bool MyEffect::GetSyncAble(int index) {
  auto* record = syncRecord(index);
  if (record == nullptr) return false;
  return record->able;
}

// The mode counts only for a parameter that can be synced; a mode left on in a record that isn't
// able reads as off.
bool MyEffect::GetSyncMode(int index) {
  auto* record = syncRecord(index);
  if (record == nullptr) return false;
  return record->able && record->mode;
}

// The defaults here and in GetSyncNote, count 1 and note 4, are the values that initSyncControl
// puts into a record.
int MyEffect::GetSyncNombre(int index) {
  auto* record = syncRecord(index);
  if (record == nullptr) return 1;
  return record->able ? record->count : 1;
}

int MyEffect::GetSyncNote(int index) {
  auto* record = syncRecord(index);
  if (record == nullptr) return 4;
  return record->able ? record->note : 4;
}

// Only stores the count. The parameter follows when UpdateSyncParameter or a sync pass runs, and
// the same goes for SetSyncNote.
void MyEffect::SetSyncNombre(int index, int count) {
  auto* record = syncRecord(index);
  if (record == nullptr) return;
  record->count = count;
}

void MyEffect::SetSyncNote(int index, int note) {
  auto* record = syncRecord(index);
  if (record == nullptr) return;
  record->note = note;
}

// Flips the bare flag. Unlike SetSyncMode, it neither asks whether the parameter can be synced nor
// sets the parameter again.
void MyEffect::ToggleSyncMode(int index) {
  auto* record = syncRecord(index);
  if (record == nullptr) return;
  record->mode = !record->mode;
}

// Works on the caller's records if given, else on the object's own table. The caller's array must
// hold one record for each parameter.
void MyEffect::initSyncControl(SyncControl* records) {
  SyncControl* target = records != nullptr ? records : syncTable.get();
  if (target == nullptr) return;
  for (int i = 0; i < getMyNumParameters(); ++i) target[i] = SyncControl{false, false, 1, 4};
}

void MyEffect::enableSyncControl(int index, SyncControl* records, bool able) {
  SyncControl* target = records != nullptr ? records : syncTable.get();
  if (target == nullptr || index < 0 || index >= getMyNumParameters()) return;
  target[index].able = able;
}

void MyEffect::copySyncControlTo(SyncControl* records) {
  if (syncTable == nullptr || records == nullptr) return;
  std::memcpy(records, syncTable.get(),
              sizeof(SyncControl) * static_cast<size_t>(getMyNumParameters()));
}

// Records from outside are corrected one by one as they come in, whereas copySyncControlTo copies
// the table out as it stands.
void MyEffect::copySyncControlFrom(const SyncControl* records) {
  if (syncTable == nullptr || records == nullptr) return;
  for (int i = 0; i < getMyNumParameters(); ++i) {
    syncTable[static_cast<size_t>(i)] = records[i];
    TempoSync::correct(syncTable[static_cast<size_t>(i)]);
  }
}

bool MyEffect::SetSyncMode(int index, bool on) {
  if (!GetSyncAble(index)) return false;
  SyncControl& record = syncTable[static_cast<size_t>(index)];
  if (record.mode != on) {
    record.mode = on;
    // Sets the parameter to its own value so that its setting code runs under the new mode. This
    // happens only on a real change.
    setIndexedParameter(index, getIndexedParameter(index));
  }
  return true;
}

// Uses the table without checking it; the callers have already passed GetSyncMode for this index.
void MyEffect::updateSyncParameterNow(int index) {
  const SyncControl& record = syncTable[static_cast<size_t>(index)];
  float value = getSyncValueFromMs(
      index, TempoSync::durationMs(record, barDuration.load(), timeSigNumerator.load(),
                                   timeSigDenominator.load()));
  // A parameter in hertz takes the reciprocal: 0.5 becomes 2. A duration near zero would divide by
  // almost nothing, so it gives 10000 instead.
  if (isInHerz(index)) value = std::abs(value) > 0.0001f ? 1.0f / value : 10000.0f;
  char text[kValueTextSize];
  mySprintf(text, "%f", value);
  // Goes through the text because the parameter's own text conversion knows how a shown number
  // maps to its 0 to 1 value.
  setIndexedParameter(index, getIndexedParameterValueFromText(index, text));
}

void MyEffect::UpdateSyncParameter(int index) {
  if (!GetSyncMode(index)) return;
  // While this is up, SearchSyncValue returns its input unchanged, so a value worked out from the
  // record isn't snapped a second time.
  syncUpdating.store(true);
  updateSyncParameterNow(index);
  syncUpdating.store(false);
}

void MyEffect::UpdateSyncParameters() {
  if (syncTable == nullptr) return;
  if (!juce::MessageManager::existsAndIsCurrentThread()) {
    syncPassPending.store(true);
    return;
  }
  syncUpdating.store(true);
  for (int i = 0; i < getMyNumParameters(); ++i)
    if (GetSyncMode(i)) updateSyncParameterNow(i);
  syncUpdating.store(false);
  updateEditor();
}

void MyEffect::runPendingSyncPass() {
  // The request is cleared before the pass runs, so one that arrives during the pass is kept for
  // the next tick.
  if (syncPassPending.exchange(false)) UpdateSyncParameters();
}

// Switches the mode off while the text is made, so that the product's text code gives the plain
// number rather than a synced form, then restores it. The caller must have checked the table and
// index.
juce::String MyEffect::unsyncedText(int index, float value) {
  SyncControl& record = syncTable[static_cast<size_t>(index)];
  const bool mode = record.mode;
  record.mode = false;
  const juce::String text = getIndexedParameterTextFromValue(index, value, 64);
  record.mode = mode;
  return text;
}

// Snaps a value to the bar count or note at or below it. The value becomes a number through its
// text, then milliseconds, is rounded down there, and goes back the same way. With a bar of 2000
// ms, 4500 ms becomes 2 bars, or 4000 ms.
float MyEffect::SearchSyncValue(int index, float value) {
  if (!GetSyncMode(index) || syncUpdating.load()) return value;
  float number = 0.0f;
  bool dashes = false;
  if (!numberOfText(unsyncedText(index, value), number, dashes)) return value;
  const bool herz = isInHerz(index);
  // Hertz are turned into a period first, so that the search below deals with durations only. The
  // number for dashes already stands for a long period and is not inverted.
  if (herz && !dashes) {
    if (std::abs(number) > 0.0001f)
      number = 1.0f / number;
    else
      number = dashesNumber;
  }
  // The sign is set aside because the search works on lengths; it returns when the text is
  // written.
  const bool negative = number < 0.0f;
  number = std::abs(number);

  const float bar =
      TempoSync::barMs(barDuration.load(), timeSigNumerator.load(), timeSigDenominator.load());
  float ms = getSyncMsFromValue(index, number);
  if (ms < bar) {
    // Below one bar the notes are searched. Note 0 here means that none is short enough, which
    // gives a duration of zero.
    const int note = TempoSync::noteAtOrBelow(ms, barDuration.load());
    ms = note == 0 ? 0.0f : TempoSync::noteMs(note, barDuration.load());
  } else {
    ms = static_cast<float>(TempoSync::barsAtOrBelow(ms, bar)) * bar;
  }

  float synced = getSyncValueFromMs(index, ms);
  if (herz) {
    // A duration of zero has no frequency, so the parameter gets the value of "--".
    if (std::abs(synced) <= 0.0001f) return getIndexedParameterValueFromText(index, "--");
    synced = 1.0f / synced;
  }
  char text[kValueTextSize];
  mySprintf(text, "%9.4f", negative ? -synced : synced);
  return getIndexedParameterValueFromText(index, text);
}

// The number of whole bars that fit into the parameter's largest value: 10000 ms at 2000 ms a bar
// gives 5. It is 1 if the parameter can't be synced or its text holds no number.
int MyEffect::GetNombreMax(int index) {
  if (!GetSyncAble(index)) return 1;
  float number = 0.0f;
  bool dashes = false;
  if (!numberOfText(unsyncedText(index, getValueForMax(index)), number, dashes)) return 1;
  if (isInHerz(index) && !dashes) number = std::abs(number) > 0.0001f ? 1.0f / number : 10000.0f;
  const float bar =
      TempoSync::barMs(barDuration.load(), timeSigNumerator.load(), timeSigDenominator.load());
  return TempoSync::barsAtOrBelow(getSyncMsFromValue(index, number), bar);
}

// The buffer must hold kValueTextSize characters. It is emptied first, so a missing record leaves
// an empty string.
void MyEffect::SyncToDelaiStr(int index, char* text) {
  if (text == nullptr) return;
  text[0] = 0;
  auto* record = syncRecord(index);
  if (record == nullptr) return;
  juce::String shown;
  // Note 0 means that the record counts whole bars: count 1 gives "1 bar", count 3 gives "3 bars".
  // Otherwise the note's name is shown, or "0" for a count of 0 or a note outside the table.
  if (record->note == 0)
    shown = juce::String(record->count) + (record->count < 2 ? " bar" : " bars");
  else if (record->count != 0 && record->note > 0 && record->note < numSyncNotes)
    shown = TabNameSync[record->note];
  else
    shown = "0";
  const bool mode = record->mode;
  // The record has no sign and no dashes, so these come from the parameter's plain text, made with
  // the mode off for the moment. A negative value of two bars shows as "- 2 bars".
  record->mode = false;
  const juce::String own = getIndexedParameterText(index);
  record->mode = mode;
  float number = 0.0f;
  bool dashes = false;
  if (numberOfText(own, number, dashes)) {
    if (dashes)
      shown = "--";
    else if (number < 0.0f)
      shown = "- " + shown;
  }
  std::snprintf(text, kValueTextSize, "%s", shown.toRawUTF8());
}

// One step longer. Notes go down in number until one lasts a bar or more, which turns into one
// whole bar (note 0, count 1); from there bars are added up to GetNombreMax.
void MyEffect::IncSync(int index) {
  if (!GetSyncAble(index)) return;
  SyncControl& record = syncTable[static_cast<size_t>(index)];
  if (record.note != 0) {
    record.count = 1;
    record.note = std::max(0, record.note - 1);
    if (CheckForBar(index)) record.note = 0;
  } else {
    record.count = std::min(record.count + 1, GetNombreMax(index));
  }
  UpdateSyncParameter(index);
}

// One step shorter, the reverse of IncSync: 2 bars become 1 bar, and 1 bar becomes the first note
// shorter than a bar.
void MyEffect::DecSync(int index) {
  if (!GetSyncAble(index)) return;
  SyncControl& record = syncTable[static_cast<size_t>(index)];
  if (record.note != 0) {
    if (record.note < numSyncNotes - 1)
      ++record.note;
    else
      record.count = 0;
  } else if (record.count <= 1) {
    record.count = 1;
    SetSyncNoteFromBar(index);
  } else {
    --record.count;
  }
  UpdateSyncParameter(index);
}

// Takes the lowest note number whose duration is below one bar, which depends on the time
// signature. If there is none, the record stays as it is.
void MyEffect::SetSyncNoteFromBar(int index) {
  auto* record = syncRecord(index);
  if (record == nullptr) return;
  const float bar =
      TempoSync::barMs(barDuration.load(), timeSigNumerator.load(), timeSigDenominator.load());
  for (int note = 1; note < numSyncNotes; ++note) {
    if (TempoSync::noteMs(note, barDuration.load()) < bar) {
      record->note = note;
      record->count = 1;
      return;
    }
  }
}

// Tells whether the record has reached a whole bar. Note 0 already counts bars, so it gives true
// without a calculation, as does a missing record.
bool MyEffect::CheckForBar(int index) {
  auto* record = syncRecord(index);
  if (record == nullptr) return true;
  if (record->note == 0) return true;
  const float bar =
      TempoSync::barMs(barDuration.load(), timeSigNumerator.load(), timeSigDenominator.load());
  return TempoSync::durationMs(*record, barDuration.load(), timeSigNumerator.load(),
                               timeSigDenominator.load()) >= bar;
}
