// The bridge's HRTF folder and sets: seeding, start-up checks, the list, selection, import, and
// the status that says why nothing renders.
#include <gtest/gtest.h>

#include "BinauralTestSupport.h"

namespace binaural_test {
namespace {

// Drives a Binaural against a temporary data folder whose HRTF files the tests write, break,
// delete or import, then checks the current set, the status and whether sound comes out. The tests
// prepare the files first and build the bridge afterwards, because the outcome of seeding and of
// the first scan is read right after construction. render() pushes noise through the bridge so
// that peak() can tell a rendering bridge from a silent one. The bridge is a local of the test
// body, so it is gone before the fixture's log and folder are torn down.
class BinauralHrtf : public ::testing::Test {
 protected:
  juce::File folder() const { return environment.hrtfFolder(); }
  juce::File inFolder(const char* name) const { return folder().getChildFile(name); }
  juce::File elsewhere(const char* name) const { return environment.root.getChildFile(name); }

  // The output of one 1024-frame block of noise on a stereo layout.
  static Signal render(Binaural& bridge) {
    // Placing the layout here lets callers pass a bridge that has no speakers yet. The 2048 frames
    // go through processBlock in two calls, and the output opens with the bridge's latency of
    // zeros, so the signal has to outlast that before peak() can see anything.
    bridge.placeSpeakers(makeLayout({{0.2f, 0.8f, 0.5f}, {0.8f, 0.8f, 0.5f}}));
    return runBridge(bridge, noise(2, 2048, 11), 2, fixedBlocks(1024));
  }

  // Declared before the log and therefore destroyed after it: the logger is detached first, then
  // the folder is deleted.
  TestEnvironment environment;
  LogCapture log;
};

TEST_F(BinauralHrtf, AFreshFolderIsSeededFromTheBundledSetAndRendersAtOnce) {
  const juce::File seed = elsewhere("Resources/default.hrtf");
  writeSyntheticSet(seed, {48000.0f});
  Binaural bridge(nullptr, seed);
  EXPECT_TRUE(bridge.isOk());
  EXPECT_TRUE(inFolder("default.hrtf").hasIdenticalContentTo(seed));
  EXPECT_EQ(bridge.getCurrentHRTF(), "default");
  bridge.prepareToPlay(48000);
  EXPECT_TRUE(bridge.getStatus().ready) << bridge.getStatus().reason;
  EXPECT_GT(peak(render(bridge)), 0.001);
}

// The two files hold filters for different rates, so their bytes differ and an overwrite would
// show in the comparison. The set is at risk twice: when the bridge is built with a seed, and when
// a file whose name also gives "default" is imported.
TEST_F(BinauralHrtf, AnExistingDefaultSetIsNeverReplacedBySeedOrImport) {
  writeSyntheticSet(inFolder("default.hrtf"), {44100.0f});
  const juce::File seed = elsewhere("seed/default.hrtf");
  writeSyntheticSet(seed, {48000.0f});
  juce::MemoryBlock before;
  ASSERT_TRUE(inFolder("default.hrtf").loadFileAsData(before));
  Binaural bridge(nullptr, seed);
  juce::String reason;
  EXPECT_FALSE(bridge.importHRTF(seed, &reason));
  EXPECT_TRUE(reason.contains("default")) << reason;
  juce::MemoryBlock after;
  ASSERT_TRUE(inFolder("default.hrtf").loadFileAsData(after));
  EXPECT_EQ(before, after);
}

TEST_F(BinauralHrtf, MissingFolderOrDefaultSetClearsOkAlertsAndKeepsTheOutputSilent) {
  struct Case {
    const char* name;
    const char* otherSet;  // a set in the folder besides the missing default, or none
    const char* alert;
  };
  const Case cases[] = {{"no folder", nullptr, "not found"},
                        {"no default", "other.hrtf", "Default HRTF file not found"}};
  // Each round deletes the folder. The first case leaves it missing; in the second,
  // writeSyntheticSet creates it again with a set of another name. The seed path names no file, so
  // construction has nothing to copy in.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    folder().deleteRecursively();
    if (test.otherSet != nullptr) writeSyntheticSet(inFolder(test.otherSet), {48000.0f});
    log.text.clear();
    Binaural bridge(nullptr, elsewhere("absent.hrtf"));
    EXPECT_FALSE(bridge.isOk());
    EXPECT_TRUE(log.text.contains("Zelt Tools Vortane")) << log.text;
    EXPECT_TRUE(log.text.contains(test.alert)) << log.text;
    EXPECT_TRUE(log.text.contains("Please reinstall Zelt Tools Vortane")) << log.text;
    EXPECT_FALSE(bridge.getStatus().ready);
    EXPECT_TRUE(bridge.getStatus().reason.contains(test.alert)) << bridge.getStatus().reason;
    bridge.prepareToPlay(48000);
    // runBridge feeds non-zero noise, so a peak of exactly 0 rules out the input being passed
    // through.
    EXPECT_EQ(peak(render(bridge)), 0.0) << "silence, not the input";
  }
}

// Expects numbers inside names to be compared by value: c9 comes before c10, where a plain
// character comparison would put c10 first. Of the seven entries made here five count as sets,
// since a text file and a directory ending in .hrtf are left out.
TEST_F(BinauralHrtf, SetsAreListedInNameOrderAndSelectedByExactName) {
  for (const char* name : {"b.hrtf", "default.hrtf", "c10.hrtf", "a.hrtf", "c9.hrtf"})
    writeSyntheticSet(inFolder(name), {48000.0f});
  inFolder("notes.txt").replaceWithText("not a set");
  inFolder("folder.hrtf").createDirectory();
  Binaural bridge(nullptr, juce::File());
  EXPECT_EQ(bridge.getLoadedHRTFNames(), juce::StringArray({"a", "b", "c9", "c10", "default"}));
  EXPECT_EQ(Binaural::findHRTFFiles().size(), 5);
  EXPECT_EQ(bridge.getCurrentHRTF(), "default");
  EXPECT_TRUE(bridge.setHRTF("c9"));
  EXPECT_EQ(bridge.getCurrentHRTF(), "c9");
  // A name that matches no set is refused and leaves the earlier selection in place, which the
  // next line checks.
  for (const char* unknown : {"C9", "c", "", "c9.hrtf"}) EXPECT_FALSE(bridge.setHRTF(unknown));
  EXPECT_EQ(bridge.getCurrentHRTF(), "c9");
  inFolder("c9.hrtf").deleteFile();
  bridge.loadHRTFs();
  EXPECT_EQ(bridge.getCurrentHRTF(), "") << "the selected set left the folder";
  EXPECT_FALSE(bridge.getStatus().ready);
  ASSERT_TRUE(bridge.setHRTF("a"));
  writeSyntheticSet(inFolder("aa.hrtf"), {48000.0f});
  bridge.loadHRTFs();
  EXPECT_EQ(bridge.getCurrentHRTF(), "a") << "a reload keeps the selection by name";
}

TEST_F(BinauralHrtf, ASetThatCannotRenderLeavesSilenceAndSaysWhy) {
  writeSyntheticSet(inFolder("default.hrtf"), {44100.0f, 48000.0f});
  inFolder("empty.hrtf").create();
  inFolder("garbage.hrtf").replaceWithText("HRTF but nothing more");
  Binaural bridge(nullptr, juce::File());
  struct Case {
    const char* set;
    double rate;
    const char* reason;  // empty: renders
  };
  const Case cases[] = {{"default", 48000, ""},
                        {"default", 96000, "cannot render at 96000 Hz"},
                        {"default", 192000, "cannot render at 192000 Hz"},
                        {"default", 44100, ""},
                        {"empty", 44100, "cannot be read"},
                        {"garbage", 44100, "is not a valid HRTF set"},
                        {"default", 48000, ""}};
  // One bridge goes through all the cases, so the usable ones placed after failures show that a
  // failure does not stick once the set or the rate changes.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.set);
    SCOPED_TRACE(test.rate);
    log.text.clear();
    // Selecting succeeds even for a file that cannot be used: the name is in the list, and the
    // trouble is reported through the status and the log instead.
    ASSERT_TRUE(bridge.setHRTF(test.set));
    bridge.prepareToPlay(test.rate);
    const Binaural::Status status = bridge.getStatus();
    const bool renders = juce::String(test.reason).isEmpty();
    EXPECT_EQ(status.ready, renders) << status.reason;
    EXPECT_TRUE(status.reason.contains(test.reason)) << status.reason;
    if (!renders) {
      EXPECT_TRUE(log.text.contains(test.reason)) << log.text;
    }
    EXPECT_EQ(peak(render(bridge)) > 0.001, renders);
  }
}

