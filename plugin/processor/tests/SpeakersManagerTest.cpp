/*
 * Covers the slots of SpeakersManager: the built-in layouts, the choice of a slot for a channel
 * count, the geometric edits and the start-up banks. The current layout is a copy separate from
 * the slots, cut to the channel count, so tests look at getCurrentSet and getSpeakersSet
 * separately. Construction reads bank files from the layout folder, which is why a fixture or test
 * sets up the folder before it creates a manager. getSpeakersSet returns a reference into the
 * manager, so tests that compare before and after keep a copy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SpeakersManager.h"
#include "tests/TemporaryDataFolder.h"

namespace {

// Only the fields that differ between layouts are listed; expectLayout checks z, weight and flag
// against fixed values.
struct ExpectedSpeaker {
  const char* name;
  float x;
  float y;
};

struct ExpectedLayout {
  int slot;
  const char* name;
  std::vector<ExpectedSpeaker> speakers;
};

// Speaker k of n on a circle of radius 0.4 about the centre. The angle starts at -90 degrees, and
// ringY is mirrored so that k = 0 lies in front at (0.5, 0.9). For k = 1 of 8 the angle is -45
// degrees, giving about (0.783, 0.783).
float ringX(int k, int n) { return 0.5f + 0.4f * std::cos(2 * M_PI * k / n - M_PI / 2); }
float ringY(int k, int n) { return 1.0f - (0.5f + 0.4f * std::sin(2 * M_PI * k / n - M_PI / 2)); }

void expectLayout(const SpeakerSets& set, const std::vector<ExpectedSpeaker>& speakers) {
  // The fatal check stops the helper before the loop reads speakers that the layout does not have.
  ASSERT_EQ(set.count, static_cast<int>(speakers.size()));
  for (size_t i = 0; i < speakers.size(); ++i) {
    SCOPED_TRACE("speaker " + std::to_string(i));
    const speakerPoint& s = set.speakers[i];
    EXPECT_STREQ(s.name, speakers[i].name);
    EXPECT_FLOAT_EQ(s.x, speakers[i].x);
    EXPECT_FLOAT_EQ(s.y, speakers[i].y);
    EXPECT_EQ(s.z, 0.5f);
    EXPECT_EQ(s.weight, 1.0f);
    EXPECT_EQ(s.flag, 0);
  }
}

class SpeakersManagerTest : public ::testing::Test {
 protected:
  TemporaryDataFolder folder;
};

TEST_F(SpeakersManagerTest, WithoutBankFilesTheSlotsHoldTheBuiltInLayouts) {
  const std::vector<ExpectedLayout> expected = {
      {0, "Mono", {{"Center", 0.5f, 0.5f}}},
      {1, "Front Stereo", {{"Left", 0.145f, 0.85f}, {"Right", 0.85f, 0.85f}}},
      {2,
       "Quadraphonic",
       {{"Left", 0.1875f, 0.8125f},
        {"Right", 0.8125f, 0.8125f},
        {"Left Surround", 0.1875f, 0.1875f},
        {"Right Surround", 0.8125f, 0.1875f}}},
      {3,
       "5 Channels",
       {{"Left", 0.28125f, 0.8875f},
        {"Right", 0.71875f, 0.8875f},
        {"Left Surround", 0.0875f, 0.2875f},
        {"Right Surround", 0.9125f, 0.2875f},
        {"Center", 0.5f, 0.941875f}}},
      {4,
       "Octophonic",
       {{"1", 0.33125f, 0.90625f},
        {"2", 0.66875f, 0.90625f},
        {"3", 0.09375f, 0.66875f},
        {"4", 0.90625f, 0.66875f},
        {"5", 0.09375f, 0.33125f},
        {"6", 0.90625f, 0.33125f},
        {"7", 0.33125f, 0.09375f},
        {"8", 0.66875f, 0.09375f}}},
      {5,
       "Centred Octo",
       {{"1", 0.5f, 0.9f},
        {"2", ringX(1, 8), ringY(1, 8)},
        {"3", 0.9f, 0.5f},
        {"4", ringX(3, 8), ringY(3, 8)},
        {"5", 0.5f, 0.1f},
        {"6", ringX(5, 8), ringY(5, 8)},
        {"7", 0.1f, 0.5f},
        {"8", ringX(7, 8), ringY(7, 8)}}},
      {6, "Stereo", {{"Left", 0.1f, 0.5f}, {"Right", 0.9f, 0.5f}}},
  };
  SpeakersManager manager;
  for (const ExpectedLayout& layout : expected) {
    SCOPED_TRACE(layout.name);
    EXPECT_EQ(manager.getSpeakersSetName(layout.slot), layout.name);
    expectLayout(manager.getSpeakersSet(layout.slot), layout.speakers);
  }
  for (int slot = 7; slot < SpeakersManager::numSlots; ++slot) {
    // A slot named "empty" is not without speakers: it holds the two of Front Stereo.
    EXPECT_EQ(manager.getSpeakersSetName(slot), "empty");
    expectLayout(manager.getSpeakersSet(slot), expected[1].speakers);
  }
  // Speaker 2 of "Centred Octo" lies front right: the ring runs clockwise seen from above.
  EXPECT_GT(manager.getSpeakersSet(5).speakers[1].x, 0.5f);
  EXPECT_GT(manager.getSpeakersSet(5).speakers[1].y, 0.5f);
}

TEST_F(SpeakersManagerTest, BestSlotIsTheExactCountElseTheLargestThatFits) {
  SpeakersManager manager;
  // Each pair is channels and expected slot. With equal counts the lowest slot wins, so 2 gives 1
  // and not 6, and 8 gives 4 and not 5. Six channels fall back to the five speakers of slot 3. For
  // 0 and -3 nothing fits and slot 0 is the fallback.
  const std::pair<int, int> cases[] = {{2, 1}, {3, 1}, {8, 4},  {6, 3}, {1, 0},
                                       {4, 2}, {5, 3}, {64, 4}, {0, 0}, {-3, 0}};
  for (const auto& [channels, slot] : cases)
    EXPECT_EQ(manager.getBestSetForChannels(channels), slot) << channels << " channels";
}

TEST_F(SpeakersManagerTest, ConstructionChoosesFrontStereoForTwoChannels) {
  SpeakersManager manager;
  EXPECT_EQ(manager.getMaxChannels(), 2);
  EXPECT_EQ(manager.getCurrentIndex(), 1);
  EXPECT_EQ(manager.getCurrentSet().count, 2);
  EXPECT_EQ(manager.getCurrentSpeakerCount(), 2);
  EXPECT_STREQ(manager.getCurrentSet().speakers[0].name, "Left");
}

TEST_F(SpeakersManagerTest, ASlotLargerThanTheChannelCountIsRefused) {
  SpeakersManager manager;
  // Slot 4 has eight speakers and the manager starts with two channels. Indexes outside 0 to 31
  // are refused in the same way, and the current slot stays as it was.
  EXPECT_FALSE(manager.setSpeakersSet(4));
  EXPECT_FALSE(manager.setSpeakersSet(32));
  EXPECT_FALSE(manager.setSpeakersSet(-1));
  EXPECT_EQ(manager.getCurrentIndex(), 1);
  EXPECT_TRUE(manager.speakerSetNotAllowed(4));
  // An index out of range answers false here, so this call cannot stand in for a range check.
  EXPECT_FALSE(manager.speakerSetNotAllowed(40));
  EXPECT_TRUE(manager.setSpeakersSet(6));
  EXPECT_EQ(manager.getCurrentIndex(), 6);
  EXPECT_EQ(manager.getCurrentSet().speakers[0].x, 0.1f);
  const auto active = manager.getActiveList();
  EXPECT_TRUE(active[0]);
  EXPECT_TRUE(active[1]);
  EXPECT_FALSE(active[2]);
}

TEST_F(SpeakersManagerTest, CurrentLayoutNeverHoldsMoreSpeakersThanChannels) {
  SpeakersManager manager;
  manager.setNumChannels(8);
  EXPECT_EQ(manager.getCurrentIndex(), 4);
  manager.setNumChannels(0);  // every slot holds more
  EXPECT_EQ(manager.getCurrentIndex(), 0);
  // Slot 0 is chosen as the fallback although its one speaker does not fit, so the current copy is
  // cut to none.
  EXPECT_EQ(manager.getCurrentSet().count, 0);
  EXPECT_EQ(manager.getCurrentSpeakerCount(), 0);

  manager.changeNumChannels(0, 3);  // no slot has one speaker now
  manager.setNumChannels(1);
  EXPECT_EQ(manager.getCurrentIndex(), 0);
  EXPECT_EQ(manager.getCurrentSet().count, 1);
  // The cut applies to the current copy alone; the slot keeps its three speakers and can be used
  // in full again with more channels.
  EXPECT_EQ(manager.getSpeakersSet(0).count, 3);
}

TEST_F(SpeakersManagerTest, TranslationCannotPushALayoutFurtherOut) {
  SpeakersManager manager;
  // A move that starts inside may end outside: 0.5 + 0.52 = 1.02. From there the next step
  // outwards is ignored, while a step back to 0.92 is accepted. The low side of y behaves alike at
  // -0.1.
  manager.translateSpeakersSet(0, 0.52f, 0.0f, 0.0f);
  ASSERT_FLOAT_EQ(manager.getSpeakersSet(0).speakers[0].x, 1.02f);
  manager.translateSpeakersSet(0, 0.1f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(manager.getSpeakersSet(0).speakers[0].x, 1.02f);
  manager.translateSpeakersSet(0, -0.1f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(manager.getSpeakersSet(0).speakers[0].x, 0.92f);
  manager.translateSpeakersSet(0, 0.0f, -0.6f, 0.0f);
  manager.translateSpeakersSet(0, 0.0f, -0.1f, 0.0f);
  EXPECT_FLOAT_EQ(manager.getSpeakersSet(0).speakers[0].y, -0.1f);
  manager.translateSpeakersSet(0, 0.0f, 0.0f, 0.1f);
  EXPECT_FLOAT_EQ(manager.getSpeakersSet(0).speakers[0].z, 0.6f);
}

TEST_F(SpeakersManagerTest, ResizingScalesTheAxesOfItsModeAboutTheCentroid) {
  struct Case {
    int mode;
    bool x, y, z;
  };
  // Mode 0 scales all three axes, 1 only x, 2 only z and 3 only y.
  const Case cases[] = {{0, true, true, true},
                        {1, true, false, false},
                        {2, false, false, true},
                        {3, false, true, false}};
  for (const Case& c : cases) {
    SpeakersManager manager;
    manager.rotateSpeakersSet(2, 0.0f, 0.5f);  // tilted, so that every axis has a spread
    // This must be a copy, since a reference into the manager would show the resized values and
    // the comparison would prove nothing.
    const SpeakerSets before = manager.getSpeakersSet(2);
    // getCentre is read after this call and before the resize, so it holds the centroid that the
    // scaling is expected to use.
    manager.setCenterOfGravity(2);
    const auto centre = manager.getCentre();
    manager.resizeSpeakersSet(2, 1.5f, c.mode);
    const SpeakerSets& after = manager.getSpeakersSet(2);
    for (int i = 0; i < before.count; ++i) {
      SCOPED_TRACE("mode " + std::to_string(c.mode) + " speaker " + std::to_string(i));
      // A scaled axis moves away from the centroid by the factor: x = 0.1875 about 0.5 becomes
      // -0.3125 * 1.5 + 0.5 = 0.03125. The other axes must keep their values.
      const auto expect = [](bool scaled, float v, float centre) {
        return scaled ? (v - centre) * 1.5f + centre : v;
      };
      EXPECT_FLOAT_EQ(after.speakers[i].x, expect(c.x, before.speakers[i].x, centre[0]));
      EXPECT_FLOAT_EQ(after.speakers[i].y, expect(c.y, before.speakers[i].y, centre[1]));
      EXPECT_FLOAT_EQ(after.speakers[i].z, expect(c.z, before.speakers[i].z, centre[2]));
    }
  }
}

TEST_F(SpeakersManagerTest, GrowingIsRefusedWhileASpeakerIsOutsideMinusOneToOne) {
  SpeakersManager manager;
  manager.translateSpeakersSet(1, 0.3f, 0.0f, 0.0f);
  manager.translateSpeakersSet(1, 0.8f, 0.0f, 0.0f);  // Right at 1.95
  const SpeakerSets before = manager.getSpeakersSet(1);
  manager.resizeSpeakersSet(1, 1.1f, 0);
  EXPECT_EQ(manager.getSpeakersSet(1).speakers[1].x, before.speakers[1].x);
  // Shrinking pulls the speakers towards the centroid, so it stays possible from outside and
  // offers a way back.
  manager.resizeSpeakersSet(1, 0.5f, 0);
  EXPECT_LT(manager.getSpeakersSet(1).speakers[1].x, before.speakers[1].x);
}

TEST_F(SpeakersManagerTest, RotationTurnsAboutTheCentroid) {
  SpeakersManager manager;
  // The first angle turns x and y, the second y and z. Relative to the centroid at 0.5, Left is
  // (-0.3125, 0.3125); a quarter turn makes it (-0.3125, -0.3125), which is (0.1875, 0.1875) in
  // the room.
  manager.rotateSpeakersSet(2, static_cast<float>(M_PI / 2), 0.0f);
  // A quarter turn of (x, y) takes each quadraphonic speaker to its neighbour's place.
  const SpeakerSets& turned = manager.getSpeakersSet(2);
  EXPECT_NEAR(turned.speakers[0].x, 0.1875f, 1e-6);  // Left to Left Surround
  EXPECT_NEAR(turned.speakers[0].y, 0.1875f, 1e-6);
  EXPECT_NEAR(turned.speakers[1].x, 0.1875f, 1e-6);  // Right to Left
  EXPECT_NEAR(turned.speakers[1].y, 0.8125f, 1e-6);

  SpeakersManager tilted;
  tilted.rotateSpeakersSet(2, 0.0f, static_cast<float>(M_PI / 2));
  // A quarter turn of (y, z): the front pair goes up, the rear pair down.
  EXPECT_NEAR(tilted.getSpeakersSet(2).speakers[0].y, 0.5f, 1e-6);
  EXPECT_NEAR(tilted.getSpeakersSet(2).speakers[0].z, 0.8125f, 1e-6);
  EXPECT_NEAR(tilted.getSpeakersSet(2).speakers[2].z, 0.1875f, 1e-6);
}

TEST_F(SpeakersManagerTest, CentringMovesTheCentroidToTheRoomsCentre) {
  SpeakersManager manager;
  // The centroid of Front Stereo is (0.4975, 0.85, 0.5), so both speakers shift by 0.0025 in x and
  // -0.35 in y and keep their distance from each other.
  manager.centerSpeakersSet(1);
  // Measured again after the move, so that getCentre describes the shifted layout.
  manager.setCenterOfGravity(1);
  for (float c : manager.getCentre()) EXPECT_NEAR(c, 0.5f, 1e-6);
}

TEST_F(SpeakersManagerTest, EditsOfALayoutWithoutSpeakersChangeNothing) {
  SpeakersManager manager;
  manager.changeNumChannels(0, 0);
  ASSERT_EQ(manager.getSpeakersSet(0).count, 0);
  manager.translateSpeakersSet(0, 0.1f, 0.1f, 0.1f);
  manager.resizeSpeakersSet(0, 2.0f, 0);
  manager.rotateSpeakersSet(0, 1.0f, 1.0f);
  manager.centerSpeakersSet(0);
  // Without speakers there is no centroid to divide out. The unused first entry still holding 0.5
  // shows that no edit wrote to it.
  EXPECT_EQ(manager.getSpeakersSet(0).speakers[0].x, 0.5f);
}

TEST_F(SpeakersManagerTest, ChangingTheSpeakerCount) {
  struct Case {
    int from;
    int to;
    int expectedCount;
    const char* expectedName;
  };
  // The name survives a change by one speaker, from 2 to 3 or 1, and no change at all. The larger
  // changes give a name made from the new count, and 70 is cut to 64 before that name is built.
  const Case cases[] = {
      {2, 3, 3, "Front Stereo"}, {2, 1, 1, "Front Stereo"}, {2, 6, 6, "6 Channels"},
      {2, 2, 2, "Front Stereo"}, {2, 0, 0, "0 Channels"},   {8, 70, 64, "64 Channels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    SpeakersManager manager;
    const int slot = c.from == 2 ? 1 : 4;
    manager.changeNumChannels(slot, c.to);
    EXPECT_EQ(manager.getSpeakersSet(slot).count, c.expectedCount);
    EXPECT_EQ(manager.getSpeakersSetName(slot), c.expectedName);
  }
  SpeakersManager manager;
  manager.changeNumChannels(1, 3);
  // The speaker added to an existing layout appears in the middle of the room at full gain.
  const speakerPoint& added = manager.getSpeakersSet(1).speakers[2];
  EXPECT_EQ(added.x, 0.5f);
  EXPECT_EQ(added.y, 0.5f);
  EXPECT_EQ(added.weight, 1.0f);
  manager.changeNumChannels(1, 4);
  manager.changeNumChannels(1, 64);
  // Growing by one is tested at the limit itself: the count has to stay at 64 and nothing may be
  // written past the last entry.
  manager.changeNumChannels(1, 65);  // one more than a layout holds
  EXPECT_EQ(manager.getSpeakersSet(1).count, 64);
}

TEST_F(SpeakersManagerTest, ADefaultRingOfThreeStartsInFront) {
  SpeakersManager manager;
  manager.initSetToDefault(9, 3);
  EXPECT_EQ(manager.getSpeakersSetName(9), "3 Channels");
  // Speakers 2 and 3 lie 120 degrees either side of the front one. Their x is 0.5 plus or minus
  // 0.4 * cos(30) = 0.346, and their y is 0.5 - 0.4 * sin(30) = 0.3.
  const float side = 0.4f * std::cos(static_cast<float>(M_PI / 6));
  expectLayout(manager.getSpeakersSet(9),
               {{"1", 0.5f, 0.9f}, {"2", 0.5f + side, 0.3f}, {"3", 0.5f - side, 0.3f}});
}

TEST_F(SpeakersManagerTest, SlotsMoveCopyAndExchangeWithTheirNames) {
  SpeakersManager manager;
  // Quadraphonic is taken out of slot 2 and put in at 5, so slots 3 to 5 each move down by one and
  // slot 6 stays. Moving it from 5 to 2 undoes this exactly.
  manager.moveSet(2, 5);
  const char* afterMove[] = {"Mono",         "Front Stereo", "5 Channels", "Octophonic",
                             "Centred Octo", "Quadraphonic", "Stereo"};
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(manager.getSpeakersSetName(slot), afterMove[slot]);
  EXPECT_EQ(manager.getSpeakersSet(5).count, 4);
  manager.moveSet(5, 2);
  EXPECT_EQ(manager.getSpeakersSetName(2), "Quadraphonic");
  EXPECT_EQ(manager.getSpeakersSetName(5), "Centred Octo");

  manager.exchangeSet(0, 4);
  EXPECT_EQ(manager.getSpeakersSetName(0), "Octophonic");
  EXPECT_EQ(manager.getSpeakersSet(4).count, 1);
  manager.copySet(3, 10);
  EXPECT_EQ(manager.getSpeakersSetName(10), "5 Channels");
  EXPECT_EQ(manager.getSpeakersSet(10).count, 5);
  // The target is out of range, so the layout must stay where it is and not be lost after being
  // taken out.
  manager.moveSet(0, 40);
  EXPECT_EQ(manager.getSpeakersSetName(0), "Octophonic");

  SpeakersManager other;
  other.copy(manager);
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot)
    EXPECT_EQ(other.getSpeakersSetName(slot), manager.getSpeakersSetName(slot));
}

TEST_F(SpeakersManagerTest, AModifiedCurrentLayoutBecomesSlotZeroNamedUser) {
  SpeakersManager manager;
  // Editing changes the current copy; speakersSetModified then stores it in slot 0, replacing the
  // built-in Mono there, and makes that slot current. The two speakers in slot 0 show that it came
  // from Front Stereo.
  manager.getCurrentSetForEditing().speakers[0].x = 0.3f;
  manager.speakersSetModified();
  EXPECT_EQ(manager.getCurrentIndex(), 0);
  EXPECT_EQ(manager.getSpeakersSetName(0), "User");
  EXPECT_EQ(manager.getSpeakersSet(0).count, 2);
  EXPECT_EQ(manager.getSpeakersSet(0).speakers[0].x, 0.3f);
  // Saving under a name copies the current layout into the chosen slot, and a slot out of range
  // reports failure.
  EXPECT_TRUE(manager.saveCurrentSpeakersSet("Mine", 12));
  EXPECT_EQ(manager.getSpeakersSetName(12), "Mine");
  EXPECT_FALSE(manager.saveCurrentSpeakersSet("Mine", 32));
}

TEST_F(SpeakersManagerTest, RestoredLayoutRecordsAreCheckedBeforeTheyReplaceASlot) {
  SpeakersManager manager;
  const SpeakerSets before = manager.getSpeakersSet(3);
  // Kept to show at the end that writing to slot 3 leaves the current layout alone, which came
  // from slot 1.
  const SpeakerSets current = manager.getCurrentSet();
  struct Case {
    const char* what;
    std::function<void(SpeakerSets&)> damage;
    bool shortForm;
  };
  // The limit depends on the form: 33 speakers are refused in the short form, though the long one
  // takes up to 64. Any refusal must leave slot 3 unchanged byte for byte.
  const Case refused[] = {
      {"count above 64", [](SpeakerSets& s) { s.count = 65; }, false},
      {"negative count", [](SpeakerSets& s) { s.count = -1; }, false},
      {"short form above 32", [](SpeakerSets& s) { s.count = 33; }, true},
      {"NaN coordinate", [](SpeakerSets& s) { s.speakers[1].y = NAN; }, false},
      {"infinite weight", [](SpeakerSets& s) { s.speakers[0].weight = INFINITY; }, false},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    SpeakerSets record = manager.getSpeakersSet(2);
    c.damage(record);
    EXPECT_FALSE(manager.setSpeakersSet(3, record, c.shortForm));
    EXPECT_EQ(std::memcmp(&manager.getSpeakersSet(3), &before, sizeof before), 0);
  }

  SpeakerSets record = manager.getSpeakersSet(2);
  // Finite values out of range are repaired, not refused: 100 becomes 1, -3 becomes 0, a negative
  // weight becomes 0 and the flag is cleared. Coordinates are in the 0 to 1 scale here, not
  // centred as in the XML.
  record.speakers[0].x = 100.0f;
  record.speakers[1].z = -3.0f;
  record.speakers[2].weight = -1.0f;
  record.speakers[3].flag = 7;
  // Filling all 32 bytes leaves no terminator; acceptance has to put one in the last byte, so 31
  // letters remain.
  std::memset(record.speakers[3].name, 'a', sizeof record.speakers[3].name);
  EXPECT_TRUE(manager.setSpeakersSet(3, record, false));
  const SpeakerSets& accepted = manager.getSpeakersSet(3);
  EXPECT_EQ(accepted.count, 4);
  EXPECT_EQ(accepted.speakers[0].x, 1.0f);
  EXPECT_EQ(accepted.speakers[1].z, 0.0f);
  EXPECT_EQ(accepted.speakers[2].weight, 0.0f);
  EXPECT_EQ(accepted.speakers[3].flag, 0);
  EXPECT_EQ(std::string(accepted.speakers[3].name), std::string(31, 'a'));
  EXPECT_EQ(std::memcmp(&manager.getCurrentSet(), &current, sizeof current), 0);
}

TEST_F(SpeakersManagerTest, StartUpPrefersTheUserBankThenTheFactoryBankThenTheBuiltIns) {
  const juce::File layouts = DataFolders::layoutFolder();
  ASSERT_TRUE(layouts.createDirectory());
  const juce::File user = layouts.getChildFile("defaultUserLayout.ala");
  const juce::File factory = layouts.getChildFile("defaultLayout.ala");
  {
    // Built before any bank file exists, so it starts from the built-ins. The name of slot 20 is
    // changed between the two saves, which lets that slot tell which bank was loaded.
    SpeakersManager maker;
    maker.setSpeakersSetName(20, "from the factory");
    ASSERT_TRUE(maker.saveAllSpeakersSet(factory));
    maker.setSpeakersSetName(20, "from the user");
    ASSERT_TRUE(maker.SaveDefaultSpeakersSet());
  }
  struct Case {
    const char* what;
    bool damageUser;
    bool damageFactory;
    const char* expectedName;
  };
  // The order of the rows matters, because damage to the files carries over from one row to the
  // next and they are not written again in good form.
  const Case cases[] = {
      {"both banks good", false, false, "from the user"},
      {"user bank damaged", true, false, "from the factory"},
      {"both damaged", true, true, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.damageUser) {
      ASSERT_TRUE(user.replaceWithText("<SpeakerSet><Speakers"));
    }
    if (c.damageFactory) {
      ASSERT_TRUE(factory.replaceWithText("not xml"));
    }
    // Created after the damage is done, since the banks are read during construction. A damaged
    // bank passes the choice on to the next source and does not leave slots half filled.
    SpeakersManager manager;
    EXPECT_EQ(manager.getSpeakersSetName(20), c.expectedName);
    // Slot 3 and the current index come out the same from each source, because both banks were
    // made from the built-in layouts.
    EXPECT_EQ(manager.getSpeakersSetName(3), "5 Channels");
    EXPECT_EQ(manager.getCurrentIndex(), 1);
  }
}

}  // namespace
