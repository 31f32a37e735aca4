// MyEffect's time-driven side: the 50 ms tick, the worker thread, the audio-thread share and
// the tick clock. Waits pump the message loop with a time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "ProbeEffect.h"
#include "TestMessageLoop.h"

namespace {

class FixedPlayHead : public juce::AudioPlayHead {
 public:
  juce::Optional<PositionInfo> getPosition() const override {
    ++queries;
    if (!present) return {};
    PositionInfo info;
    info.setBpm(bpm);
    info.setTimeSignature(TimeSignature{numerator, denominator});
    info.setIsPlaying(playing);
    return info;
  }

  bool present = true;
  double bpm = 120;
  int numerator = 3, denominator = 4;
  bool playing = true;
  mutable std::atomic<int> queries{0};
};

void runBlock(MyEffect& effect, int frames = 64) {
  juce::AudioBuffer<float> audio(2, frames);
  audio.clear();
  juce::MidiBuffer midi;
  effect.processBlock(audio, midi);
}

TEST(EffectThreads, TheWorkerStartsOnTheFirstTickAndStopsWhenAskedWithoutBeingKilled) {
  auto effect = std::make_unique<ProbeEffect>();
  EXPECT_FALSE(effect->worker().isThreadRunning());
  ASSERT_TRUE(frameworktest::pumpUntil([&] { return effect->worker().isThreadRunning(); }, 1000));
  ASSERT_TRUE(frameworktest::pumpUntil([&] { return effect->worker().cycles() >= 3; }, 1000));
  effect->stopFrameworkThreads();
  EXPECT_FALSE(effect->worker().isThreadRunning());
  const int cycles = effect->worker().cycles();
  frameworktest::pumpFor(120);
  EXPECT_EQ(effect->worker().cycles(), cycles) << "no tick restarts a stopped worker";
}

TEST(EffectThreads, NoTickActsBeforeTheProductFinishesConstruction) {
  ProbeEffect effect(ProbeEffect::defaultParameters(), false);
  effect.updateEditor();
  frameworktest::pumpFor(150);
  EXPECT_FALSE(effect.worker().isThreadRunning());
  EXPECT_EQ(effect.changeMessages.load(), 0);
  effect.startProcess();
  EXPECT_TRUE(frameworktest::pumpUntil([&] { return effect.changeMessages.load() == 1; }));
}

TEST(EffectThreads, UpdatesBetweenTwoTicksMakeOneChangeMessage) {
  ProbeEffect effect;
  frameworktest::pumpFor(120);
  const int before = effect.changeMessages.load();
  std::thread worker([&] {
    effect.updateEditor();
    effect.updateEditor();
  });
  worker.join();
  ASSERT_TRUE(frameworktest::pumpUntil([&] { return effect.changeMessages.load() > before; }));
  frameworktest::pumpFor(150);
  EXPECT_EQ(effect.changeMessages.load(), before + 1);
}

TEST(EffectThreads, TheWorkerCycleNeverRunsOnTwoThreadsAtOnce) {
  ProbeEffect effect;
  effect.setNonRealtime(true);
  ASSERT_TRUE(frameworktest::pumpUntil([&] { return effect.worker().isThreadRunning(); }, 1000));
  std::atomic<bool> done{false};
  // A busy machine can preempt the worker inside its cycle for as long as thousands of blocks
  // take, each of which then skips its cycle: the blocks go on until enough cycles have run.
  std::thread audio([&] {
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    for (int block = 0; block < 3000 || effect.threadCallbacks.load() <= 100; ++block) {
      if (juce::Time::getMillisecondCounter() > deadline) break;
      runBlock(effect, 16);
    }
    done = true;
  });
  frameworktest::pumpUntil([&] { return done.load(); }, 25000);
  audio.join();
  EXPECT_EQ(effect.mostCyclesAtOnce.load(), 1);
  EXPECT_GT(effect.threadCallbacks.load(), 100);
}

TEST(EffectThreads, HostTempoAndTimeSignatureAreReadOnceAndKept) {
  ProbeEffect effect;
  FixedPlayHead head;
  effect.setPlayHead(&head);
  runBlock(effect);
  EXPECT_EQ(effect.barDuration.load(), 2000.0f);
  EXPECT_EQ(effect.timeSigNumerator.load(), 3);
  EXPECT_EQ(effect.timeSigDenominator.load(), 4.0f);
  EXPECT_EQ(effect.syncUpdates.load(), 1);
  runBlock(effect);
  EXPECT_EQ(effect.syncUpdates.load(), 1) << "the same tempo updates nothing";
  head.bpm = 0;
  head.numerator = 0;
  head.denominator = 0;
  runBlock(effect);
  EXPECT_EQ(effect.barDuration.load(), 4000.0f);
  EXPECT_EQ(effect.timeSigNumerator.load(), 4);
  EXPECT_EQ(effect.syncUpdates.load(), 2);
  head.present = false;
  head.bpm = 90;
  runBlock(effect);
  EXPECT_EQ(effect.barDuration.load(), 4000.0f);
  EXPECT_EQ(effect.syncUpdates.load(), 2);
  effect.setPlayHead(nullptr);
}

TEST(EffectThreads, TimeInformationIsReadOnlyInsideTheAudioCallback) {
  ProbeEffect effect;
  FixedPlayHead head;
  effect.setPlayHead(&head);
  EXPECT_FALSE(effect.ReadTimeInfo()) << "no block has told whether the host plays";
  EXPECT_EQ(head.queries.load(), 0);
  runBlock(effect);
  EXPECT_EQ(head.queries.load(), 1);
  EXPECT_TRUE(effect.ReadTimeInfo()) << "what the last block read";
  EXPECT_EQ(head.queries.load(), 1);
  effect.setPlayHead(nullptr);
}

TEST(EffectThreads, ABypassedBlockRunsTheProductsCallbackWithTheBypassFlagSet) {
  ProbeEffect effect;
  juce::AudioBuffer<float> audio(2, 16);
  audio.clear();
  juce::MidiBuffer midi;
  effect.processBlockBypassed(audio, midi);
  effect.processBlock(audio, midi);
  EXPECT_EQ(effect.blocks.load(), 2);
  EXPECT_EQ(effect.bypassedBlocks.load(), 1);
  EXPECT_FALSE(effect.bypassed);
}

TEST(EffectThreads, TheTickClockFollowsAudioWhileBlocksAdvanceIt) {
  ProbeEffect effect;
  effect.setRateAndBufferSizeDetails(48000, 480);
  runBlock(effect, 480);
  const double first = effect.TickCount();
  EXPECT_NEAR(first, 0.6, 1e-9) << "480 frames at 48 kHz are 0.6 ticks of 1/60 s";
  EXPECT_EQ(effect.TickCount(), first) << "no block in between";
  runBlock(effect, 480);
  EXPECT_NEAR(effect.TickCount(), 1.2, 1e-9);
  EXPECT_NEAR(effect.MillisecondCount(), 20.0, 1e-6);
}

}  // namespace
