/*
 * Runs RemoteVersionTable::parse over a list of XML texts and compares three entries of the
 * resulting table with the expected numbers. A zero stands alike for a missing attribute, a
 * refused number and a text that cannot be parsed, so parse has no separate error result to check.
 * Each TableCase becomes a test of its own, named after its description.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "RemoteVersionTable.h"

namespace {

struct TableCase {
  const char* description;
  const char* text;
  int macPlexa;
  int macTarn;
  int pcPlexa;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.description; }

class RemoteVersionTableReads : public testing::TestWithParam<TableCase> {};

TEST_P(RemoteVersionTableReads, ItsCase) {
  const TableCase& c = GetParam();
  const RemoteVersionTable table = RemoteVersionTable::parse(c.text);
  EXPECT_EQ(table.mac[RemoteVersionTable::plexa], c.macPlexa) << c.description;
  // Entry 0 is the one that the Tarn attribute fills.
  EXPECT_EQ(table.mac[0], c.macTarn) << c.description;
  EXPECT_EQ(table.pc[RemoteVersionTable::plexa], c.pcPlexa) << c.description;
}

// The last child replaces the earlier one entirely: Tarn="5" is lost because the second Mac does
// not repeat it. Versions keep two decimal digits for each of the last two parts, so 31001 is
// 3.10.01 and 1000000 is one above the limit. The entity case must end with zeros even for its
// well-formed Plexa. Descriptions must stay distinct, since googletest refuses duplicate test
// names.
INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteVersionTableReads,
    testing::Values(
        TableCase{"both platforms",
                  R"(<V><Mac Tarn="10203" Plexa="31001"/><PC Plexa="31002"/></V>)", 31001, 10203,
                  31002},
        TableCase{"names without regard to case", R"(<V><mAC Plexa="31001"/><pc Plexa="7"/></V>)",
                  31001, 0, 7},
        TableCase{"the last child of a name wins",
                  R"(<V><Mac Plexa="31001" Tarn="5"/><Mac Plexa="31003"/></V>)", 31003, 0, 0},
        TableCase{"a PC child only", R"(<V><PC Plexa="31005"/></V>)", 0, 0, 31005},
        TableCase{"attribute names are exact", R"(<V><Mac plexa="31001"/></V>)", 0, 0, 0},
        TableCase{"root without children", "<V/>", 0, 0, 0},
        TableCase{"not XML", "\x01\x02<<< garbage >>>", 0, 0, 0},
        TableCase{"empty text", "", 0, 0, 0},
        TableCase{"numbers followed by letters", R"(<V><Mac Plexa="31001x"/></V>)", 0, 0, 0},
        TableCase{"negative numbers", R"(<V><Mac Plexa="-31001"/></V>)", 0, 0, 0},
        TableCase{"numbers beyond 99.99.99", R"(<V><Mac Plexa="1000000"/></V>)", 0, 0, 0},
        TableCase{"blanks around a number", R"(<V><Mac Plexa=" 31001 "/></V>)", 31001, 0, 0},
        TableCase{"an entity that refers to itself",
                  "<!DOCTYPE V [<!ENTITY a \"&a;\">]><V><Mac Plexa=\"31001\" Tarn=\"&a;\"/></V>", 0,
                  0, 0}),
    [](const testing::TestParamInfo<TableCase>& info) { return caseName(info.param.description); });

}  // namespace
