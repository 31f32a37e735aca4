/*
 * Checks the bounded copy and append, search, comparison and number parsing functions, then the
 * version text. Copies run as a table of cases over a buffer prefilled with a marker byte, so a
 * write past the limit shows up; the other tests call the functions directly on small literals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "hx_string.h"
#include "hx_version.h"

namespace {

struct BoundedCopyCase {
  const char* source;
  size_t size;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; failures then show the source and size.
void PrintTo(const BoundedCopyCase& c, std::ostream* os) {
  *os << "\"" << c.source << "\" into " << c.size;
}

class BoundedCopy : public ::testing::TestWithParam<BoundedCopyCase> {};

TEST_P(BoundedCopy, WritesAtMostSizeMinusOneCharactersAndATerminator) {
  const BoundedCopyCase& c = GetParam();
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  hx_strcpy(buffer, c.source, c.size);
  EXPECT_STREQ(buffer, c.expected);
  // Nothing past the bounded buffer is touched.
  for (size_t i = c.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
}

// Size 1 leaves room for the terminator only, 4 cuts "abcdef" to "abc", and 7 is the exact fit of
// six characters plus terminator.
INSTANTIATE_TEST_SUITE_P(Sizes, BoundedCopy,
                         ::testing::Values(BoundedCopyCase{"abcdef", 1, ""},
                                           BoundedCopyCase{"abcdef", 4, "abc"},
                                           BoundedCopyCase{"abcdef", 7, "abcdef"},
                                           BoundedCopyCase{"ab", 10, "ab"},
                                           BoundedCopyCase{"", 5, ""}));

TEST(BoundedCopyTest, SizeZeroLeavesTheDestinationUntouched) {
  char buffer[4] = {'x', 'y', 'z', '\0'};
  hx_strcpy(buffer, "abc", 0);
  EXPECT_STREQ(buffer, "xyz");
}

TEST(BoundedAppendTest, NOfZeroOrOneLeavesTheDestinationUnchanged) {
  char buffer[16] = "ab";
  hx_strcat(buffer, "cdef", 0);
  hx_strcat(buffer, "cdef", 1);
  EXPECT_STREQ(buffer, "ab");
}

TEST(BoundedAppendTest, AppendsAtMostNMinusOneCharacters) {
  char buffer[16] = "ab";
  // The limit counts the terminator and applies to the appended part, not to the whole buffer: 3
  // adds "cd" to "ab".
  hx_strcat(buffer, "cdef", 3);
  EXPECT_STREQ(buffer, "abcd");
  hx_strcat(buffer, "xy", 10);
  EXPECT_STREQ(buffer, "abcdxy");
}

TEST(StringSearchTest, FindsFirstAndLastOccurrencesAndTheTerminator) {
  char text[] = "a/b/c";
  EXPECT_EQ(hx_strchr(text, '/'), text + 1);
  EXPECT_EQ(hx_rstrchr(text, '/'), text + 3);
  EXPECT_EQ(hx_strchr_cst(text, '\0'), text + 5);
  EXPECT_EQ(hx_rstrchr_cst(text, 'x'), nullptr);
  EXPECT_EQ(hx_strstr(text, "b/"), text + 2);
  EXPECT_EQ(hx_strstr_cst(text, ""), text);
  EXPECT_EQ(hx_strstr_cst(text, "q"), nullptr);
}

TEST(StringSearchTest, ReverseTextSearchesNeverFindAnything) {
  char text[] = "abcabc";
  EXPECT_EQ(hx_rstrstr(text, "abc"), nullptr);
  EXPECT_EQ(hx_rstrstr_cst(text, "b"), nullptr);
}

TEST(StringCompareTest, OrdersAsUnsignedBytes) {
  EXPECT_EQ(hx_strcmp("abc", "abc"), 0);
  EXPECT_LT(hx_strcmp("abc", "abd"), 0);
  // As a signed char, 0xff would be -1 and sort before 'a' (97); as an unsigned byte it is 255.
  EXPECT_GT(hx_strcmp("\xff", "a"), 0);
  EXPECT_EQ(hx_strncmp("abcx", "abcy", 3), 0);
  EXPECT_EQ(hx_strlen(""), 0u);
  EXPECT_EQ(hx_strlen("tessaro"), 7u);
}

TEST(StringParseTest, ParsesWithTheCLibraryRules) {
  char* end = nullptr;
  const char text[] = "  0x1F rest";
  EXPECT_EQ(hx_strtoul(text, &end, 16), 31u);
  EXPECT_STREQ(end, " rest");
  EXPECT_EQ(hx_strtol("-42", nullptr, 10), -42);
  const char no_digits[] = "zz";
  // Without digits, end comes back as the start of the input, which tells a failed parse from a
  // parsed zero.
  hx_strtoul(no_digits, &end, 10);
  EXPECT_EQ(end, no_digits);
}

TEST(VersionTest, NamesTheKernelRelease) {
  EXPECT_EQ(std::string(hx_get_version()), "tessaro v0.5.0");
}

}  // namespace
