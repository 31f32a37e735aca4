// The product processor as a host drives it: bus rules, the layout chosen when the host's
// channel count changes, routing of standard surround buses, the audio callback, meters, a
// renderer that cannot start, HRTF import.
#include "ValueUnits.h"
#include "VortaneTestSupport.h"

namespace {

using namespace vortane_test;
using binaural_test::LogCapture;
using Set = juce::AudioChannelSet;

// GoogleTest builds a new fixture for each test, so a slot, routing table, meter level or imported
// set left by one test never reaches the next.
class VortaneProcessor : public ::testing::Test {
 protected:
  // Must stay declared before the processor: members are built in order of declaration and
  // destroyed in reverse, so the environment is in place when the processor is constructed and
  // outlives it.
  ProductEnvironment environment;
  Vortane processor;
};

TEST_F(VortaneProcessor, AcceptsAnyNonAmbisonicInputUpTo64ChannelsWithAStereoOutput) {
  struct Case {
    const char* name;
    Set input;
    Set output;
    bool accepted;
  };
  // The refused rows each break one rule: 65 channels is one past the limit that the 64 row still
  // meets, and a disabled bus on either side is refused too.
  const Case cases[] = {{"mono", Set::mono(), Set::stereo(), true},
                        {"stereo", Set::stereo(), Set::stereo(), true},
                        {"5.1", Set::create5point1(), Set::stereo(), true},
                        {"7.1", Set::create7point1(), Set::stereo(), true},
                        {"7.1.2", Set::create7point1point2(), Set::stereo(), true},
                        {"7.1.4", Set::create7point1point4(), Set::stereo(), true},
                        {"7.1.6", Set::create7point1point6(), Set::stereo(), true},
                        {"9.1.6", Set::create9point1point6(), Set::stereo(), true},
                        {"24 discrete", Set::discreteChannels(24), Set::stereo(), true},
                        {"64 discrete", Set::discreteChannels(64), Set::stereo(), true},
                        {"65 discrete", Set::discreteChannels(65), Set::stereo(), false},
                        {"first-order ambisonics", Set::ambisonic(1), Set::stereo(), false},
                        {"third-order ambisonics", Set::ambisonic(3), Set::stereo(), false},
                        {"mono output", Set::stereo(), Set::mono(), false},
                        {"three outputs", Set::stereo(), Set::createLCR(), false},
                        {"disabled input", Set::disabled(), Set::stereo(), false},
                        {"disabled output", Set::stereo(), Set::disabled(), false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(processor.checkBusesLayoutSupported(busLayout(test.input, test.output)),
              test.accepted);
  }
  // The default input is a named set a host shows with its real count.
  EXPECT_EQ(processor.getBus(true, 0)->getDefaultLayout(), Set::create7point1point4());
  // No test step has prepared the processor yet, so the latency has to be reported from
  // construction on.
  EXPECT_EQ(processor.getLatencySamples(), Binaural::latencySamples);
}

TEST_F(VortaneProcessor, TheFirstPrepareChoosesTheLayoutBestFittingANewChannelCount) {
  struct Case {
    const char* name;
    std::vector<Set> buses;  // prepared one after the other
    int slot;
    // Counts the bus's channels, LFE included, not the speakers: 7.1.4 gives 12 although slot 4
    // has only 8.
    int routingCount;
  };
  // Built-in slots: 1 "Front Stereo", 3 "5 Channels" (5 speakers), 4 "Octophonic" (8).
  const Case cases[] = {
      {"the constructed count: no choice", {Set::stereo(), Set::discreteChannels(8)}, 1, 8},
      {"8 inputs", {Set::discreteChannels(8)}, 4, 8},
      {"the default 7.1.4 bus", {Set::create7point1point4()}, 4, 12},
      {"8 then 6: eight speakers exceed six inputs",
       {Set::discreteChannels(8), Set::discreteChannels(6)},
       3,
       6},
      {"6 then 8: five speakers still fit",
       {Set::discreteChannels(6), Set::discreteChannels(8)},
       3,
       8}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The outcome depends on the slot and count left by earlier prepares, as the last two cases
    // show, so each case starts from its own processor.
    Vortane fresh;
    for (const Set& bus : test.buses) prepareOn(fresh, bus);
    EXPECT_EQ(fresh.speakers.getCurrentIndex(), test.slot);
    // Compared as a slot index, not as a float, because different values can mean one slot: a new
    // processor holds 0.03125 for slot 1 while the parameter's default is 1/31.
    EXPECT_EQ(FloatToIndexPopup(fresh.getIndexedParameter(1), 32), test.slot);
    EXPECT_EQ(fresh.ioConfig.getInputCount(), test.routingCount);
    // The output side follows the chosen layout, not the bus: the 7.1.4 case has 12 inputs but 8
    // targets.
    EXPECT_EQ(fresh.ioConfig.getOutputTargetCount(), fresh.speakers.getCurrentSpeakerCount());
  }
}

TEST_F(VortaneProcessor, AStandardSurroundBusReachesTheSpeakersByChannelType) {
  // JUCE's 5.1 is L R C LFE Ls Rs; "5 Channels" is L R Ls Rs C. The LFE is left out: it goes
  // past the layout's five speakers.
  prepareOn(processor, Set::create5point1());
  // The speaker numbers below have meaning only in slot 3, so another choice ends the test here.
  ASSERT_EQ(processor.speakers.getCurrentIndex(), 3);
  const auto table = processor.ioConfig.getTable(IOConfig::Side::input);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 1);
  EXPECT_EQ(table[2], 4);
  EXPECT_GE(table[3], 5);
  EXPECT_EQ(table[4], 2);
  EXPECT_EQ(table[5], 3);
  // The inverse lookup must agree with the table: table[2] is 4, so speaker 4 is fed by bus
  // channel 2.
  EXPECT_EQ(processor.getChannelForSpeaker(4), 2);
  // The same channel count as discrete channels says nothing of directions: identity.
  Vortane discrete;
  prepareOn(discrete, Set::discreteChannels(6));
  EXPECT_EQ(discrete.ioConfig.getTable(IOConfig::Side::input), IOConfig::identity());
}

TEST_F(VortaneProcessor, ABypassedBlockPassesUnchangedAndIsStillMetered) {
  prepareOn(processor, Set::stereo());
  const Signal input = binaural_test::noise(2, 1024, 3, 0.5f);
  const Signal output = runProcessor(processor, input, 256, true);
  // Exact equality also rules out a delay: a bypassed signal is not shifted by the latency that
  // rendering adds.
  EXPECT_EQ(output, input);
  const float* levels = processor.getSpeakersLevels();
  EXPECT_GT(levels[0], 0.4f);
  EXPECT_GT(levels[1], 0.4f);
}

TEST_F(VortaneProcessor, MetersTakeEachSpeakersChannelPeakAndHalveItPerCall) {
  prepareOn(processor, Set::stereo());
  Signal input(2, std::vector<float>(512, 0.0f));
  input[0][100] = 0.8f;
  // Negative on purpose: the meter has to take the magnitude, 0.4, not the largest signed sample,
  // which is 0 here.
  input[1][300] = -0.4f;
  runProcessor(processor, input);
  const float* levels = processor.getSpeakersLevels();
  EXPECT_FLOAT_EQ(levels[0], 0.8f);
  EXPECT_FLOAT_EQ(levels[1], 0.4f);
  // No audio runs between the two calls, so the drop from 0.8 to 0.4 comes from reading alone. A
  // second reader of the meters would therefore make them fall faster.
  levels = processor.getSpeakersLevels();
  EXPECT_FLOAT_EQ(levels[0], 0.4f);
  EXPECT_FLOAT_EQ(levels[1], 0.2f);
}

TEST_F(VortaneProcessor, RendersTheLayoutToTheEarsAfterTheBridgesLatency) {
  prepareOn(processor, Set::stereo());
  const Signal input = binaural_test::noise(2, 4096, 4);
  // 333 does not divide 4096 (12 blocks make 3996, leaving 100), so the latency must not rely on a
  // convenient block size.
  const Signal output = runProcessor(processor, input, 333);
  for (int c = 0; c < 2; ++c) {
    const auto& ear = output[static_cast<size_t>(c)];
    EXPECT_TRUE(std::all_of(ear.begin(), ear.begin() + Binaural::latencySamples,
                            [](float v) { return v == 0.0f; }));
    EXPECT_GT(*std::max_element(ear.begin() + 1024, ear.end()), 0.001f);
  }
  // Noise at the ears could also be the input let through, so the output must differ from it.
  EXPECT_NE(output, Signal(input.begin(), input.begin() + 2));
}

TEST_F(VortaneProcessor, AnAAXHostLearnsAnIdentifierPerMainInput) {
  const auto id = [&](const Set& input, bool suite) {
    // The last argument selects the AudioSuite identifier, whose third character is 's' where the
    // others have 'i'.
    return processor.getAAXPluginIDForMainBusConfig(input, Set::stereo(), suite);
  };
  EXPECT_EQ(id(Set::mono(), false), 0x5A626931);              // 'Zbi1'
  EXPECT_EQ(id(Set::create5point1(), false), 0x5A626936);     // 'Zbi6'
  EXPECT_EQ(id(Set::create7point1SDDS(), true), 0x5A627338);  // 'Zbs8'
  EXPECT_EQ(id(Set::create7point1(), false), 0x5A626939);     // 'Zbi9'
  // The qualified call skips the override and asks JUCE's own version, showing that 7.1.4 has no
  // identifier of its own and takes the base class's.
  EXPECT_EQ(id(Set::create7point1point4(), false),
            processor.juce::AudioProcessor::getAAXPluginIDForMainBusConfig(
                Set::create7point1point4(), Set::stereo(), false));
}

TEST(VortaneWithoutRenderer, StartsOutputsSilenceAndSaysWhy) {
  struct Case {
    const char* name;
    bool emptyFolder;
    // Matched as a case-sensitive part of the status text, so "default" is not satisfied by
    // "Default HRTF file not found".
    const char* reason;
  };
  // No seed lies beside a test executable: an empty folder stays without "default.hrtf".
  const Case cases[] = {{"empty HRTF folder", true, "Default HRTF file not found"},
                        {"corrupt default set", false, "default"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ProductEnvironment environment({}, false);
    environment.hrtfFolder().createDirectory();
    if (!test.emptyFolder)
      environment.hrtfFolder().getChildFile("default.hrtf").replaceWithText("HRTF but not one");
    // Constructed only after the folder has its final content, since the renderer's start depends
    // on what it finds there.
    Vortane processor;
    prepareOn(processor, Set::stereo());
    const Binaural::Status status = processor.getRendererStatus();
    EXPECT_FALSE(status.ready);
    EXPECT_TRUE(status.reason.contains(test.reason)) << status.reason;
    const Signal input = binaural_test::noise(2, 2048, 5, 0.9f);
    // The input is loud, so a peak of exactly zero shows that the dry signal is not passed on in
    // place of the rendering.
    EXPECT_EQ(binaural_test::peak(runProcessor(processor, input)), 0.0);
  }
}

TEST(VortaneWithoutRenderer, IgnoresParameterChanges) {
  ProductEnvironment environment({}, false);
  Vortane processor;
  ASSERT_FALSE(processor.isReady());
  const float before = processor.getIndexedParameter(7);
  // Picks a value that surely differs from the current one (0.5 gives 0.25, 0.25 gives 0.75);
  // setting an equal value would prove nothing.
  processor.setIndexedParameter(7, before == 0.25f ? 0.75f : 0.25f);
  EXPECT_EQ(processor.getIndexedParameter(7), before);
  EXPECT_TRUE(processor.hrtfNames.isEmpty());
}

TEST_F(VortaneProcessor, AnImportedSetIsSelectedAndAnInvalidOneIsReportedWithoutABlockingAlert) {
  // Beside the HRTF folder, not in it, so a set can enter the list only through the import.
  const juce::File outside = environment.hrtfFolder().getSiblingFile("outside");
  outside.createDirectory();
  const juce::File broken = outside.getChildFile("broken.hrtf");
  broken.replaceWithText("not an HRTF set");
  {
    LogCapture log;
    EXPECT_FALSE(processor.importHRTF(broken));
    EXPECT_TRUE(log.text.contains("broken.hrtf is not valid HRTF file")) << log.text;
  }
  // A refused file must leave the list as it was.
  EXPECT_EQ(processor.hrtfNames, juce::StringArray({"default"}));
  const juce::File good = outside.getChildFile("measured.hrtf");
  binaural_test::writeSyntheticSet(good, binaural_test::testRates());
  // The result is dropped on purpose: a change already pending is taken here, so that the last
  // check speaks of the import alone.
  processor.isParameterChanged(12);
  ASSERT_TRUE(processor.importHRTF(good));
  EXPECT_EQ(processor.hrtfNames, juce::StringArray({"default", "measured"}));
  EXPECT_EQ(processor.currentHrtfName, "measured");
  EXPECT_EQ(processor.renderer->getCurrentHRTF(), "measured");
  EXPECT_TRUE(processor.isParameterChanged(12));
}

}  // namespace
