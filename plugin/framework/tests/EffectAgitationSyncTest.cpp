/*
 * Covers two ways in which an effect changes its own parameters: agitation, which lets grouped
 * parameters drift around their original value, and tempo sync, which sets them from notes and
 * bars. Agitation time comes from the audio: advanceTicks processes samples, and a later
 * DoAgitation turns the ticks gathered into a step. Sync settings live in a table that SyncEffect
 * supplies, and a pass asked for on another thread waits for timerCallback. The tests call these
 * steps by hand, so the order of processing, stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "AgitationIds.h"
#include "EffectSandbox.h"
#include "ProbeEffect.h"
#include "TestMessageLoop.h"
#include "ValueUnits.h"

namespace {

std::vector<ProbeParameterSpec> plainParameters(int count) {
  std::vector<ProbeParameterSpec> specs;
  for (int i = 0; i < count; ++i) specs.push_back({"Plain", 1024, false, true, 0.0f});
  return specs;
}

// Processes audio for a whole number of the tick clock's 1/60 s ticks (735 samples at 44100 Hz).
void advanceTicks(ProbeEffect& effect, int ticks) {
  juce::AudioBuffer<float> buffer(2, 735 * ticks);
  buffer.clear();
  juce::MidiBuffer midi;
  effect.processBlock(buffer, midi);
}

class EffectAgitation : public testing::Test {
 protected:
  // The block of 2940 samples is four ticks of 735, the longest stretch that a test here processes
  // in one call.
  EffectAgitation() { effect.setRateAndBufferSizeDetails(44100, 2940); }

  // Agitation on, parameter 0 alone in group 0 at the start of a drift, the clock on the audio
  // ticks.
  MyEffect::agitationStruct& startDriftInGroupZero() {
    effect.agitationOn = true;
    effect.agitationAmount[0] = 0.5f;
    effect.setAgitationForParam(0, 3, AgitationIDValueFromStateAndID(true, 0));
    auto& entry = effect.agitationGroups[0][0];
    // A parameter joins its group with progress 1, a finished drift. Without this reset the first
    // real step would draw a new target instead of moving.
    entry.progress = 0.0f;
    advanceTicks(effect, 1);
    effect.DoAgitation();
    return entry;
  }

  EffectSandbox sandbox;
  ProbeEffect effect{plainParameters(4)};
};

TEST_F(EffectAgitation, ADriftNearItsEndReachesItsTargetThenDrawsANewOne) {
  effect.agitationOn = true;
  effect.agitationAmount[0] = 0.5f;
  effect.agitationSpeed[0] = 0.05f;
  // Set before the parameter joins the group, because the value it has then becomes the original
  // around which later targets are drawn.
  effect.setIndexedParameter(1, 0.4f);
  effect.setAgitationForParam(1, 3, AgitationIDValueFromStateAndID(true, 0));
  ASSERT_EQ(effect.agitationGroups[0].size(), 1u);
  auto& entry = effect.agitationGroups[0][0];
  EXPECT_EQ(entry.progress, 1.0f);
  entry.progress = 0.9f;
  entry.start = 0.2f;
  entry.target = 0.6f;

  advanceTicks(effect, 1);
  effect.DoAgitation();  // the clock turns to the audio ticks: no step yet
  EXPECT_EQ(entry.progress, 0.9f);

  advanceTicks(effect, 4);
  effect.DoAgitation();
  EXPECT_EQ(entry.progress, 1.0f) << "0.9 + 4 * 0.05, limited";
  EXPECT_FLOAT_EQ(effect.getIndexedParameter(1), 0.6f);

  // The drift has reached 1, so this step moves nothing: it draws the next target and starts again
  // at progress 0 from the value reached, 0.6.
  advanceTicks(effect, 4);
  effect.DoAgitation();
  float fraction = 0.0f;
  FloatToAgitationAmpl(0.5f, &fraction);
  EXPECT_EQ(entry.progress, 0.0f);
  EXPECT_FLOAT_EQ(entry.start, 0.6f);
  // The range is centred on the original value 0.4, not on the 0.6 where the drift ended, so
  // successive drifts do not wander off.
  EXPECT_GE(entry.target, 0.4f - fraction / 2);
  EXPECT_LE(entry.target, 0.4f + fraction / 2);
}

TEST_F(EffectAgitation, AtMostOneStepInThreeTicks) {
  effect.agitationSpeed[0] = 0.01f;
  auto& entry = startDriftInGroupZero();
  // Two ticks are too few for a step, but they are not lost: with the one added below, three ticks
  // at speed 0.01 move the progress by 0.03.
  advanceTicks(effect, 2);
  effect.DoAgitation();
  EXPECT_EQ(entry.progress, 0.0f);
  advanceTicks(effect, 1);
  effect.DoAgitation();
  EXPECT_FLOAT_EQ(entry.progress, 0.03f);
}

TEST_F(EffectAgitation, AParameterMovesBetweenGroupsAndLeavesThemWhenSwitchedOff) {
  effect.setIndexedParameter(2, 0.3f);
  EXPECT_EQ(effect.getAgitationForParameter(2), -1);
  EXPECT_EQ(effect.getOriginalValue(2), 0.3f);

  effect.setAgitationForParam(2, 3, AgitationIDValueFromStateAndID(true, 2));
  EXPECT_EQ(effect.getAgitationForParameter(2), 2);
  EXPECT_EQ(effect.lastAgitationGroup, 2);
  EXPECT_TRUE(effect.isAgitationControlsChanged());
  // Asking clears the mark, so the second query in a row gives false.
  EXPECT_FALSE(effect.isAgitationControlsChanged());
  // While the parameter is in a group, a new value leaves the original at 0.3. Once it is switched
  // off below, the original reads as the current value, 0.9.
  effect.setIndexedParameter(2, 0.9f);
  EXPECT_EQ(effect.getOriginalValue(2), 0.3f);

  effect.setAgitationForParam(2, 3, AgitationIDValueFromStateAndID(true, 0));
  EXPECT_EQ(effect.getAgitationForParameter(2), 0);
  EXPECT_TRUE(effect.agitationGroups[2].empty());

  effect.setAgitationForParam(2, 3, AgitationIDValueFromStateAndID(false, 0));
  EXPECT_EQ(effect.getAgitationForParameter(2), -1);
  EXPECT_EQ(effect.getOriginalValue(2), 0.9f);
  for (const auto& group : effect.agitationGroups) EXPECT_TRUE(group.empty());

  effect.setAgitationForParam(99, 3, AgitationIDValueFromStateAndID(true, 1));
  EXPECT_TRUE(effect.agitationGroups[1].empty()) << "an index outside the parameters is ignored";
}

TEST_F(EffectAgitation, SetAgitationRestartsEveryDriftFromTheCurrentValue) {
  effect.agitationOn = true;
  effect.setAgitationForParam(0, 3, AgitationIDValueFromStateAndID(true, 1));
  effect.setIndexedParameter(0, 0.7f);
  effect.SetAgitation();
  const auto& entry = effect.agitationGroups[1][0];
  EXPECT_EQ(entry.progress, 0.0f);
  EXPECT_EQ(entry.original, 0.7f);
  EXPECT_EQ(entry.start, 0.7f);
}

TEST_F(EffectAgitation, AStepThatWouldWaitForTheGroupsLockIsSkipped) {
  auto& entry = startDriftInGroupZero();
  advanceTicks(effect, 4);

  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    // The lock has to be held by another thread: a JUCE critical section is re-entrant, so the
    // test's own thread would get through it.
    const juce::ScopedLock scoped(effect.agitationLock);
    held = true;
    while (!release) juce::Thread::sleep(1);
  });
  while (!held) juce::Thread::sleep(1);
  effect.DoAgitation();
  EXPECT_EQ(entry.progress, 0.0f);
  release = true;
  holder.join();
  // No audio was processed since the skipped step. The progress still grows, because the skipped
  // call left the four waiting ticks for this one.
  effect.DoAgitation();
  EXPECT_GT(entry.progress, 0.0f);
}

TEST_F(EffectAgitation, NonInterpolationMarksAreKeptOnlyWhileTheProductGlides) {
  // With the glide factor still at its initial value getAlfa gives 1, meaning no glide, and the
  // mark is dropped at once.
  effect.NonInterpolateParameter(2, true);
  EXPECT_FALSE(effect.isNonInterpolated(2));
  EXPECT_FALSE(effect.nonInterpolationPending.load());
  EXPECT_EQ(effect.getAlfa(), 1.0f);

  effect.interpolationFactor = 0.5f;
  EXPECT_EQ(effect.getAlfa(), 0.5f);
  effect.NonInterpolateParameter(2, true);
  EXPECT_TRUE(effect.isNonInterpolated(2));
  EXPECT_TRUE(effect.nonInterpolationPending.load());
  EXPECT_TRUE(effect.isParameterChanged(2));
  effect.InitNonInterpolatedParameters();
  EXPECT_FALSE(effect.isNonInterpolated(2));
  EXPECT_FALSE(effect.nonInterpolationPending.load());
}

// A product that synchronises its parameters: a sync table and the framework's own sync pass.
class SyncEffect : public ProbeEffect {
 public:
  SyncEffect() : ProbeEffect(plainParameters(3)) {
    // One record per parameter. The table has to exist before initSyncControl fills in its
    // starting values.
    syncTable.reset(new SyncControl[3]);
    initSyncControl(nullptr);
  }
  // The most derived class stops the framework's threads, before its override can vanish under a
  // worker cycle that calls it.
  ~SyncEffect() override { stopFrameworkThreads(); }
  void UpdateSyncParameters() override { MyEffect::UpdateSyncParameters(); }
};

// Sends what is pending as a change message and counts those that arrive.
int changeMessagesAfterTick(ProbeEffect& effect) {
  // Lets messages posted earlier arrive before the count is read, so that the difference covers
  // just those sent by this tick.
  frameworktest::pumpFor(20);
  const int before = effect.changeMessages.load();
  effect.timerCallback();
  frameworktest::pumpFor(20);
  return effect.changeMessages.load() - before;
}

TEST(EffectTempoSync, WithoutASyncTableEveryQueryGivesItsDefaultAndNothingChanges) {
  EffectSandbox sandbox;
  ProbeEffect probe{plainParameters(3)};
  MyEffect& effect = probe;
  effect.setIndexedParameter(0, 0.25f);
  // Flushes the change made by setting the parameter; otherwise it would be counted in the last
  // check, which expects no message.
  changeMessagesAfterTick(probe);
  EXPECT_EQ(effect.GetSyncNote(0), 4);
  EXPECT_EQ(effect.GetSyncNombre(0), 1);
  EXPECT_FALSE(effect.GetSyncMode(0));
  EXPECT_FALSE(effect.GetSyncAble(0));
  EXPECT_FALSE(effect.SetSyncMode(0, true));
  EXPECT_TRUE(effect.CheckForBar(0));
  EXPECT_EQ(effect.GetNombreMax(0), 1);
  effect.MyEffect::UpdateSyncParameters();
  EXPECT_EQ(effect.getIndexedParameter(0), 0.25f);
  EXPECT_EQ(changeMessagesAfterTick(probe), 0);
}

class EffectTempoSyncTable : public testing::Test {
 protected:
  EffectTempoSyncTable() {
    // In milliseconds: four beats of 500 ms. The parameter has to be made able to sync before its
    // mode is set, since SetSyncMode refuses one that is not.
    effect.barDuration = 2000.0f;  // 120 beats per minute
    effect.enableSyncControl(0, nullptr, true);
    effect.SetSyncMode(0, true);
  }
  EffectSandbox sandbox;
  SyncEffect effect;
};

TEST_F(EffectTempoSyncTable, RecordsStartUnsynchronisedAndOnlyAbleOnesSync) {
  EXPECT_TRUE(effect.GetSyncMode(0));
  EXPECT_EQ(effect.GetSyncNote(0), 4);
  EXPECT_EQ(effect.GetSyncNombre(0), 1);
  EXPECT_FALSE(effect.SetSyncMode(1, true));
  EXPECT_FALSE(effect.GetSyncMode(1));
}

TEST_F(EffectTempoSyncTable, AQuarterNoteAt120BeatsPerMinuteSetsHalfASecond) {
  // Note 8 is a quarter, 500 ms here. Note 0 stands for whole bars, so a count of 3 gives 3 * 2000
  // = 6000 ms, which reads back as 6 % or 0.06.
  effect.SetSyncNote(0, 8);
  effect.SetSyncNombre(0, 1);
  effect.UpdateSyncParameter(0);
  // The probe's texts are percent: 0.5 s reads back as 0.5 %.
  EXPECT_FLOAT_EQ(effect.getIndexedParameter(0), 0.005f);
  effect.SetSyncNote(0, 0);
  effect.SetSyncNombre(0, 3);
  effect.UpdateSyncParameter(0);
  EXPECT_FLOAT_EQ(effect.getIndexedParameter(0), 0.06f) << "three bars, 6000 ms";
}

TEST_F(EffectTempoSyncTable, APassAskedForOnAnotherThreadRunsOnTheNextTick) {
  effect.SetSyncNote(0, 8);
  std::thread audio([&] { effect.UpdateSyncParameters(); });
  audio.join();
  // The other thread has finished, yet the value is unchanged: its call just left a request, which
  // timerCallback carries out.
  EXPECT_EQ(effect.getIndexedParameter(0), 0.0f);
  effect.timerCallback();
  EXPECT_FLOAT_EQ(effect.getIndexedParameter(0), 0.005f);
}

TEST_F(EffectTempoSyncTable, RestoredRecordsAreCorrected) {
  // The last two numbers are count and note. Count 102 becomes 0, and the notes 22 and -4 become
  // 5, while the valid pair of 3 and 8 passes unchanged.
  SyncControl records[3] = {{true, true, 102, 22}, {true, false, 3, 8}, {false, false, 1, -4}};
  effect.copySyncControlFrom(records);
  SyncControl copied[3];
  effect.copySyncControlTo(copied);
  EXPECT_EQ(copied[0].note, 5);
  EXPECT_EQ(copied[0].count, 0);
  EXPECT_EQ(copied[1].note, 8);
  EXPECT_EQ(copied[1].count, 3);
  EXPECT_EQ(copied[2].note, 5);
}

TEST_F(EffectTempoSyncTable, StepsWalkTheNotesAndBars) {
  struct Step {
    bool longer;
    int count, note;
  };
  effect.SetSyncNote(0, 8);
  // Longer steps lower the note number down to 3, then jump to 0, a whole bar, and from there
  // raise the count. Shorter steps go the same way back: two bars, one bar, note 3.
  const Step steps[] = {{true, 1, 7}, {false, 1, 8}, {false, 1, 9}, {true, 1, 8}, {true, 1, 7},
                        {true, 1, 6}, {true, 1, 5},  {true, 1, 4},  {true, 1, 3}, {true, 1, 0},
                        {true, 2, 0}, {false, 1, 0}, {false, 1, 3}};
  for (const auto& step : steps) {
    if (step.longer)
      effect.IncSync(0);
    else
      effect.DecSync(0);
    EXPECT_EQ(effect.GetSyncNombre(0), step.count);
    EXPECT_EQ(effect.GetSyncNote(0), step.note);
  }
  // A step shorter than note 21 has no note to go to, so the count drops to 0 instead.
  effect.SetSyncNote(0, 21);
  effect.DecSync(0);
  EXPECT_EQ(effect.GetSyncNombre(0), 0);
}

TEST_F(EffectTempoSyncTable, SyncedSettingsReadAsNotesAndBars) {
  struct Shown {
    int count, note;
    const char* text;
  };
  for (const auto& shown : {Shown{1, 0, "1 bar"}, Shown{3, 0, "3 bars"}, Shown{1, 8, "1/4"},
                            Shown{0, 8, "0"}, Shown{1, 13, "T/8"}}) {
    effect.SetSyncNombre(0, shown.count);
    effect.SetSyncNote(0, shown.note);
    char text[80];
    effect.SyncToDelaiStr(0, text);
    EXPECT_STREQ(text, shown.text);
  }
}

TEST_F(EffectTempoSyncTable, SearchesSnapToTheNearestNoteOrBarBelow) {
  EXPECT_EQ(effect.GetNombreMax(0), 50) << "100 s at 2 s a bar";
  // The value 0.013 stands for 1.3 s. The nearest length below it is 1 s, half of the 2 s bar,
  // which reads back as 0.01.
  EXPECT_FLOAT_EQ(effect.SearchSyncValue(0, 0.013f), 0.01f) << "1 s is a half note";
  EXPECT_FLOAT_EQ(effect.SearchSyncValue(0, 0.5f), 0.5f) << "50 s is 25 bars";
  EXPECT_FLOAT_EQ(effect.SearchSyncValue(1, 0.013f), 0.013f) << "not in sync mode";
}

}  // namespace
