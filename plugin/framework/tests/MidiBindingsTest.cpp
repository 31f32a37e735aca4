// MIDI bindings: what each bound message does to its parameter, learn mode, restored records and
// the binding texts. MIDI reaches the processor through processBlock, as from a host; the MIDI
// pass runs on the calling thread (offline rendering), so every change is made before the next
// block returns.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ProbeEffect.h"
#include "TestMessageLoop.h"

namespace {

enum Parameter { gain, position, toggle, eightSteps, fourSteps };

class MidiBindings : public ::testing::Test {
 protected:
  // No worker: the tests run the MIDI pass themselves.
  ProbeEffect effect{ProbeEffect::defaultParameters(), false};

  void SetUp() override { effect.setNonRealtime(true); }

  void bind(int index, int type, int channel, int number, int key) {
    auto* record = effect.getMidiBinding(index);
    ASSERT_NE(record, nullptr);
    record->type = type;
    record->channel = channel;
    record->number = number;
    record->key = key;
  }

  void send(const std::vector<juce::MidiMessage>& messages) { effect.sendMidi(messages); }

  float value(int index) { return effect.getIndexedParameter(index); }
};

TEST_F(MidiBindings, AControllerSetsItsParameterToTheValueOverOneHundredTwentyEight) {
  bind(gain, 1, 1, 7, 60);
  send({juce::MidiMessage::controllerEvent(1, 7, 127)});
  EXPECT_EQ(value(gain), 1.0f);
  send({juce::MidiMessage::controllerEvent(1, 7, 64)});
  EXPECT_EQ(value(gain), 0.5f);
  send({juce::MidiMessage::controllerEvent(1, 7, 126)});
  EXPECT_EQ(value(gain), 0.984375f);
  send({juce::MidiMessage::controllerEvent(2, 7, 0), juce::MidiMessage::controllerEvent(1, 8, 0)});
  EXPECT_EQ(value(gain), 0.984375f) << "another channel or controller is not bound";
}

TEST_F(MidiBindings, ThePitchWheelSpansTheWholeRange) {
  bind(position, 3, 1, 0, 60);
  send({juce::MidiMessage::pitchWheel(1, 0)});
  EXPECT_EQ(value(position), 0.0f);
  send({juce::MidiMessage::pitchWheel(1, 16383)});
  EXPECT_EQ(value(position), 1.0f);
}

TEST_F(MidiBindings, ATwoStepParameterTogglesOnItsOwnNoteOnly) {
  bind(toggle, 2, 1, 0, 60);
  send({juce::MidiMessage::noteOn(1, 60, 0.8f)});
  EXPECT_EQ(value(toggle), 1.0f);
  send({juce::MidiMessage::noteOn(1, 61, 0.8f)});
  EXPECT_EQ(value(toggle), 1.0f);
  send({juce::MidiMessage::noteOn(1, 60, 0.8f)});
  EXPECT_EQ(value(toggle), 0.0f);
  send({juce::MidiMessage::noteOff(1, 60), juce::MidiMessage::noteOn(1, 60, (juce::uint8)0)});
  EXPECT_EQ(value(toggle), 0.0f) << "note-offs and velocity 0 are not note-ons";
}

TEST_F(MidiBindings, AnEightStepParameterTakesOneStepPerSemitoneAboveItsNote) {
  bind(eightSteps, 2, 1, 0, 48);
  struct Case {
    int note;
    float expected;
  };
  const Case cases[] = {{51, 3.0f / 7.0f}, {48, 0.0f}, {55, 1.0f}, {47, 1.0f}, {56, 1.0f}};
  for (const auto& c : cases) {
    send({juce::MidiMessage::noteOn(1, c.note, 0.5f)});
    EXPECT_FLOAT_EQ(value(eightSteps), c.expected) << "note " << c.note;
  }
}

TEST_F(MidiBindings, AProgramChangeSelectsAStepOrAFractionOfOneHundredTwentySeven) {
  bind(fourSteps, 4, 1, 0, 60);
  bind(position, 4, 1, 0, 60);
  send({juce::MidiMessage::programChange(1, 5)});
  EXPECT_EQ(value(fourSteps), 1.0f);
  EXPECT_FLOAT_EQ(value(position), 5.0f / 127.0f);
  send({juce::MidiMessage::programChange(1, 2)});
  EXPECT_FLOAT_EQ(value(fourSteps), 2.0f / 3.0f);
}

TEST_F(MidiBindings, LearnModeBindsTheCurrentParameterAndAppliesTheMessageAtOnce) {
  effect.setMidiBind(true);
  send({juce::MidiMessage::controllerEvent(2, 20, 100)});
  EXPECT_EQ(effect.getMidiBinding(eightSteps)->type, 0) << "nothing to bind to yet";
  effect.currentParameter = eightSteps;
  send({juce::MidiMessage::controllerEvent(2, 20, 64)});
  const auto* record = effect.getMidiBinding(eightSteps);
  EXPECT_EQ(record->type, 1);
  EXPECT_EQ(record->channel, 2);
  EXPECT_EQ(record->number, 20);
  EXPECT_EQ(record->key, 60);
  EXPECT_EQ(value(eightSteps), 0.5f);
  EXPECT_EQ(effect.getCurrentControlMessage(), "2 : CC 20");
  effect.setMidiBind(false);
  EXPECT_EQ(effect.currentParameter.load(), -1);
  send({juce::MidiMessage::controllerEvent(2, 20, 127)});
  EXPECT_EQ(value(eightSteps), 1.0f);
}

TEST_F(MidiBindings, UnbindingNeedsLearnModeAndACurrentParameter) {
  bind(gain, 1, 1, 7, 60);
  effect.currentParameter = gain;
  effect.unBindCurrentParameter();
  EXPECT_EQ(effect.getMidiBinding(gain)->type, 1);
  effect.setMidiBind(true);
  effect.currentParameter = gain;
  effect.unBindCurrentParameter();
  EXPECT_EQ(effect.getMidiBinding(gain)->type, 0);
  bind(position, 3, 1, 0, 60);
  effect.ResetAllMidiBinding();
  EXPECT_EQ(effect.getMidiBinding(position)->type, 0);
}

TEST_F(MidiBindings, RestoredRecordsAreCorrectedAndOnlyWholeRecordsAreRead) {
  const std::int32_t saved[] = {9, 3,  7, 61, 5,   // unknown type: unbound
                                1, 0,  7, 60, 5,   // channel 0: channel 1
                                2, 16, 0, 48, 5,   // kept
                                1, 2,  3, 4,  5};  // cut short below
  std::vector<std::uint8_t> block(sizeof saved);
  std::memcpy(block.data(), saved, sizeof saved);
  bind(fourSteps, 3, 5, 0, 60);
  effect.setMidiInformation(block.data(), block.size() - 1);
  struct Expected {
    int type, channel, number, key;
  };
  const Expected expected[] = {
      {0, 1, 0, 0}, {1, 1, 7, 60}, {2, 16, 0, 48}, {0, 1, 1, 60}, {3, 5, 0, 60}};
  for (int i = 0; i < 5; ++i) {
    const auto* record = effect.getMidiBinding(i);
    EXPECT_EQ(record->type, expected[i].type) << i;
    EXPECT_EQ(record->channel, expected[i].channel) << i;
    EXPECT_EQ(record->number, expected[i].number) << i;
    EXPECT_EQ(record->key, expected[i].key) << i;
    EXPECT_EQ(record->reserved, 0) << "reserved is never copied";
  }
  const auto info = effect.getMidiInformation();
  ASSERT_EQ(info.getSize(), 6u * 20u);
  std::int32_t first[5];
  std::memcpy(first, info.getData(), sizeof first);
  EXPECT_EQ(first[1], 1);
}

TEST_F(MidiBindings, ControlMessageTextsNameTheBinding) {
  struct Case {
    int type, channel, number, key;
    const char* text;
  };
  const Case cases[] = {{1, 1, 1, 60, "1 : Modulation"},
                        {1, 3, 7, 60, "3 : Main Volume"},
                        {1, 1, 0, 60, "1 : Bank Select"},
                        {2, 2, 0, 60, "2 : Keyboard 60"},
                        {3, 4, 0, 60, "4 : Pitch Wheel"},
                        {4, 1, 0, 60, "1 : Program Change"},
                        {5, 1, 0, 60, "1 : Channel Aftertouch"},
                        {6, 1, 9, 60, "1 : Aftertouch 9"},
                        {7, 1, 0, 60, "1"},
                        {0, 1, 1, 60, ""}};
  for (const auto& c : cases) {
    bind(gain, c.type, c.channel, c.number, c.key);
    effect.currentParameter = gain;
    EXPECT_EQ(effect.getCurrentControlMessage(), c.text) << c.type;
  }
  effect.currentParameter = -1;
  EXPECT_EQ(effect.getCurrentControlMessage(), "");
  EXPECT_EQ(effect.getCurrentParameterName(), "");
  effect.currentParameter = position;
  EXPECT_EQ(effect.getCurrentParameterName(), "Position");
}

TEST_F(MidiBindings, TheEditorPathCopiesTheParametersBindingIntoTheCurrentMessage) {
  bind(position, 1, 5, 11, 60);
  effect.setParameterNotifyingHost(position, 0.3f);
  EXPECT_EQ(effect.currentMessage.type, 1);
  EXPECT_EQ(effect.currentMessage.channel, 5);
  EXPECT_EQ(effect.currentMessage.number, 11);
  EXPECT_FLOAT_EQ(value(position), 0.3f);
}

TEST(MidiBindingsWorker, ChangesMadeOnTheWorkerAreAppliedOnTheMessageThread) {
  ProbeEffect effect;
  auto* record = effect.getMidiBinding(0);
  record->type = 1;
  record->channel = 1;
  record->number = 7;
  juce::AudioBuffer<float> audio(2, 32);
  juce::MidiBuffer midi;
  midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 127), 3);
  effect.processBlock(audio, midi);
  ASSERT_TRUE(frameworktest::pumpUntil([&] { return effect.getIndexedParameter(0) == 1.0f; }));
  EXPECT_TRUE(effect.lastSetOnMessageThread.load());
}

}  // namespace
