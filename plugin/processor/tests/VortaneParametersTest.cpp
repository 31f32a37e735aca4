// The product's 13 host parameters: their table, texts, the effects of a change, the HRTF list
// index and programs.
#include <thread>

#include "VortaneTestSupport.h"
#include "ZeltParameter.h"

namespace {

using namespace vortane_test;

class VortaneParameters : public ::testing::Test {
 protected:
  ProductEnvironment environment{{"second", "third"}};
  Vortane processor;
};

TEST_F(VortaneParameters, TheTableGivesEachParameterItsNameStepsKindAndDefault) {
  struct Row {
    const char* name;
    int steps;
    bool discrete;
    bool automatable;
    float defaultValue;
  };
  // Parameter 1's default is the slot best fitting 2 outputs, "Front Stereo" (slot 1); parameter
  // 12 has a step per HRTF set of the folder (three here).
  const Row rows[] = {{"Head selected", 2, true, false, 0.0f},
                      {"Speakers layout", 32, true, false, 1.0f / 31.0f},
                      {"Reset position", 2, true, false, 0.0f},
                      {"Scan headset", 2, true, false, 0.0f},
                      {"Listener X position", 1024, false, true, 0.5f},
                      {"Listener Y position", 1024, false, true, 0.5f},
                      {"Listener Z position", 1024, false, true, 0.5f},
                      {"Distance control", 1024, false, true, 0.5f},
                      {"Frequency control", 1024, false, true, 0.5f},
                      {"Listener Pitch", 1024, false, true, 0.5f},
                      {"Listener Yaw", 1024, false, true, 0.5f},
                      {"Listener Roll", 1024, false, true, 0.5f},
                      {"HRTF", 3, true, false, 0.0f}};
  const auto& parameters = processor.getParameters();
  ASSERT_EQ(parameters.size(), Vortane::numParameters);
  for (int i = 0; i < Vortane::numParameters; ++i) {
    SCOPED_TRACE(rows[i].name);
    auto* parameter = dynamic_cast<ZeltParameter*>(parameters[i]);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getParameterID(), juce::String(i));
    EXPECT_EQ(parameter->getName(4), rows[i].name) << "the length is not applied";
    EXPECT_EQ(parameter->getNumSteps(), rows[i].steps);
    EXPECT_EQ(parameter->isDiscrete(), rows[i].discrete);
    EXPECT_EQ(parameter->isAutomatable(), rows[i].automatable);
    EXPECT_FALSE(parameter->isBoolean());
    EXPECT_FALSE(parameter->isMetaParameter());
    EXPECT_FLOAT_EQ(parameter->getDefaultValue(), rows[i].defaultValue);
    EXPECT_EQ(parameter->getNormalisableRange().start, 0.0f);
    EXPECT_EQ(parameter->getNormalisableRange().end, 1.0f);
  }
  EXPECT_EQ(processor.getIndexedParameterName(13), "");
  EXPECT_EQ(processor.getIndexedParameterNumSteps(13), 1024);
  EXPECT_EQ(processor.getIndexedParameterTextFromValue(13, 0.5f, 64), " ");
}

