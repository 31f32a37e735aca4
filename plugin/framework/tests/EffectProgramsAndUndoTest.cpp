/*
 * Checks what an effect can put back or take over: parameter gestures through undo and redo, whole
 * programs through files, and presets through text. Undo tests record gestures and then follow
 * undoCursor through the history. File tests save from one processor and load into another, so
 * nothing can pass by staying in memory. PresetEffect supplies the slots that the framework reads
 * and writes, and logs its SetPreset calls in place of applying them.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "EffectSandbox.h"
#include "ProbeEffect.h"
#include "ProgramFile.h"

namespace {

std::vector<ProbeParameterSpec> plainParameters(int count) {
  std::vector<ProbeParameterSpec> specs;
  for (int i = 0; i < count; ++i) specs.push_back({"Plain", 1024, false, true, 0.0f});
  return specs;
}

class EffectUndo : public testing::Test {
 protected:
  EffectSandbox sandbox;
  ProbeEffect effect{plainParameters(6)};

  void gesture(int index, float from, float to) {
    // Set before the gesture opens, so that undo has this value to return to. It adds nothing to
    // the history itself, as the entry counts in the tests show.
    effect.setIndexedParameter(index, from);
    effect.beginParameterChangeGesture(index);
    effect.setParameterNotifyingHost(index, to);
    effect.endParameterChangeGesture(index);
  }
  float value(int index) { return effect.getIndexedParameter(index); }
};

TEST_F(EffectUndo, TwoGesturesAreUndoneAndRedoneOneAtATime) {
  gesture(3, 0.1f, 0.2f);
  gesture(5, 0.3f, 0.4f);
  // A gesture leaves two entries, and the cursor is the index of the last one applied: two
  // gestures fill 0 to 3. Undoing moves it from 3 to 1 and then to -1, where nothing is left.
  ASSERT_EQ(effect.undoCursor, 3);
  EXPECT_TRUE(effect.canUndo());
  EXPECT_FALSE(effect.canRedo());

  ASSERT_TRUE(effect.undo());
  EXPECT_EQ(value(5), 0.3f);
  EXPECT_EQ(value(3), 0.2f);
  EXPECT_EQ(effect.undoCursor, 1);
  ASSERT_TRUE(effect.undo());
  EXPECT_EQ(value(3), 0.1f);
  EXPECT_EQ(effect.undoCursor, -1);
  EXPECT_FALSE(effect.undo());
  EXPECT_FALSE(effect.canUndo());

  ASSERT_TRUE(effect.redo());
  EXPECT_EQ(value(3), 0.2f);
  EXPECT_EQ(value(5), 0.3f);
  EXPECT_EQ(effect.undoCursor, 1);
  ASSERT_TRUE(effect.redo());
  EXPECT_EQ(value(5), 0.4f);
  EXPECT_EQ(effect.undoCursor, 3);
  EXPECT_FALSE(effect.redo());
  EXPECT_EQ(effect.undoHistory.size(), 4u) << "applying entries adds none";
}

TEST_F(EffectUndo, GesturesOpenAtTheSameTimeAreUndoneTogether) {
  effect.setIndexedParameter(3, 0.1f);
  effect.setIndexedParameter(5, 0.3f);
  effect.beginParameterChangeGesture(3);
  effect.beginParameterChangeGesture(5);
  effect.setParameterNotifyingHost(5, 0.4f);
  effect.endParameterChangeGesture(5);
  effect.setParameterNotifyingHost(3, 0.2f);
  effect.endParameterChangeGesture(3);
  // Again four entries, but the gestures overlapped, so a single undo takes the cursor from 3
  // straight to -1.
  ASSERT_EQ(effect.undoCursor, 3);

  ASSERT_TRUE(effect.undo());
  EXPECT_EQ(value(3), 0.1f);
  EXPECT_EQ(value(5), 0.3f);
  EXPECT_EQ(effect.undoCursor, -1);
  ASSERT_TRUE(effect.redo());
  EXPECT_EQ(value(3), 0.2f);
  EXPECT_EQ(value(5), 0.4f);
}

TEST_F(EffectUndo, AnEmptyHistoryHasNothingToUndoOrRedo) {
  EXPECT_FALSE(effect.undo());
  EXPECT_FALSE(effect.redo());
  EXPECT_FALSE(effect.canUndo());
  EXPECT_FALSE(effect.canRedo());
}

class EffectProgramFiles : public testing::Test {
 protected:
  EffectSandbox sandbox;
  // Built from the sandbox's folder, so the sandbox has to be declared, and thereby constructed,
  // before it.
  juce::File file = sandbox.getRoot().getChildFile("program.Pqx");

  juce::Result saveFrom(ProbeEffect& effect) {
    // A JUCE file output stream writes at the end of an existing file, so an old program would
    // otherwise stay in front of the new one.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    return effect.saveSelf(&stream);
  }
  juce::Result loadInto(ProbeEffect& effect) {
    juce::FileInputStream stream(file);
    return effect.loadSelf(&stream);
  }
};

TEST_F(EffectProgramFiles, AProgramSavedByOneProcessorLoadsIntoAnother) {
  ProbeEffect saving;
  saving.setIndexedParameter(0, 0.25f);
  saving.setIndexedParameter(1, 0.75f);
  ASSERT_TRUE(saveFrom(saving).wasOk());
  juce::MemoryBlock bytes;
  file.loadFileAsData(bytes);
  ASSERT_GE(bytes.getSize(), 8u);
  // The file opens with two little-endian numbers of four bytes: the program identifier and the
  // length of what follows, which is the file size less these 8 bytes.
  EXPECT_EQ(static_cast<int>(juce::ByteOrder::littleEndianInt(bytes.getData())),
            saving.getProgramID());
  EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<char*>(bytes.getData()) + 4),
            bytes.getSize() - 8);

  ProbeEffect loading;
  ASSERT_TRUE(loadInto(loading).wasOk());
  EXPECT_EQ(loading.getIndexedParameter(0), 0.25f);
  EXPECT_EQ(loading.getIndexedParameter(1), 0.75f);
}

TEST_F(EffectProgramFiles, ForeignTruncatedAndOversizedFilesLeaveTheProgramAsItWas) {
  ProbeEffect saving;
  saving.setIndexedParameter(0, 0.25f);
  ASSERT_TRUE(saveFrom(saving).wasOk());
  juce::MemoryBlock whole;
  file.loadFileAsData(whole);

  auto withHeader = [&](juce::uint32 identifier, juce::uint32 size, size_t bodyBytes) {
    juce::MemoryOutputStream out;
    out.writeInt(static_cast<int>(identifier));
    out.writeInt(static_cast<int>(size));
    // Copies the saved body without its own header, limited to the bytes that exist, so the
    // announced size and the real one can differ.
    out.write(static_cast<const char*>(whole.getData()) + 8,
              std::min(bodyBytes, whole.getSize() - 8));
    return out.getMemoryBlock();
  };
  const auto id = static_cast<juce::uint32>(saving.getProgramID());
  const juce::uint32 size = static_cast<juce::uint32>(whole.getSize() - 8);
  // In turn: a foreign identifier, a body one byte short, a size far beyond the file, and a size
  // one byte larger than the body.
  const std::vector<juce::MemoryBlock> refused = {
      withHeader(0x41424344, size, size), withHeader(id, size, size - 1),
      withHeader(id, 0xfffffff0u, size), withHeader(id, size + 1, size)};
  for (const auto& bytes : refused) {
    file.replaceWithData(bytes.getData(), bytes.getSize());
    ProbeEffect loading;
    // Differs from the saved 0.25, so a load that changed the parameter before it failed would
    // show.
    loading.setIndexedParameter(0, 0.5f);
    const juce::Result result = loadInto(loading);
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(result.getErrorMessage().isNotEmpty());
    EXPECT_EQ(loading.getIndexedParameter(0), 0.5f);
  }
}

// A product with four preset slots of three bytes, each kept twice as the framework expects.
class PresetEffect : public ProbeEffect {
 public:
  std::uint8_t* getPresetPointer(int index) override { return slot(presets, index); }
  std::uint8_t* getPresetPointerAP(int index) override { return slot(presetsAP, index); }
  int getPresetSize() override { return 3; }
  void SetPreset(long index, long mode) override { setPresetCalls.push_back({index, mode}); }

  std::array<std::array<std::uint8_t, 3>, 4> presets{};
  std::array<std::array<std::uint8_t, 3>, 4> presetsAP{};
  std::vector<std::pair<long, long>> setPresetCalls;

 private:
  static std::uint8_t* slot(std::array<std::array<std::uint8_t, 3>, 4>& slots, int index) {
    // An index outside 0 to 3 gives null, which the framework has to take as no such slot; the
    // tests ask for slots 7 and 9.
    return index >= 0 && index < 4 ? slots[static_cast<size_t>(index)].data() : nullptr;
  }
};

TEST(EffectPresetTexts, ASlotReadsAsTextAndATextIsWrittenIntoBothCopies) {
  EffectSandbox sandbox;
  PresetEffect effect;
  effect.presets[0] = {1, 171, 255};
  // The number in the text counts from 1, so slot 0 reads as 1, and the bytes follow in
  // hexadecimal: 171 is ab.
  EXPECT_EQ(effect.getPresetString(0), "Vortane 1 01 ab ff");
  EXPECT_EQ(effect.getPresetStringTitle(effect.getPresetString(0)), "preset 1");
  EXPECT_TRUE(effect.getPresetString(7).isEmpty());
  EXPECT_TRUE(effect.isPresetStringValid("Vortane 9 aa bb cc"));
  EXPECT_FALSE(effect.isPresetStringValid("Vortan 9 aa bb cc"));

  // Filled with 9 so that the third byte shows what happens to it. The text names two bytes, and
  // the missing one becomes 0 instead of keeping its old value.
  effect.presets[2] = {9, 9, 9};
  effect.setPresetString(2, "Vortan 3 0a 0b");
  const std::array<std::uint8_t, 3> expected{0x0a, 0x0b, 0};
  EXPECT_EQ(effect.presets[2], expected);
  EXPECT_EQ(effect.presetsAP[2], expected);
  ASSERT_EQ(effect.setPresetCalls.size(), 1u);
  EXPECT_EQ(effect.setPresetCalls[0], std::make_pair(2L, 5L));

  // Neither call may reach SetPreset: the first text does not have the expected form, and slot 9
  // does not exist. The count therefore stays at 1.
  effect.setPresetString(1, "Vortane3_0a 0b0c");
  effect.setPresetString(9, "Vortane 10 0a 0b 0c");
  EXPECT_EQ(effect.setPresetCalls.size(), 1u);
}

TEST(EffectPresetTexts, TheSuperSliderShowsThePresetNumberOfItsPosition) {
  EffectSandbox sandbox;
  ProbeEffect effect;
  // Spreads eight positions evenly from 0 to 1, so the slider at 0 matches the first preset and at
  // 1 the eighth.
  for (size_t i = 0; i < 8; ++i) effect.superValues[i] = static_cast<float>(i) / 7.0f;
  char text[80];
  EXPECT_EQ(effect.getSuperText(0.0f, text), 5);
  EXPECT_STREQ(text, " 1.00");
  effect.getSuperText(1.0f, text);
  EXPECT_STREQ(text, " 8.00");
}

}  // namespace
