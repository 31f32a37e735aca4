/*
 * Writes a preset as one line of text and takes such a line apart again. The reading functions
 * first locate the first two blanks and go on only if these lie in the permitted places; the
 * number sits between them and the bytes after the second.
 */
#include "PresetText.h"

namespace PresetText {

namespace {

struct Blanks {
  int first = -1;
  int second = -1;
};

Blanks blanksOf(const juce::String& text) {
  Blanks blanks;
  blanks.first = text.indexOfChar(' ');
  if (blanks.first >= 0) blanks.second = text.indexOfChar(blanks.first + 1, ' ');
  return blanks;
}

// In "Vortane 1 01 ab ff" the blanks are at 7 and 9. A missing second blank stays -1 and so fails
// the comparison with the first.
bool inPlace(const Blanks& blanks) {
  return blanks.first >= 0 && blanks.first <= 20 && blanks.second > blanks.first &&
         blanks.second <= 30;
}

bool beginsWithProductWord(const juce::String& text, const Blanks& blanks) {
  return inPlace(blanks) && text.substring(0, blanks.first) == productWord;
}

}  // namespace

juce::String compose(int slot, const std::uint8_t* bytes, int size) {
  if (bytes == nullptr || size <= 0) return {};
  return juce::String(productWord) + " " + juce::String(slot + 1) + " " +
         juce::String::toHexString(bytes, size, 1);
}

bool blanksInPlace(const juce::String& text) { return inPlace(blanksOf(text)); }

bool isValid(const juce::String& text, const juce::String& reference) {
  const Blanks own = blanksOf(text);
  const Blanks theirs = blanksOf(reference);
  // Measured from the second blank, so slot numbers of different width still match: "Vortane 1 01
  // ab ff" gives 18 - 9 and "Vortane 10 01 ab ff" gives 19 - 10, both 9.
  return beginsWithProductWord(text, own) && beginsWithProductWord(reference, theirs) &&
         text.length() - own.second == reference.length() - theirs.second;
}

juce::String title(const juce::String& text) {
  const Blanks blanks = blanksOf(text);
  if (!inPlace(blanks)) return "preset ";
  return "preset " + text.substring(blanks.first + 1, blanks.second);
}

juce::MemoryBlock decodeBytes(const juce::String& text) {
  juce::MemoryBlock bytes;
  const Blanks blanks = blanksOf(text);
  // The hex reader skips the blanks between the pairs. The product word is not checked here;
  // isValid does that.
  if (inPlace(blanks)) bytes.loadFromHexString(text.substring(blanks.second + 1));
  return bytes;
}

}  // namespace PresetText