TEST_F(BinauralHrtf, ImportCopiesOnlyUsableSetsAndReportsEveryFailure) {
  writeSyntheticSet(inFolder("default.hrtf"), {48000.0f});
  Binaural bridge(nullptr, juce::File());
  const juce::File good = elsewhere("measured.sofa.set");
  writeSyntheticSet(good, {48000.0f});
  const juce::File garbage = elsewhere("garbage.hrtf");
  garbage.replaceWithText("not a set");
  struct Case {
    juce::File file;
    const char* reason;
  };
  // A text file, a path with no file and a directory: three ways for a source to be unusable.
  const Case refused[] = {{garbage, "is not a valid HRTF set"},
                          {elsewhere("absent.hrtf"), "cannot be read"},
                          {environment.root, "cannot be read"}};
  for (const Case& test : refused) {
    SCOPED_TRACE(test.file.getFileName());
    juce::String reason;
    EXPECT_FALSE(Binaural::checkHRTF(test.file, &reason));
    EXPECT_FALSE(bridge.importHRTF(test.file, &reason));
    EXPECT_TRUE(reason.contains(test.reason)) << reason;
  }
  EXPECT_EQ(Binaural::findHRTFFiles().size(), 1) << "nothing refused was copied";

  // A destination that cannot be replaced (a folder of that name) fails the copy, which is
  // reported and leaves no temporary file behind.
  inFolder("measured.sofa.hrtf").createDirectory();
  juce::String reason;
  EXPECT_FALSE(bridge.importHRTF(good, &reason));
  EXPECT_TRUE(reason.isNotEmpty());
  EXPECT_EQ(folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories |
                                           juce::File::ignoreHiddenFiles),
            2);
  // Unlike the count above, this one includes hidden files, so a hidden leftover of the failed
  // copy would show too. The one file is default.hrtf.
  EXPECT_EQ(folder().getNumberOfChildFiles(juce::File::findFiles), 1);
  inFolder("measured.sofa.hrtf").deleteRecursively();

  EXPECT_TRUE(Binaural::checkHRTF(good));
  ASSERT_TRUE(bridge.importHRTF(good, &reason)) << reason;
  // The last extension is replaced and the rest of the name kept: measured.sofa.set arrives as
  // measured.sofa.hrtf and is then selected as "measured.sofa".
  EXPECT_TRUE(inFolder("measured.sofa.hrtf").hasIdenticalContentTo(good));
  bridge.loadHRTFs();
  EXPECT_TRUE(bridge.setHRTF("measured.sofa"));
}

}  // namespace
}  // namespace binaural_test