TEST_F(VortaneParameters, ValuesAndTextsFollowTheUnitsOfEachParameter) {
  struct Case {
    int index;
    float set;
    float stored;
    const char* currentText;
  };
  const Case cases[] = {{4, 1.7f, 1.0f, " 1.00"},    {5, 1.0f, 1.0f, " 1.00"},
                        {6, -0.3f, 0.0f, "-1.00"},   {7, 0.25f, 0.25f, " 25 %"},
                        {8, 0.75f, 0.75f, " 75 %"},  {9, 0.75f, 0.75f, "90.00"},
                        {10, 0.0f, 0.0f, "-180.00"}, {11, 0.5f, 0.5f, " 0.00"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.index);
    processor.setIndexedParameter(test.index, test.set);
    EXPECT_FLOAT_EQ(processor.getIndexedParameter(test.index), test.stored);
    EXPECT_EQ(processor.getIndexedParameterText(test.index), test.currentText);
  }
  // Y counts from the front for a given value, from the back for the current one.
  EXPECT_EQ(processor.getIndexedParameterTextFromValue(5, 1.0f, 64), "-1.00");
  EXPECT_FLOAT_EQ(processor.getIndexedParameterValueFromText(5, "-1"), 1.0f);
  EXPECT_FLOAT_EQ(processor.getIndexedParameterValueFromText(9, "-90"), 0.25f);
  EXPECT_FLOAT_EQ(processor.getIndexedParameterValueFromText(4, "0.5"), 0.75f);
  EXPECT_FLOAT_EQ(processor.getIndexedParameterValueFromText(7, "30 %"), 0.3f);
  EXPECT_EQ(processor.getIndexedParameterText(0), " ");
  EXPECT_EQ(processor.getIndexedParameterText(12), " ");
}

TEST_F(VortaneParameters, ATextWithoutANumberGivesTheCurrentValue) {
  processor.setIndexedParameter(7, 0.4f);
  processor.setIndexedParameter(9, 0.6f);
  for (const char* text : {"abc", "nan", "inf", "", "-"}) {
    SCOPED_TRACE(text);
    EXPECT_FLOAT_EQ(processor.getIndexedParameterValueFromText(7, text), 0.4f);
    EXPECT_FLOAT_EQ(processor.getIndexedParameterValueFromText(9, text), 0.6f);
    EXPECT_FLOAT_EQ(processor.getIndexedParameterValueFromText(5, text),
                    processor.getIndexedParameter(5));
  }
}

TEST_F(VortaneParameters, TheLayoutParameterSelectsASlotThatFitsTheInputs) {
  // 31 x 0.5 + 0.5 = 16: a copy of "Front Stereo" named "empty", allowed with 2 inputs.
  processor.setIndexedParameter(1, 0.5f);
  EXPECT_EQ(processor.speakers.getCurrentIndex(), 16);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(1), 0.5f);
  EXPECT_EQ(processor.getIndexedParameterText(1), "empty");
  EXPECT_EQ(processor.getIndexedParameterTextFromValue(1, 4.0f / 31.0f, 64), "Octophonic");
  // "Octophonic" (slot 4) has 8 speakers: refused with 2 inputs, the value stays.
  processor.setIndexedParameter(1, 4.0f / 31.0f);
  EXPECT_EQ(processor.speakers.getCurrentIndex(), 16);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(1), 0.5f);
}

TEST_F(VortaneParameters, ResetPositionActsAboveOneHalfOnly) {
  processor.setIndexedParameter(9, 0.75f);
  processor.setIndexedParameter(2, 0.5f);
  frameworktest::pumpFor(150);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(9), 0.75f);
  // The renderer's reset sends a change message; its hand-off sets the angles back to zero.
  processor.setIndexedParameter(2, 0.51f);
  EXPECT_TRUE(frameworktest::pumpUntil([&] { return processor.getIndexedParameter(9) == 0.5f; }));
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(2), 0.0f) << "not stored";
}

TEST_F(VortaneParameters, TheEditorGivesAnHrtfListIndexAndAHostSpansTheWholeList) {
  ASSERT_EQ(processor.hrtfNames, juce::StringArray({"default", "second", "third"}));
  struct Case {
    float index;
    const char* name;      // currentHrtfName
    const char* renderer;  // the renderer's selection
  };
  // 3.0 names no set (the renderer keeps its own); above the count the first is chosen.
  const Case cases[] = {{2.0f, "third", "third"},     {3.0f, "", "third"},
                        {3.5f, "default", "default"}, {1.9f, "second", "second"},
                        {-2.0f, "", "second"},        {NAN, "default", "default"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.index);
    processor.setIndexedParameter(12, test.index);
    EXPECT_EQ(processor.currentHrtfName, test.name);
    EXPECT_EQ(processor.renderer->getCurrentHRTF(), test.renderer);
  }
  // The host's parameter: normalised values over the three sets, each reachable.
  auto* host = processor.getParameters()[12];
  const std::pair<float, const char*> hostCases[] = {
      {1.0f, "third"}, {0.5f, "second"}, {0.0f, "default"}};
  for (const auto& [value, name] : hostCases) {
    SCOPED_TRACE(value);
    host->setValue(value);
    EXPECT_EQ(processor.currentHrtfName, name);
    EXPECT_FLOAT_EQ(host->getValue(), value);
  }
}

