// The clipboard text of layouts, read back through the same checks as layout files.
#include <gtest/gtest.h>

#include <cmath>

#include "EditorTestEnvironment.h"
#include "LayoutClipboard.h"

namespace {

// Only the first `count` speakers are compared; whatever lies behind them is ignored. Coordinates
// may differ by 1e-4, since they go through text and back, while names have to match exactly and
// are wrapped in strings so that their characters are compared.
bool sameLayout(const SpeakerSets& a, const SpeakerSets& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i) {
    const speakerPoint &p = a.speakers[i], &q = b.speakers[i];
    if (std::abs(p.x - q.x) > 1e-4f || std::abs(p.y - q.y) > 1e-4f || std::abs(p.z - q.z) > 1e-4f ||
        juce::String(p.name) != juce::String(q.name))
      return false;
  }
  return true;
}

// A copy of the slots and their names, taken so that a later state of the manager can be held
// against it.
struct Bank {
  std::array<SpeakerSets, SpeakersManager::numSlots> slots;
  std::array<juce::String, SpeakersManager::numSlots> names;
};

Bank bankOf(const SpeakersManager& speakers) {
  Bank bank;
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
    bank.slots[static_cast<size_t>(slot)] = speakers.getSpeakersSet(slot);
    bank.names[static_cast<size_t>(slot)] = speakers.getSpeakersSetName(slot);
  }
  return bank;
}

// Goes on after a mismatch, so that a failure lists each slot that differs.
void expectBank(const SpeakersManager& speakers, const Bank& bank) {
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
    EXPECT_TRUE(sameLayout(speakers.getSpeakersSet(slot), bank.slots[static_cast<size_t>(slot)]))
        << "slot " << slot;
    EXPECT_EQ(speakers.getSpeakersSetName(slot), bank.names[static_cast<size_t>(slot)])
        << "slot " << slot;
  }
}

// Every slot made different from the built-in layouts, so that a bank paste shows.
void scramble(SpeakersManager& speakers) {
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
    // The second argument runs from 1 to 7 and starts again: slot 0 gets 1, slot 6 gets 7, slot 7
    // gets 1. Slot 1 gets 2, the speaker count it already has among the built-in layouts.
    speakers.initSetToDefault(slot, 1 + slot % 7);
    speakers.setSpeakersSetName(slot, "scrambled " + juce::String(slot));
  }
}

class LayoutClipboardTest : public ::testing::Test {
 protected:
  // Declared before the manager, so it is set up before it and torn down after it.
  editortest::Environment environment;
  SpeakersManager speakers{2};
};

}  // namespace

TEST_F(LayoutClipboardTest, TextsAreRecognisedByTheirFirstWords) {
  EXPECT_EQ(LayoutClipboard::kindOf(LayoutClipboard::oneLayoutText(speakers, 3)),
            LayoutClipboard::Kind::oneLayout);
  EXPECT_EQ(LayoutClipboard::kindOf(LayoutClipboard::allLayoutsText(speakers)),
            LayoutClipboard::Kind::allLayouts);
  // Only the start of the text decides: no line break is needed after the words, but one blank
  // before them makes the text unknown. What follows is not judged here, so a recognised text can
  // still be refused when pasted.
  EXPECT_EQ(LayoutClipboard::kindOf("One Layout<?xml"), LayoutClipboard::Kind::oneLayout);
  EXPECT_EQ(LayoutClipboard::kindOf(" One Layout\n"), LayoutClipboard::Kind::none);
  EXPECT_EQ(LayoutClipboard::kindOf("hello"), LayoutClipboard::Kind::none);
  EXPECT_EQ(LayoutClipboard::oneLayoutTitle(LayoutClipboard::oneLayoutText(speakers, 4)),
            speakers.getSpeakersSetName(4));
  // A text without a readable layout yields an empty title, not a failure.
  EXPECT_EQ(LayoutClipboard::oneLayoutTitle("One Layout\nnothing"), "");
}

TEST_F(LayoutClipboardTest, OneLayoutPastesIntoAnySlotWhateverSlotItCameFrom) {
  const juce::String text = LayoutClipboard::oneLayoutText(speakers, 4);
  const SpeakerSets copied = speakers.getSpeakersSet(4);
  // The last argument is the active slot. With -1 there is none, so the layout's speaker count
  // does not matter. Slot 9 takes over the name as well as the speakers.
  const auto result = LayoutClipboard::pasteOneLayout(speakers, text, 9, -1);
  EXPECT_EQ(result.pastedSlots, juce::Array<int>{9});
  EXPECT_TRUE(result.refusal.isEmpty());
  EXPECT_TRUE(sameLayout(speakers.getSpeakersSet(9), copied));
  EXPECT_EQ(speakers.getSpeakersSetName(9), speakers.getSpeakersSetName(4));
}

TEST_F(LayoutClipboardTest, AllLayoutsRoundTripLeavesEveryOneOfTheThirtyTwoSlotsAsItWas) {
  const Bank original = bankOf(speakers);
  // The text has to be made before `scramble`; otherwise it would hold the scrambled slots and the
  // paste would have nothing to bring back.
  const juce::String text = LayoutClipboard::allLayoutsText(speakers);
  EXPECT_EQ(LayoutClipboard::documentsOf(text).size(), SpeakersManager::numSlots);
  scramble(speakers);
  const auto result = LayoutClipboard::pasteAllLayouts(speakers, text, -1);
  EXPECT_EQ(result.pastedSlots.size(), SpeakersManager::numSlots);
  EXPECT_TRUE(result.refusal.isEmpty());
  expectBank(speakers, original);
}

