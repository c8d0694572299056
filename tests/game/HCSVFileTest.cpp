/*
 * Checks the CSV reader on text in memory, on its single-field readers, and on files opened
 * through the engine's file access. Most checks flatten a table into nested vectors, so that one
 * comparison covers the row count, the length of each row and the cells. The file tests swap the
 * asset root shared by the whole process and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "game/HCSVFile.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Rows may differ in length, so the column count is asked for each row anew.
Rows readAll(const HCSVFile& table) {
    Rows rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < table.columnCount(r); ++c)
            rows.back().emplace_back(table.getData(r, c));
    }
    return rows;
}

// A new table for each text, because appendText adds to the rows already there.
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

// A line feed alone on a line gives no row, but a blank CR LF line gives a row with one empty
// cell. One CR before the line feed is dropped and an earlier one stays in the cell. A quote has
// its meaning only as the first character of a cell; text after the closing quote is joined on, so
// "ab"cd reads as abcd.
TEST(HCSVFile, ParsesTextIntoRowsOfCells) {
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
    // Row 1 holds only "c", so {1, 1} is past its end although row 0 has a column 1; {2, 0} is the
    // first row past the table.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1},  {1, 1},      {2, 0},
                                           {0, 2},  {-5, -5}, {1 << 30, 0}};
    for (const auto& [row, col] : outside) {
        ASSERT_NE(table.getData(row, col), nullptr);
        EXPECT_STREQ(table.getData(row, col), "") << row << "," << col;
    }
    EXPECT_STREQ(table.getData(1, 0), "c");
}

// Callers may keep a cell's pointer while the table grows. A text as short as this one often lives
// inside its string object, so moving the cells would change its address; the first check compares
// addresses, the second the text.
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

// Runs of delimiters, also at either end, give no empty pieces, unlike the cell parser, which
// reads two commas as three empty cells.
TEST(HCSVFile, StringSplitSkipsRunsOfDelimiters) {
    std::vector<std::string> pieces;
    HCSVFile::StringSplit("__12__35_", pieces, '_');
    EXPECT_EQ(pieces, (std::vector<std::string>{"12", "35"}));
    pieces.clear();
    HCSVFile::StringSplit("___", pieces, '_');
    EXPECT_TRUE(pieces.empty());
}

// The result is the position where reading stopped. A start past the end, 7 in a text of 2, gives
// the length 2 and clears the old "junk" from the field; from 3 in "ab,cd" the field runs to the
// end, at 5.
TEST(HCSVFile, FieldReadersStopAtTheLineEnd) {
    const HCSVFile table(",");
    std::string field = "junk";
    EXPECT_EQ(table.advplain("ab", field, 7), 2U);
    EXPECT_EQ(field, "");
    EXPECT_EQ(table.advquoted("ab", field, 7), 2U);
    EXPECT_EQ(field, "");
    EXPECT_EQ(table.advplain("ab,cd", field, 3), 5U);
    EXPECT_EQ(field, "cd");
}

class HCSVFileOpen : public testing::Test {
  protected:
    void SetUp() override {
        // The root is saved before it is changed, since TearDown has to restore it for the tests
        // that follow.
        savedRoot_ = lark::FileUtils::getInstance().assetRoot();
        lark::FileUtils::getInstance().setAssetRoot(LARKSPAN_SOURCE_DIR "/tests/game/fixtures");
        // Messages of earlier tests would upset the counts of log events below.
        lark::EventLog::getInstance().clear();
    }
    void TearDown() override { lark::FileUtils::getInstance().setAssetRoot(savedRoot_); }

  private:
    std::string savedRoot_;
};

TEST_F(HCSVFileOpen, ReadsAnAssetThroughTheFileAccess) {
    HCSVFile table(",");
    EXPECT_TRUE(table.openFile("crlf-bom.csv"));
    EXPECT_EQ(readAll(table), (Rows{{"1", "", ""}, {"100", "12_35", "0"}, {"a,b", "x"}}));
    EXPECT_TRUE(lark::EventLog::getInstance().eventsOfType("log").empty());
}

TEST_F(HCSVFileOpen, MissingFileLeavesTheTableEmptyAndLogsOnce) {
    HCSVFile table(",");
    // The result is true for a missing file too, so a caller learns of it from the empty table or
    // the log.
    EXPECT_TRUE(table.openFile("no-such-file.csv"));
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_STREQ(table.getData(0, 0), "");
    EXPECT_EQ(lark::EventLog::getInstance().eventsOfType("log").size(), 1U);
    EXPECT_TRUE(table.openFile("../game/fixtures/crlf-bom.csv"));  // leaves the asset root
    EXPECT_EQ(table.rowCount(), 0);
}

}  // namespace
