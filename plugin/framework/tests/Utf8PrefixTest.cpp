/*
 * Checks that cutting a UTF-8 text to a byte limit backs up to a whole character, and that the
 * copy into a fixed field zero-fills the rest and works in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Utf8Prefix.h"

namespace {

TEST(Utf8Prefix, CutNeverSplitsACharacter) {
  struct Case {
    std::string text;
    size_t maxBytes;
    std::string expected;
  };
  const std::string e = "\xC3\xA9";             // two bytes
  const std::string euro = "\xE2\x82\xAC";      // three bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"a" + e, 2, "a"},
      {"a" + e, 3, "a" + e},
      {euro + euro, 4, euro},
      {euro + euro, 5, euro},
      {euro + euro, 6, euro + euro},
      {clef, 3, ""},
      {"x" + clef, 4, "x"},
      {"", 0, ""},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.maxBytes));
    EXPECT_EQ(utf8PrefixLength(c.text.c_str(), c.maxBytes), c.expected.size());
  }
}

TEST(Utf8Prefix, CopyZeroFillsTheFieldAndMayOverlapItsSource) {
  char field[8];
  std::memset(field, 'z', sizeof field);
  // The terminator takes one of the 8 bytes, so 2 + 3 bytes fit and the second three-byte
  // character is dropped whole.
  copyUtf8Prefix(field, sizeof field, "ab\xE2\x82\xAC\xE2\x82\xAC");  // 8 bytes
  EXPECT_STREQ(field, "ab\xE2\x82\xAC");
  for (size_t i = 5; i < sizeof field; ++i) EXPECT_EQ(field[i], '\0');

  // With no terminator to find, the copy must stop at the field size; five bytes are kept and the
  // terminator replaces 'd'.
  char inPlace[6] = {'a', 'b', 'c', '\xC3', '\xA9', 'd'};  // not terminated
  copyUtf8Prefix(inPlace, sizeof inPlace, inPlace);
  EXPECT_STREQ(inPlace, "abc\xC3\xA9");
}

}  // namespace