TEST_F(LayoutClipboardTest, RefusedPastesChangeNothing) {
  const juce::String layout = speakers.getXMLString(2);
  juce::String threeDocuments = "All Layouts\n";
  // Three complete layouts, so that their number is the only thing wrong with this bank.
  for (int slot = 0; slot < 3; ++slot) threeDocuments << speakers.getXMLString(slot);
  juce::String nanBank = LayoutClipboard::allLayoutsText(speakers);
  // Turns x="0.5" into x="nan" old="0.5": the XML stays well formed and the coordinate alone is
  // bad. It is changed in one place, so one bad value has to refuse the whole bank.
  nanBank = nanBank.replaceFirstOccurrenceOf("x=\"", "x=\"nan\" old=\"");
  struct Case {
    const char* name;
    juce::String text;
    bool bank;
  };
  const Case cases[] = {
      {"garbage after the header", "One Layout\n<?xml version=\"1.0\"?><Speakers", false},
      {"not XML at all", "One Layout\nhello", false},
      {"a bank with three documents", threeDocuments, true},
      {"a NaN coordinate in a layout",
       "One Layout\n" + layout.replaceFirstOccurrenceOf("x=\"", "x=\"nan\" old=\""), false},
      {"a NaN coordinate in a bank", nanBank, true},
      {"a layout given as a bank", "All Layouts\n" + layout, true},
      {"a bank given as a layout",
       "One Layout\n" +
           LayoutClipboard::allLayoutsText(speakers).fromFirstOccurrenceOf("\n", false, false),
       false},
  };
  // Done after the texts were built from the built-in layouts, so a paste that got through, even
  // in part, would change what `before` holds.
  scramble(speakers);
  const Bank before = bankOf(speakers);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // There is no active slot in either call, so a refusal can only come from the text.
    const auto result = c.bank ? LayoutClipboard::pasteAllLayouts(speakers, c.text, -1)
                               : LayoutClipboard::pasteOneLayout(speakers, c.text, 5, -1);
    EXPECT_TRUE(result.pastedSlots.isEmpty()) << c.name;
    EXPECT_TRUE(result.refusal.isNotEmpty()) << c.name;
    // Compares the whole bank, not just slot 5, to catch slots written before the fault in the
    // text was noticed.
    expectBank(speakers, before);
  }
}

TEST_F(LayoutClipboardTest, TheActiveSlotTakesOnlyALayoutOfItsOwnSpeakerCount) {
  // Slot 1 is the active two-speaker layout; slot 4 holds eight speakers, slot 6 two.
  ASSERT_NE(speakers.getNumSpeakersInSet(4), speakers.getNumSpeakersInSet(1));
  ASSERT_EQ(speakers.getNumSpeakersInSet(6), speakers.getNumSpeakersInSet(1));
  const SpeakerSets active = speakers.getSpeakersSet(1);

  auto refused =
      LayoutClipboard::pasteOneLayout(speakers, LayoutClipboard::oneLayoutText(speakers, 4), 1, 1);
  EXPECT_TRUE(refused.pastedSlots.isEmpty());
  EXPECT_TRUE(refused.refusal.contains("active"));
  EXPECT_TRUE(sameLayout(speakers.getSpeakersSet(1), active));

  // Being active does not lock a slot: a layout with the same number of speakers is taken.
  auto taken =
      LayoutClipboard::pasteOneLayout(speakers, LayoutClipboard::oneLayoutText(speakers, 6), 1, 1);
  EXPECT_EQ(taken.pastedSlots, juce::Array<int>{1});
  EXPECT_TRUE(sameLayout(speakers.getSpeakersSet(1), speakers.getSpeakersSet(6)));
}

TEST_F(LayoutClipboardTest, ABankPasteKeepsTheActiveSlotWhenItsCountWouldChange) {
  const juce::String text = LayoutClipboard::allLayoutsText(speakers);
  const Bank original = bankOf(speakers);
  scramble(speakers);
  // `scramble` leaves slot 1 with the two speakers it has in the text, which would be accepted; 5
  // makes the counts differ.
  speakers.initSetToDefault(1, 5);
  const SpeakerSets activeBefore = speakers.getSpeakersSet(1);
  const auto result = LayoutClipboard::pasteAllLayouts(speakers, text, 1);
  // The refusal concerns the active slot alone: the other 31 are pasted and a message is given as
  // well, whereas a malformed text changes nothing at all.
  EXPECT_EQ(result.pastedSlots.size(), SpeakersManager::numSlots - 1);
  EXPECT_FALSE(result.pastedSlots.contains(1));
  EXPECT_TRUE(result.refusal.contains("active"));
  EXPECT_TRUE(sameLayout(speakers.getSpeakersSet(1), activeBefore));
  EXPECT_TRUE(sameLayout(speakers.getSpeakersSet(0), original.slots[0]));
  EXPECT_TRUE(sameLayout(speakers.getSpeakersSet(31), original.slots[31]));
}
