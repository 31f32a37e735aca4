/*
 * Checks the text form of a preset, which is a product word, a number and the bytes in hex, and
 * the number text shown for a position between presets. For PresetText, composing, validating and
 * decoding are tested apart, because decoding accepts texts that validation refuses. For
 * superSliderText, eight preset numbers and their positions go in and a five-character text comes
 * out in the caller's buffer.
 */
#include <gtest/gtest.h>

#include <array>

#include "PresetText.h"
#include "SuperSliderText.h"

namespace {

TEST(PresetText, SlotZeroOfThreeBytesReadsWithItsNumberFromOneInLowerCaseHex) {
  const std::uint8_t bytes[] = {1, 171, 255};
  const juce::String text = PresetText::compose(0, bytes, 3);
  EXPECT_EQ(text, "Vortane 1 01 ab ff");
  EXPECT_EQ(PresetText::title(text), "preset 1");
  EXPECT_EQ(PresetText::decodeBytes(text), juce::MemoryBlock(bytes, 3));
}

TEST(PresetText, NoBytesGiveTheEmptyText) {
  const std::uint8_t bytes[] = {1};
  EXPECT_TRUE(PresetText::compose(0, nullptr, 3).isEmpty());
  EXPECT_TRUE(PresetText::compose(0, bytes, 0).isEmpty());
}

TEST(PresetText, ValidityAsksTheProductWordBlanksAndLengthOfTheReference) {
  // Only the word, the blanks and the total length of 18 characters have to agree with the
  // reference; the number and the bytes may differ.
  const juce::String reference = "Vortane 2 00 11 22";
  struct Case {
    const char* text;
    bool blanksInPlace;
    bool valid;
  };
  // The two overlong cases do contain blanks, but only after a word of 22 characters or a number
  // of 23 digits, and such late blanks do not count as in place. An empty first word does count,
  // though the text is still invalid.
  const Case cases[] = {
      {"Vortane 7 aa bb cc", true, true},
      {"Vortan 7 aa bb cc", true, false},
      {"Vortane 7 aa bb", true, false},
      {"Vortane", false, false},
      {"Vortane 7", false, false},
      {"VortaneVortaneVortane1 1 aa bb cc", false, false},
      {"Vortane 12345678901234567890123 aa bb cc", false, false},
      {" 7 aa bb cc", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PresetText::blanksInPlace(c.text), c.blanksInPlace) << c.text;
    EXPECT_EQ(PresetText::isValid(c.text, reference), c.valid) << c.text;
  }
  EXPECT_FALSE(PresetText::isValid("Vortane 7 aa bb cc", ""));
}

TEST(PresetText, AWrongProductWordWithBlanksInPlaceStillDecodes) {
  // Decoding depends on the blanks and not on the word. In the second text the only blank stands
  // between the two bytes, so nothing is decoded.
  EXPECT_EQ(PresetText::decodeBytes("Vortan 3 0a 0b"), juce::MemoryBlock("\x0a\x0b", 2));
  EXPECT_EQ(PresetText::decodeBytes("Vortan3_0a 0b").getSize(), 0u);
}

struct SuperCase {
  float x;
  const char* text;
};

TEST(SuperSliderText, InterpolatesThePresetNumbersAroundThePosition) {
  const std::array<std::int64_t, 8> state{0, 1, 2, 3, 4, 5, 6, 7};
  std::array<float, 8> values{};
  for (int i = 0; i < 8; ++i) values[static_cast<size_t>(i)] = static_cast<float>(i) / 7.0f;
  char buffer[80];
  // Position i/7 holds preset i, shown counting from one. 1/14 lies halfway between positions 0
  // and 1/7, so the text is halfway between 1 and 2.
  for (const SuperCase c :
       {SuperCase{0.0f, " 1.00"}, SuperCase{1.0f / 14.0f, " 1.50"}, SuperCase{1.0f, " 8.00"}}) {
    const int written = superSliderText(c.x, state, values, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, c.text) << c.x;
    EXPECT_EQ(written, 5);
  }
}

TEST(SuperSliderText, SearchesStayWithinTheEightPositions) {
  std::array<std::int64_t, 8> state;
  // With -1 in every position there is nothing to interpolate, and the text shows -1 + 1 = 0.
  state.fill(-1);
  std::array<float, 8> values{};
  char buffer[80];
  EXPECT_EQ(superSliderText(0.5f, state, values, buffer, sizeof(buffer)), 5);
  EXPECT_STREQ(buffer, " 0.00");
  state[0] = 2;  // only the lowest position is used
  values[0] = 0.0f;
  superSliderText(1.0f, state, values, buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, " 3.00");
  // Every ordered comparison with NaN is false, so a search that relied on one to stop would run
  // past the eight entries.
  superSliderText(std::nanf(""), state, values, buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, " 3.00");
}

}  // namespace
