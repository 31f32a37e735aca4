// MyEffect's contract on a small product: defaults, the parameter path, gestures and their
// history, changed flags, highlights, channel predicates, byte order.
#include <gtest/gtest.h>

#include <memory>

#include "MyEffect.h"
#include "ProbeEffect.h"
#include "TestMessageLoop.h"

namespace {

TEST(MyEffect, AFreshProcessorReportsAFiniteTailAcceptsMidiAndHasAnEditor) {
  ProbeEffect effect;
  const MyEffect& base = effect;
  EXPECT_EQ(base.getTailLengthSeconds(), 0.0);
  EXPECT_TRUE(base.acceptsMidi());
  EXPECT_FALSE(base.producesMidi());
  EXPECT_TRUE(base.MyEffect::hasEditor());
  EXPECT_EQ(effect.getName(), "Zelt Vortane");
  EXPECT_EQ(effect.getMyNumParameters(), 6);
  EXPECT_EQ(effect.currentParameter.load(), -1);
  EXPECT_EQ(effect.getPluginType(), "Unknown");
  EXPECT_EQ(effect.getHostName(), "Unknown");
}

TEST(MyEffect, TheOneParameterPathIgnoresIndicesOutsideTheParameters) {
  ProbeEffect effect;
  effect.setParameterNotifyingHost(0, 0.25f);
  EXPECT_FLOAT_EQ(effect.getIndexedParameter(0), 0.25f);
  EXPECT_EQ(effect.currentParameter.load(), 0);
  effect.setParameterNotifyingHost(6, 0.75f);
  effect.setParameterNotifyingHost(-1, 0.75f);
  EXPECT_EQ(effect.currentParameter.load(), 0);
  effect.beginParameterChangeGesture(17);
  effect.endParameterChangeGesture(17);
  EXPECT_TRUE(effect.undoHistory.empty());
}

TEST(MyEffect, GesturesRecordBeginsAndEndsAndAPresetGestureEmptiesTheHistory) {
  ProbeEffect effect({{"A", 1024, false, true, 0},
                      {"B", 1024, false, true, 0},
                      {"C", 1024, false, true, 0},
                      {"D", 1024, false, true, 0.5f},
                      {" preset ", 2, true, false, 0},
                      {"F", 1024, false, true, 0.25f}});
  for (int index : {3, 5}) {
    effect.beginParameterChangeGesture(index);
    effect.endParameterChangeGesture(index);
  }
  ASSERT_EQ(effect.undoHistory.size(), 4u);
  EXPECT_EQ(effect.undoCursor, 3);
  const int params[] = {3, 3, 5, 5};
  const bool begins[] = {true, false, true, false};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(effect.undoHistory[i].param, params[i]);
    EXPECT_EQ(effect.undoHistory[i].isBegin, begins[i]);
  }
  EXPECT_FLOAT_EQ(effect.undoHistory[0].value, 0.5f);
  EXPECT_FLOAT_EQ(effect.undoHistory[2].value, 0.25f);
  effect.beginParameterChangeGesture(4);
  EXPECT_TRUE(effect.undoHistory.empty());
  EXPECT_EQ(effect.undoCursor, -1);
}

TEST(MyEffect, TheGestureHistoryStaysBoundedAndKeepsWholeGestures) {
  ProbeEffect effect;
  // Head tracking brackets three parameters per orientation update, for as long as it runs.
  for (int update = 0; update < 2000; ++update) {
    for (int index : {0, 1, 2}) effect.beginParameterChangeGesture(index);
    for (int index : {0, 1, 2}) effect.endParameterChangeGesture(index);
  }
  EXPECT_LE(effect.undoHistory.size(), MyEffect::maxUndoSteps);
  EXPECT_GT(effect.undoHistory.size(), MyEffect::maxUndoSteps - 6);
  EXPECT_TRUE(effect.undoHistory.front().isBegin);
  EXPECT_EQ(effect.undoCursor, static_cast<int>(effect.undoHistory.size()) - 1);
}

TEST(MyEffect, ChangedFlagsAreTestedAndClearedOnce) {
  ProbeEffect effect;
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(effect.isParameterChanged(i)) << "created all set";
  effect.NonInterpolateParameter(2, true);
  EXPECT_TRUE(effect.isParameterChanged(2));
  EXPECT_FALSE(effect.isParameterChanged(2));
  EXPECT_FALSE(effect.isParameterChanged(6));
  EXPECT_FALSE(effect.isParameterChanged(-1));
  effect.setParameterChanged(6, true);
  effect.initAllParameterChanged(true);
  EXPECT_TRUE(effect.isParameterChanged(5));
  effect.setParameterChanged(5, false);
  EXPECT_FALSE(effect.isParameterChanged(5));
}

