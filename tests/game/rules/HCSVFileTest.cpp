/*
 * Checks how comma-separated text becomes rows of cells and how those cells are read back. Text
 * enters either directly through appendText or by name through openFile and a reader callback, and
 * both add to the rows already held. Most tests compare the whole table, copied out by readAll,
 * with the expected rows. The rest cover out-of-range reads, pointer lifetime, row filtering and
 * the low-level field helpers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/HCSVFile.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Asks for the column count row by row, because rows may differ in length and filtered ones have
// none.
Rows readAll(const HCSVFile& table) {
    Rows rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < table.columnCount(r); ++c)
            rows.back().emplace_back(table.getData(r, c));
    }
    return rows;
}

Rows parse(const std::string& text) {
    HCSVFile table(",");
    table.appendText(text);
    return readAll(table);
}

struct ParseCase {
    const char* name;
    std::string text;
    Rows expected;
};

TEST(HCSVFile, ParsesTextIntoRowsOfCells) {
    // An empty line ending in a bare line feed vanishes, while one ending in CR LF becomes a row
    // with one empty cell, which shifts later row numbers. One CR is removed before the line feed,
    // so "a\r\r\n" keeps the other. A quote has meaning just at the start of a cell; text after
    // the closing quote is appended to it.
    const ParseCase cases[] = {
        {"plain", "1,2,3\n4,5\n", {{"1", "2", "3"}, {"4", "5"}}},
        {"no final line feed", "1,2\n3", {{"1", "2"}, {"3"}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "1,2\n3\n",
         {{"1", "2"}, {"3"}}},
        {"mark only skipped at the start",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {{"a"},
          {"\xEF\xBB\xBF"
           "b"}}},
        {"blank LF lines dropped", "\n\na\n\n\nb\n\n", {{"a"}, {"b"}}},
        {"CR LF like LF", "1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"blank CR LF line is a row", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"trailing separator", "a,b,\n", {{"a", "b", ""}}},
        {"two commas", ",,\n", {{"", "", ""}}},
        {"quoted separator", "\"1,2\",3\n", {{"1,2", "3"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"text after closing quote", "\"ab\"cd,e\n", {{"abcd", "e"}}},
        {"unclosed quote runs to the end", "\"a,b\n", {{"a,b"}}},
        {"lone quote", "\"\n", {{""}}},
        {"quote at the end", "a,\"\n", {{"a", ""}}},
        {"quote inside a plain cell", "a\"b,c\n", {{"a\"b", "c"}}},
        {"CR only in the first place", "a\r\r\n", {{"a\r"}}},
        {"empty text", "", {}},
        {"mark only", "\xEF\xBB\xBF", {}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(parse(c.text), c.expected) << c.name;
}

TEST(HCSVFile, AnyCharacterOfTheSeparatorEndsAField) {
    HCSVFile table(",;");
    table.appendText("a;b,c\n");
    EXPECT_EQ(readAll(table), (Rows{{"a", "b", "c"}}));
}

TEST(HCSVFile, OutOfRangeReadsGiveEmptyText) {
    HCSVFile table(",");
    table.appendText("a,b\nc\n");
    // Row 1 holds a single cell, so {1, 1} is outside even though row 0 has a column 1.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1},  {1, 1},      {2, 0},
                                           {0, 2},  {-5, -5}, {1 << 30, 0}};
    for (const auto& [row, col] : outside) {
        ASSERT_NE(table.getData(row, col), nullptr);
        EXPECT_STREQ(table.getData(row, col), "") << row << "," << col;
    }
    EXPECT_STREQ(table.getData(1, 0), "c");
}

// Callers may keep a cell pointer while more text is appended. The text is short on purpose:
// common std::string implementations store such text inside the object, so moving the string would
// change the address.
TEST(HCSVFile, CellPointersSurviveASecondFile) {
    HCSVFile table(",");
    table.appendText("short,x\n");
    const char* first = table.getData(0, 0);
    for (int i = 0; i < 1000; ++i)
        table.appendText("more,rows\n");
    EXPECT_EQ(table.getData(0, 0), first);
    EXPECT_STREQ(first, "short");
    EXPECT_EQ(table.rowCount(), 1001);
}

TEST(HCSVFile, RowsLeftOutByTheFilterHaveNoCells) {
    HCSVFile table(",");
    // The filter sees row numbers after blank lines are dropped: a,b is 0, c,d is 1 and e is 2.
    // The second text continues with f,g as 3 and h as 4. Rejected rows keep their number but hold
    // no cells, so later rows do not move up.
    table.appendText("a,b\n\nc,d\ne\n", [](int row) { return row == 1; });
    // Numbered as in the whole table, across a second text too.
    table.appendText("f,g\nh\n", [](int row) { return row == 4; });
    EXPECT_EQ(readAll(table), (Rows{{}, {"c", "d"}, {}, {}, {"h"}}));
}

TEST(HCSVFile, StringSplitSkipsRunsOfDelimiters) {
    std::vector<std::string> pieces;
    HCSVFile::StringSplit("__12__35_", pieces, '_');
    EXPECT_EQ(pieces, (std::vector<std::string>{"12", "35"}));
    // Clearing makes sure that the second result cannot be left over from the first call.
    pieces.clear();
    HCSVFile::StringSplit("___", pieces, '_');
    EXPECT_TRUE(pieces.empty());
}

TEST(HCSVFile, FieldReadersStopAtTheLineEnd) {
    const HCSVFile table(",");
    // The old content shows that a reader starting past the end, here at 7 in a text of 2, empties
    // the field and returns the text's length.
    std::string field = "junk";
    EXPECT_EQ(table.advplain("ab", field, 7), 2U);
    EXPECT_EQ(field, "");
    EXPECT_EQ(table.advquoted("ab", field, 7), 2U);
    EXPECT_EQ(field, "");
    EXPECT_EQ(table.advplain("ab,cd", field, 3), 5U);
    EXPECT_EQ(field, "cd");
}

// The table reads whatever its reader hands over, by name, appending file after file.
TEST(HCSVFileOpen, ReadsThroughItsReaderAndAppends) {
    // The callback holds this list by reference, so it is declared before the table and outlives
    // it.
    std::vector<std::string> asked;
    HCSVFile table(",", [&asked](std::string_view name) -> std::optional<std::string> {
        asked.emplace_back(name);
        if (name == "missing.csv")
            return std::nullopt;
        return std::string(name == "a.csv" ? "\xEF\xBB\xBF"
                                             "1,2\r\n"
                                           : "3\n");
    });
    EXPECT_TRUE(table.openFile("a.csv"));
    // A missing file also returns true and adds no rows, so the result does not tell a caller
    // whether anything was read.
    EXPECT_TRUE(table.openFile("missing.csv"));
    EXPECT_TRUE(table.openFile("b.csv"));
    EXPECT_EQ(asked, (std::vector<std::string>{"a.csv", "missing.csv", "b.csv"}));
    EXPECT_EQ(readAll(table), (Rows{{"1", "2"}, {"3"}}));
}

// With no callback, openFile behaves as for a missing file: it returns true and the table stays
// empty.
TEST(HCSVFileOpen, WithoutAReaderEveryFileIsUnreadable) {
    HCSVFile table(",");
    EXPECT_TRUE(table.openFile("StageDataEasy.csv"));
    EXPECT_EQ(table.rowCount(), 0);
}

}  // namespace