TEST_F(VortaneParameters, ANewProcessorAppliesItsProgramDefaults) {
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(8), 0.5f);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(1), 0.03125f);
  EXPECT_EQ(processor.speakers.getCurrentIndex(), 1);
  EXPECT_EQ(processor.getProgramName(0), "Vortane");
  EXPECT_EQ(processor.currentHrtfName, "default");
  EXPECT_EQ(processor.getNumPrograms(), 1);
  // 24 bytes with the terminator: the 23rd byte would start a character, so 22 are kept.
  processor.changeProgramName(
      0, juce::String::fromUTF8("Programme n\xc2\xb0 longs et\xc3\xa9t\xc3\xa9"));
  EXPECT_EQ(processor.getProgramName(0).getNumBytesAsUTF8(), 22u);
}

TEST_F(VortaneParameters, SelectingTheProgramAppliesItsValuesAndKeepsTheCurrentOnes) {
  processor.setIndexedParameter(4, 0.2f);
  processor.setIndexedParameter(10, 0.9f);
  processor.setIndexedParameter(1, 6.0f / 31.0f);
  processor.setIndexedParameter(12, 2.0f);
  processor.setCurrentProgram(0);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(4), 0.2f);
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(10), 0.9f);
  EXPECT_EQ(processor.speakers.getCurrentIndex(), 6);
  EXPECT_EQ(processor.currentHrtfName, "third");
  float pitch = 0, yaw = 0, roll = 0;
  processor.renderer->getEulerAngle(pitch, yaw, roll);
  EXPECT_NEAR(yaw, 144.0f, 1e-3f);
  processor.setCurrentProgram(5);  // outside the programs: ignored
  EXPECT_EQ(processor.getCurrentProgram(), 0);
}

TEST_F(VortaneParameters, TheHeadTrackersOrientationBecomesTheThreeAngleParameters) {
  // With no tracker connected, the angles the renderer reports are those last set; a change
  // message from the renderer hands them to the parameters, normalised to -180..180.
  processor.renderer->setEulerAngle(30.0f, 270.0f, -45.0f);
  processor.renderer->sendChangeMessage();
  ASSERT_TRUE(frameworktest::pumpUntil([&] { return processor.getIndexedParameter(9) != 0.5f; }));
  EXPECT_NEAR(processor.getIndexedParameter(9), 30.0f / 360.0f + 0.5f, 1e-6f);
  EXPECT_NEAR(processor.getIndexedParameter(10), -90.0f / 360.0f + 0.5f, 1e-6f);
  EXPECT_NEAR(processor.getIndexedParameter(11), -45.0f / 360.0f + 0.5f, 1e-6f);
}

TEST_F(VortaneParameters, ChangesFromAnotherThreadThatRebuildWaitForTheMessageThread) {
  std::thread host([&] {
    processor.setIndexedParameter(1, 6.0f / 31.0f);
    processor.setIndexedParameter(7, 0.8f);
  });
  host.join();
  // The distance is a small change and applies at once; the layout waits for the next tick.
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(7), 0.8f);
  EXPECT_EQ(processor.speakers.getCurrentIndex(), 1);
  EXPECT_TRUE(frameworktest::pumpUntil([&] { return processor.speakers.getCurrentIndex() == 6; }));
  EXPECT_FLOAT_EQ(processor.getIndexedParameter(1), 6.0f / 31.0f);
}

}  // namespace