TEST(MyEffect, ParameterVisibilityHidesPresetAndAgitationNames) {
  struct Case {
    const char* name;
    bool visible;
  };
  const Case cases[] = {{"  PreSet ", false},    {"Super Slider", false}, {"superslider", false},
                        {"InterSpeed", false},   {"Load Speed", false},   {"loadspeed", false},
                        {"my agitation", false}, {"AGIT", false},         {"Gain", true},
                        {"Presets", true}};
  for (const auto& c : cases) {
    ProbeEffect effect({{c.name, 1024, false, true, 0}});
    EXPECT_EQ(effect.getParameterVisibility(0), c.visible) << c.name;
  }
}

TEST(MyEffect, HighlightsAreStoredPerParameterAndReadBackAsZeroElsewhere) {
  ProbeEffect effect;
  short a = 9, b = 9;
  effect.getHighlightInfo(1, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(effect.SetControlHighliteInfo(1, 1, 3), 0) << "no editor to answer";
  effect.SetControlHighliteInfo(40, 1, 2);
  effect.getHighlightInfo(1, &a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  effect.getHighlightInfo(40, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST(MyEffect, ChannelPredicatesAndSurroundSlotsFollowTheChannelCounts) {
  ProbeEffect effect;
  effect.numInputs = 1;
  effect.numOutputs = 2;
  EXPECT_TRUE(effect.isMonoStereo());
  EXPECT_TRUE(effect.isInMono());
  EXPECT_FALSE(effect.isStereo());
  juce::AudioBuffer<float> buffer(8, 4);
  struct Case {
    int outputs;
    std::array<int, 8> slots;  // channel per slot 1..8, -1 for none
  };
  const Case cases[] = {{8, {0, 1, 4, 6, 7, 2, 3, 5}},       {6, {0, 1, 2, 4, 5, -1, -1, 3}},
                        {5, {0, 1, 2, 3, 4, -1, -1, -1}},    {4, {0, 1, -1, 2, 3, -1, -1, -1}},
                        {2, {0, 1, -1, -1, -1, -1, -1, -1}}, {1, {0, -1, -1, -1, -1, -1, -1, -1}}};
  for (const auto& c : cases) {
    effect.numOutputs = c.outputs;
    effect.allocateSurroundOut(buffer);
    for (size_t slot = 0; slot < 8; ++slot)
      EXPECT_EQ(effect.surroundOut[slot],
                c.slots[slot] < 0 ? nullptr : buffer.getWritePointer(c.slots[slot]))
          << c.outputs << " outputs, slot " << slot + 1;
  }
}

TEST(MyEffect, BlockSizeLatencyAndWrapperGainFollowTheirRules) {
  ProbeEffect effect;
  effect.setBlockSize(4096);
  EXPECT_EQ(effect.blockSize, 1024);
  EXPECT_TRUE(effect.latencyChanged);
  effect.setBlockSize(256);
  effect.updateLatency(512, 0.25f, 10);
  EXPECT_EQ(effect.getLatencySamples(), 512 - 256 + 10);
  effect.updateLatency(128, 0.0f, 0);
  EXPECT_EQ(effect.getLatencySamples(), 256);
  effect.setWrapperGain(0.8f);
  EXPECT_FLOAT_EQ(effect.wrapperGain, 1.0f);
}

TEST(MyEffect, ResetStateInformationAppliesEveryDefaultThenInitialisesThePreset) {
  ProbeEffect effect;
  effect.setIndexedParameter(0, 0.9f);
  effect.setIndexedParameter(3, 1.0f);
  effect.resetStateInformation();
  EXPECT_FLOAT_EQ(effect.getIndexedParameter(0), 0.5f);
  EXPECT_FLOAT_EQ(effect.getIndexedParameter(3), 0.0f);
  EXPECT_EQ(effect.presetsInitialised.load(), 1);
}

TEST(MyEffect, ByteOrderUtilitiesReverseBytesUnlessAlreadyInHostOrder) {
  EXPECT_EQ(MyEffect::SwapLongToBig(0x11223344u), 0x44332211u);
  EXPECT_EQ(MyEffect::SwapFloatToHost(MyEffect::SwapFloatToBig(1.5f)), 1.5f);
  EXPECT_EQ(MyEffect::SwapDoubleToHost(MyEffect::SwapDoubleToBig(-2.25)), -2.25);
  int small[8] = {0, 1, 2, 3, 4, 5, 6, 16};
  MyEffect::SwapSuperConfigToHost(small);
  EXPECT_EQ(small[7], 16);
  int big[8] = {0x01000000, 0, 0, 0, 0, 0, 0, 0};
  MyEffect::SwapSuperConfigToHost(big);
  EXPECT_EQ(big[0], 1);
  MyEffect::stateHeader header{MyEffect::manufacturerCode, 2, 102};
  MyEffect::SwapHeaderToHost(&header);
  EXPECT_EQ(header.version, 102);
  MyEffect::SwapHeaderToBig(&header);
  MyEffect::SwapHeaderToHost(&header);
  EXPECT_EQ(header.manufacturer, MyEffect::manufacturerCode);
  EXPECT_EQ(header.version, 102);
}

}  // namespace
