/*
 * Writes speaker layouts as XML and reads them back, one layout at a time as text or file, and all
 * 32 slots at once as a bank. The fixture's manager is the source or the target, and a second
 * manager often reads what it wrote, so equality shows that the text alone carried the data.
 * Refusal tests take a Snapshot first and compare it after each bad input. Prompts go to a
 * PromptRecorder, which keeps the answer callbacks so that a test chooses when to reply. A call
 * that loads a file takes the active slot as its last argument, with -1 for none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "SpeakerLayoutXml.h"
#include "SpeakersManager.h"
#include "tests/TemporaryDataFolder.h"

namespace {

// Records the prompts of the file operations instead of showing boxes.
struct PromptRecorder {
  struct Question {
    juce::String title, message, yes, no;
    std::function<void(bool)> answer;
  };
  std::vector<std::pair<juce::String, juce::String>> alerts;
  std::vector<Question> questions;

  // Both callbacks hold a pointer to this recorder, so it must stay at its address for as long as
  // a manager may call them.
  SpeakersManager::Prompts prompts() {
    SpeakersManager::Prompts p;
    p.alert = [this](const juce::String& title, const juce::String& message) {
      alerts.emplace_back(title, message);
    };
    p.ask = [this](const juce::String& title, const juce::String& message, const juce::String& yes,
                   const juce::String& no, std::function<void(bool)> answer) {
      // The answer is stored and not called, which leaves the operation undecided until a test
      // invokes it.
      questions.push_back({title, message, yes, no, std::move(answer)});
    };
    return p;
  }
};

// Every slot and name, to show that a refused operation changed nothing.
struct Snapshot {
  explicit Snapshot(const SpeakersManager& manager) {
    for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
      sets.push_back(manager.getSpeakersSet(slot));
      names.push_back(manager.getSpeakersSetName(slot));
    }
  }
  // The comparison covers the whole record as bytes, including entries beyond the count, so it is
  // stricter than comparing the speakers in use.
  bool matches(const SpeakersManager& manager) const {
    for (int slot = 0; slot < SpeakersManager::numSlots; ++slot)
      if (std::memcmp(&sets[slot], &manager.getSpeakersSet(slot), sizeof(SpeakerSets)) != 0 ||
          names[slot] != manager.getSpeakersSetName(slot))
        return false;
    return true;
  }
  std::vector<SpeakerSets> sets;
  std::vector<juce::String> names;
};

class SpeakerLayoutXmlTest : public ::testing::Test {
 protected:
  SpeakerLayoutXmlTest() { manager.setPrompts(recorder.prompts()); }

  // Fills every slot with varied layouts: random coordinates, weights including 0, names in
  // several scripts up to the bank's 30 bytes.
  void fillSlotsWithVariety() {
    // The fixed seed gives the same layouts on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const char* names[] = {"Left",
                           "Mitte \xC3\xBC"
                           "ber",
                           "\xE5\xB7\xA6\xE5\x89\x8D", "012345678901234567890123456789"};
    for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
      SpeakerSets set{};
      // Spreads the counts over the slots: slot 0 gets 0, slot 1 gets 7, slot 9 gets 63 and slot
      // 10 wraps to 70 - 65 = 5. Empty and nearly full layouts are thus both covered.
      set.count = (slot * 7) % 65;
      for (int i = 0; i < set.count; ++i) {
        speakerPoint& s = set.speakers[i];
        s.x = unit(random);
        s.y = unit(random);
        s.z = unit(random);
        // Every fifth speaker is silent, because zero has no decibel value and takes its own path
        // through the text.
        s.weight = i % 5 == 0 ? 0.0f : 4.0f * unit(random);
        setSpeakerName(s, names[(slot + i) % 4]);
      }
      // False selects the long form of the record; the short form refuses counts above 32, which
      // slot 9 with its 63 speakers would exceed.
      ASSERT_TRUE(manager.setSpeakersSet(slot, set, false));
      manager.setSpeakersSetName(slot, "Slot \xE2\x82\xAC " + juce::String(slot));
    }
  }

  void expectSameLayouts(const SpeakersManager& read) {
    for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      const SpeakerSets& a = manager.getSpeakersSet(slot);
      const SpeakerSets& b = read.getSpeakersSet(slot);
      EXPECT_EQ(read.getSpeakersSetName(slot), manager.getSpeakersSetName(slot));
      // A fatal failure leaves this helper at once, so the slots after the first wrong count are
      // not compared.
      ASSERT_EQ(b.count, a.count);
      for (int i = 0; i < a.count; ++i) {
        // Coordinates must come back exactly equal, although the text holds them as 2v - 1 and the
        // reader has to undo that.
        EXPECT_EQ(b.speakers[i].x, a.speakers[i].x);
        EXPECT_EQ(b.speakers[i].y, a.speakers[i].y);
        EXPECT_EQ(b.speakers[i].z, a.speakers[i].z);
        // Weights travel as decibels. Zero is written as -120 and reads back as 10^(-120/20) =
        // 1e-6, not as zero; the others may differ by one part in a million from the conversion
        // there and back.
        if (a.speakers[i].weight == 0.0f)
          EXPECT_FLOAT_EQ(b.speakers[i].weight, 1e-6f);  // -120 dB
        else
          EXPECT_NEAR(b.speakers[i].weight, a.speakers[i].weight, 1e-6f * a.speakers[i].weight);
        EXPECT_STREQ(b.speakers[i].name, a.speakers[i].name);
        EXPECT_EQ(b.speakers[i].flag, 0);
      }
    }
  }

  // The order of these members matters. The folder is there before the manager's constructor looks
  // for bank files, and the recorder is destroyed after the manager that holds its callbacks.
  TemporaryDataFolder folder;
  PromptRecorder recorder;
  SpeakersManager manager;
};

TEST_F(SpeakerLayoutXmlTest, ABankOfAll32SlotsReadsBackAsItWasWritten) {
  fillSlotsWithVariety();
  const juce::File bank = folder.getRoot().getChildFile("bank.ala");
  ASSERT_TRUE(manager.saveAllSpeakersSet(bank));
  SpeakersManager read;
  // With -1 no slot counts as active, so slot 1 may go from its built-in 2 speakers to the bank's
  // 7 without a question.
  ASSERT_TRUE(read.loadAllSpeakersSet(bank, -1));
  expectSameLayouts(read);
}

TEST_F(SpeakerLayoutXmlTest, EachSlotReadsBackFromItsTextAndItsFile) {
  fillSlotsWithVariety();
  // Two separate readers, so that a fault in the text route cannot be hidden by the file route or
  // the other way round.
  SpeakersManager viaText, viaFile;
  for (int slot = 0; slot < SpeakersManager::numSlots; ++slot) {
    const juce::String text = manager.getXMLString(slot);
    EXPECT_TRUE(text.startsWith("<?xml"));
    EXPECT_TRUE(text.trimEnd().endsWith("</Speakers>")) << text;
    EXPECT_TRUE(SpeakersManager::isLayoutStringValid(text));
    EXPECT_EQ(SpeakersManager::getLayoutStringTitle(text), manager.getSpeakersSetName(slot));
    ASSERT_TRUE(viaText.setXMLString(text, slot));
    const juce::File file = folder.getRoot().getChildFile("slot" + juce::String(slot) + ".lay");
    ASSERT_TRUE(manager.saveXMLSpeakersSet(file, slot));
    ASSERT_TRUE(viaFile.loadXMLSpeakersSet(file, slot, -1));
  }
  expectSameLayouts(viaText);
  expectSameLayouts(viaFile);
  // Slots run from 0 to 31, so 32 is the first index out of range: it gives an empty text and a
  // failed save.
  EXPECT_EQ(manager.getXMLString(32), "");
  EXPECT_FALSE(manager.saveXMLSpeakersSet(folder.getRoot().getChildFile("x.lay"), 32));
}

TEST_F(SpeakerLayoutXmlTest, AttributesAreWrittenAsCentredCoordinatesAndDecibels) {
  SpeakerSets set{};
  set.count = 1;
  // The empty braces fill the four bytes between z and flag. Stored coordinates run from 0 to 1
  // and are written as 2v - 1, so 0.75 becomes 0.5, 0.25 becomes -0.5 and 1 stays 1.
  set.speakers[0] = {0.75f, 0.25f, 1.0f, {}, 0, 0.0f, "Top"};
  const auto element = SpeakerLayoutXml::layoutToXml(set, "One");
  const auto* speaker = element->getChildElement(0);
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->getTagName(), "S");
  // Attributes are fetched by index, so this fixes their order in the written text as well as
  // their names.
  const char* order[] = {"x", "y", "z", "weight", "name"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(speaker->getAttributeName(i), order[i]);
  EXPECT_EQ(speaker->getDoubleAttribute("x"), 0.5);
  EXPECT_EQ(speaker->getDoubleAttribute("y"), -0.5);
  EXPECT_EQ(speaker->getDoubleAttribute("z"), 1.0);
  EXPECT_EQ(speaker->getDoubleAttribute("weight"), -120.0);
  set.speakers[0].weight = 0.5f;
  // Half the gain is 20 * log10(0.5) = -6.0206 dB.
  EXPECT_NEAR(
      SpeakerLayoutXml::layoutToXml(set, "One")->getChildElement(0)->getDoubleAttribute("weight"),
      -6.0206, 1e-4);
}

TEST_F(SpeakerLayoutXmlTest, MissingAttributesReadAsTheirDefaults) {
  // Three children count as speakers: the tag name of a child is not checked, and loose text
  // between them is skipped. The weights -121 and -120 lie on either side of the limit below which
  // a weight becomes silence.
  const juce::String text =
      "<Speakers><S/><Other x=\"1\" weight=\"-121\"/>text is not a speaker<S weight=\"-120\"/>"
      "</Speakers>";
  ASSERT_TRUE(manager.setXMLString(text, 4));
  const SpeakerSets& set = manager.getSpeakersSet(4);
  ASSERT_EQ(set.count, 3);
  EXPECT_EQ(manager.getSpeakersSetName(4), "");
  // A missing x reads as 0 in the centred scale, which is (0 + 1) / 2 = 0.5 here. A missing weight
  // is full gain, and a missing name becomes the speaker's position counted from 1.
  EXPECT_EQ(set.speakers[0].x, 0.5f);
  EXPECT_EQ(set.speakers[0].weight, 1.0f);
  EXPECT_STREQ(set.speakers[0].name, "1");
  EXPECT_EQ(set.speakers[1].x, 1.0f);
  // -121 dB lies below the floor and gives exactly zero, while -120 itself still gives 1e-6.
  EXPECT_EQ(set.speakers[1].weight, 0.0f);
  EXPECT_STREQ(set.speakers[1].name, "2");
  EXPECT_FLOAT_EQ(set.speakers[2].weight, 1e-6f);
}

TEST_F(SpeakerLayoutXmlTest, CoordinatesOutsideTheRoomAreClamped) {
  ASSERT_TRUE(manager.setXMLString(
      "<Speakers name=\"far\"><S x=\"100\" y=\"-5\" z=\"1e300\"/></Speakers>", 2));
  // x = 100 maps to 50.5 and is cut to 1; y = -5 maps to -2 and is cut to 0. z is finite as a
  // double but too large for a float, and it still has to end at 1 instead of being refused as
  // infinity is.
  const speakerPoint& s = manager.getSpeakersSet(2).speakers[0];
  EXPECT_EQ(s.x, 1.0f);
  EXPECT_EQ(s.y, 0.0f);
  EXPECT_EQ(s.z, 1.0f);
}

TEST_F(SpeakerLayoutXmlTest, NamesAreCutWithoutSplittingACharacter) {
  // 29 ASCII bytes and a three-byte euro sign: 32 bytes.
  const std::string longName = std::string(29, 'n') + "\xE2\x82\xAC";
  const juce::String text = "<Speakers><S name=\"" + juce::String::fromUTF8(longName.c_str()) +
                            "\"/><S name=\"" + juce::String::repeatedString("w", 40) +
                            "\"/></Speakers>";
  ASSERT_TRUE(manager.setXMLString(text, 2));
  // The name field has 32 bytes including the terminator, so 31 are usable. The euro sign would
  // need bytes 30 to 32 and is dropped whole, leaving 29, whereas plain ASCII fills all 31.
  EXPECT_EQ(std::string(manager.getSpeakersSet(2).speakers[0].name), std::string(29, 'n'));
  EXPECT_EQ(std::string(manager.getSpeakersSet(2).speakers[1].name), std::string(31, 'w'));

  // In a bank the names are kept to 30 bytes: 28 ASCII bytes and the euro sign are 31.
  const std::string bankName = std::string(28, 'b') + "\xE2\x82\xAC";
  juce::String bank = "<SpeakerSet>";
  for (int slot = 0; slot < 32; ++slot)
    bank += "<Speakers><S name=\"" + juce::String::fromUTF8(bankName.c_str()) + "\"/></Speakers>";
  bank += "</SpeakerSet>";
  const juce::File file = folder.getRoot().getChildFile("names.ala");
  ASSERT_TRUE(file.replaceWithText(bank));
  ASSERT_TRUE(manager.loadAllSpeakersSet(file, -1));
  // These 31 bytes would fit in a layout read on its own; the bank's limit of 30 is what removes
  // the euro sign.
  EXPECT_EQ(std::string(manager.getSpeakersSet(7).speakers[0].name), std::string(28, 'b'));
  EXPECT_EQ(manager.getSpeakersSetName(7), "1");  // a bank names an unnamed layout by its count
}

TEST_F(SpeakerLayoutXmlTest, ALayoutIsCutTo64Speakers) {
  juce::String text = "<Speakers name=\"many\">";
  for (int i = 0; i < 100; ++i) text += "<S x=\"0.5\"/>";
  text += "</Speakers>";
  ASSERT_TRUE(manager.setXMLString(text, 8));
  // Surplus speakers in a text are dropped and the rest kept. A binary record behaves differently:
  // a count of 65 there refuses the whole record.
  EXPECT_EQ(manager.getSpeakersSet(8).count, 64);
}

TEST_F(SpeakerLayoutXmlTest, ALayoutWithoutSpeakersStillEndsInAClosingTag) {
  manager.changeNumChannels(0, 0);
  const juce::String text = manager.getXMLString(0);
  // An XML writer may shorten an element without children to a self-closing tag. The layout text
  // must keep its separate end tag even when it has no speakers.
  EXPECT_TRUE(text.trimEnd().endsWith("</Speakers>")) << text;
  ASSERT_TRUE(manager.setXMLString(text, 5));
  // Slot 5 starts with eight speakers, so a count of 0 shows that the empty layout really replaced
  // them.
  EXPECT_EQ(manager.getSpeakersSet(5).count, 0);
}

TEST_F(SpeakerLayoutXmlTest, ABankIsNotALayoutText) {
  EXPECT_FALSE(SpeakersManager::isLayoutStringValid("<SpeakerSet><Speakers/></SpeakerSet>"));
  // The root tag is checked before the name is taken, so a bank's own name attribute is not
  // returned as a title.
  EXPECT_EQ(SpeakersManager::getLayoutStringTitle("<SpeakerSet name=\"x\"/>"), "");
  EXPECT_EQ(SpeakersManager::getLayoutStringTitle("<Speakers name=\"x\"/>"), "x");
}

// Texts a layout file or the clipboard may hold that must be refused without any change.
std::vector<std::pair<std::string, juce::String>> hostileLayoutTexts() {
  // Its 47 characters are halved to 23 for the truncated case, which ends just after the opening
  // of the S tag.
  const juce::String good = "<Speakers name=\"ok\"><S x=\"0\" y=\"0\"/></Speakers>";
  // A reader that recursed once for each open tag could exhaust the stack on this depth, so it has
  // to give up early.
  const juce::String deep = juce::String::repeatedString("<S>", 100000);
  // The name alone is maxTextBytes long and the markup adds 19 more, so an otherwise well-formed
  // text goes over that size.
  juce::String huge = "<Speakers name=\"";
  huge += juce::String::repeatedString("h", static_cast<int>(SpeakerLayoutXml::maxTextBytes));
  huge += "\"/>";
  // A weight of 1e6 dB would be a gain of 10^50000, which no float holds, so it is refused where a
  // far coordinate is clamped. The entity case would expand to just 10 * 8 * 8 = 640 characters,
  // so its refusal does not depend on a large result.
  return {
      {"empty", ""},
      {"not XML", "Speakers are loud"},
      {"unclosed", "<Speakers name=\"x\"><S x=\"0\""},
      {"start tag cut short", "<?xml version=\"1.0\"?>\n<Speakers name=\"x\""},
      {"start tag cut before its attributes", "<Speakers"},
      {"truncated", good.substring(0, good.length() / 2)},
      {"another root", "<Layout name=\"x\"><S/></Layout>"},
      {"NaN coordinate", "<Speakers><S x=\"nan\"/></Speakers>"},
      {"infinite coordinate", "<Speakers><S y=\"inf\"/></Speakers>"},
      {"weight beyond float", "<Speakers><S weight=\"1e6\"/></Speakers>"},
      {"NaN weight", "<Speakers><S weight=\"NaN\"/></Speakers>"},
      {"coordinate that is no number", "<Speakers><S x=\"left\"/></Speakers>"},
      {"exponent beyond any number", "<Speakers><S z=\"1e99999999999\"/></Speakers>"},
      {"entity expansion",
       "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;"
       "&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Speakers name=\"&c;\"/>"},
      {"recursive entity", "<!DOCTYPE l [<!ENTITY a \"&a;\">]><Speakers name=\"&a;\"/>"},
      {"external entity", "<!DOCTYPE l SYSTEM \"/etc/passwd\"><Speakers name=\"&x;\"/>"},
      {"processing instruction before text", "<Speakers><S/><?p?>x</Speakers>"},
      {"second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><Speakers/>"},
      {"deep nesting", "<Speakers>" + deep},
      {"huge text", huge},
  };
}

TEST_F(SpeakerLayoutXmlTest, HostileLayoutTextsAndFilesAreRefusedWithTheLayoutsUnchanged) {
  const Snapshot before(manager);
  for (const auto& [what, text] : hostileLayoutTexts()) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(manager.setXMLString(text, 3));
    EXPECT_FALSE(SpeakersManager::isLayoutStringValid(text));
    const juce::File file = folder.getRoot().getChildFile("hostile.lay");
    ASSERT_TRUE(file.replaceWithText(text));
    // No slot is active here, so the refusal cannot come from the check for a different speaker
    // count.
    EXPECT_FALSE(manager.loadXMLSpeakersSet(file, 3, -1));
    EXPECT_TRUE(before.matches(manager));
  }
  EXPECT_FALSE(manager.loadXMLSpeakersSet(folder.getRoot().getChildFile("missing.lay"), 3, -1));
  const juce::File binary = folder.getRoot().getChildFile("binary.lay");
  const char bytes[] = "<Speakers name=\"\xFF\xFE\"><S/>\0</Speakers>";
  // Raw bytes are written because a string would end at the embedded null. sizeof also counts the
  // literal's own terminator, so the file ends in a second null.
  ASSERT_TRUE(binary.replaceWithData(bytes, sizeof bytes));
  EXPECT_FALSE(manager.loadXMLSpeakersSet(binary, 3, -1));
  EXPECT_TRUE(before.matches(manager));
  // Unreadable input is reported by the return value alone; alerts are for a count that does not
  // suit the active slot.
  EXPECT_TRUE(recorder.alerts.empty());
}

juce::String bankText(int layouts, const juce::String& layout) {
  juce::String text = "<?xml version=\"1.0\"?>\n<SpeakerSet>";
  for (int i = 0; i < layouts; ++i) text += layout;
  return text + "</SpeakerSet>";
}

TEST_F(SpeakerLayoutXmlTest, BanksThatAreDamagedOrHaveAnotherLayoutCountAreRefusedUnchanged) {
  const juce::String layout = "<Speakers name=\"b\"><S x=\"0.1\"/></Speakers>";
  // 31 good layouts plus the bad one make the required 32, so the infinite coordinate is the sole
  // reason to refuse this bank.
  juce::String oneBad = bankText(31, layout);
  oneBad = oneBad.replace("</SpeakerSet>", "<Speakers><S z=\"inf\"/></Speakers></SpeakerSet>");
  // Dropping 40 characters removes the 13 of the bank's end tag and 27 of the last layout's 42, so
  // the text stops inside that layout's start tag.
  const std::pair<const char*, juce::String> cases[] = {
      {"31 layouts", bankText(31, layout)},
      {"33 layouts", bankText(33, layout)},
      {"no layouts", "<SpeakerSet/>"},
      {"one non-finite layout", oneBad},
      {"a layout as bank", layout},
      {"truncated", bankText(32, layout).dropLastCharacters(40)},
      {"not XML", "bank"},
  };
  const Snapshot before(manager);
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const juce::File file = folder.getRoot().getChildFile("bank.ala");
    ASSERT_TRUE(file.replaceWithText(text));
    EXPECT_FALSE(manager.loadAllSpeakersSet(file, -1));
    // Slot 1 has two speakers and these layouts have one, so a bank that got through would raise a
    // question. None is recorded, which shows that the whole bank is checked before anything is
    // asked.
    EXPECT_FALSE(manager.loadAllSpeakersSet(file, 1));
    EXPECT_TRUE(before.matches(manager));
  }
  EXPECT_FALSE(manager.loadAllSpeakersSet(folder.getRoot().getChildFile("missing.ala"), -1));
  EXPECT_TRUE(recorder.questions.empty());

  const juce::File good = folder.getRoot().getChildFile("good.ala");
  // The same layout repeated 32 times does load, so the refusals above come from the damage and
  // not from the layout itself.
  ASSERT_TRUE(good.replaceWithText(bankText(32, layout)));
  EXPECT_TRUE(manager.loadAllSpeakersSet(good, -1));
  EXPECT_EQ(manager.getSpeakersSetName(31), "b");
}

TEST_F(SpeakerLayoutXmlTest, ALayoutWithAnotherCountIsNotImportedIntoTheActiveSlot) {
  const juce::File five = folder.getRoot().getChildFile("Five Speakers.lay");
  ASSERT_TRUE(manager.saveXMLSpeakersSet(five, 3));
  ASSERT_EQ(manager.getCurrentIndex(), 1);
  const Snapshot before(manager);
  // The arguments are the target slot and then the active slot. They are equal here and the counts
  // differ, 5 against 2, so the import is refused with an alert.
  EXPECT_FALSE(manager.loadXMLSpeakersSet(five, 1, 1));
  EXPECT_TRUE(before.matches(manager));
  ASSERT_EQ(recorder.alerts.size(), 1u);
  EXPECT_EQ(recorder.alerts[0].first, "Import layout");
  // The alert uses the file's name without its extension, not the name stored in the layout, which
  // is "5 Channels".
  EXPECT_EQ(recorder.alerts[0].second,
            "Cannot import \"Five Speakers\" (5 channels)\nin active layout (2 channels) : \n"
            "different number of channels");

  // The layout editor makes the slot it edits current; into another slot than the active one
  // the layout loads.
  manager.setCurrentSpeakersSet(9);
  EXPECT_TRUE(manager.loadXMLSpeakersSet(five, 9, 1));
  EXPECT_EQ(manager.getSpeakersSet(9).count, 5);
  EXPECT_TRUE(manager.loadXMLSpeakersSet(five, 1, 4));  // 4 is not the active slot
  EXPECT_EQ(manager.getSpeakersSet(1).count, 5);
  EXPECT_EQ(recorder.alerts.size(), 1u);
}

TEST_F(SpeakerLayoutXmlTest, LoadAllAsksBeforeGivingTheActiveSlotAnotherCount) {
  SpeakersManager source;
  source.copySet(3, 1);  // slot 1 of the bank has five speakers
  source.setSpeakersSetName(20, "new");
  const juce::File bank = folder.getRoot().getChildFile("bank.ala");
  ASSERT_TRUE(source.saveAllSpeakersSet(bank));

  for (const bool load : {true, false}) {
    SCOPED_TRACE(load ? "Load it !" : "Don't Load");
    SpeakersManager target;
    PromptRecorder prompts;
    target.setPrompts(prompts.prompts());
    // Success is returned while slot 1 is still undecided: it keeps its two speakers until the
    // answer arrives.
    ASSERT_TRUE(target.loadAllSpeakersSet(bank, 1));
    EXPECT_EQ(target.getSpeakersSetName(20), "new");  // the others load at once
    EXPECT_EQ(target.getSpeakersSet(1).count, 2);
    ASSERT_EQ(prompts.questions.size(), 1u);
    const auto& question = prompts.questions[0];
    EXPECT_EQ(question.title, "Load All Layout");
    // The message counts slots from 1, so slot index 1 appears as slot 2. Unlike the single
    // import, it quotes the layout's stored name.
    EXPECT_EQ(question.message,
              "Layout \"5 Channels\" (5 channels) on slot 2\nis not compatible with the current "
              "layout (2 channels)\n\nDo you want to load it ?");
    EXPECT_EQ(question.yes, "Load it !");
    EXPECT_EQ(question.no, "Don't Load");
    question.answer(load);
    EXPECT_EQ(target.getSpeakersSet(1).count, load ? 5 : 2);
    EXPECT_EQ(target.getSpeakersSetName(1), load ? "5 Channels" : "Front Stereo");
  }

  PromptRecorder late;
  // Held by pointer so that the manager can be destroyed while its question is still open. The
  // stored callback must then notice that its manager no longer exists.
  auto gone = std::make_unique<SpeakersManager>();
  gone->setPrompts(late.prompts());
  ASSERT_TRUE(gone->loadAllSpeakersSet(bank, 1));
  gone.reset();
  ASSERT_EQ(late.questions.size(), 1u);
  late.questions[0].answer(true);  // the manager is gone: nothing happens
}

TEST_F(SpeakerLayoutXmlTest, AWriteThatFailsIsReported) {
  // A plain file stands where a folder is needed, so nothing can be created below it and both
  // saves must fail.
  const juce::File blocker = folder.getRoot().getChildFile("blocker");
  ASSERT_TRUE(blocker.replaceWithText("a file, not a folder"));
  EXPECT_FALSE(manager.saveXMLSpeakersSet(blocker.getChildFile("one.lay"), 0));
  EXPECT_FALSE(manager.saveAllSpeakersSet(blocker.getChildFile("all.ala")));

  ASSERT_TRUE(DataFolders::layoutFolder().getParentDirectory().createDirectory());
  // The default bank goes into the layout folder, so putting a file in that folder's place blocks
  // it. Once the file is deleted, the save has to create the folder itself.
  ASSERT_TRUE(DataFolders::layoutFolder().replaceWithText("the layout folder is a file"));
  EXPECT_FALSE(manager.SaveDefaultSpeakersSet());
  ASSERT_TRUE(DataFolders::layoutFolder().deleteFile());
  EXPECT_TRUE(manager.SaveDefaultSpeakersSet());
  EXPECT_TRUE(DataFolders::layoutFolder().getChildFile("defaultUserLayout.ala").existsAsFile());
}

}  // namespace
