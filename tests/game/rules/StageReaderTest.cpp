/*
 * Checks how the text of a zone file becomes a board::Stage and a page count. StageText lays out
 * blocks of one header row and twelve board rows, an HCSVFile splits them into cells, and the
 * expectations look at what board::readStage(), board::countPages() and their helpers return. In
 * each 30-cell row, columns 0 to 9 are the logic grid, 10 to 19 the answers and 20 to 29 the
 * backdrops, so one cell of the board has three separate texts. The tests build their own tables
 * and share no state.
 */
#include <gtest/gtest.h>

#include "StageText.h"
#include "game/rules/StageReader.h"

namespace {

using board::Cell;
using testing_stage::StageText;

// Uses a fresh table per call, so no rows are left from an earlier text. The stage argument counts
// from 1 and picks the header to read; the number in that header then picks the block that fills
// the stage.
board::Stage read(const std::string& text, int stage) {
    HCSVFile table(",");
    table.appendText(text);
    return board::readStage(table, stage);
}

// The scan starts at row 11 and goes up, so the piece at (11, 0) gets tag 101 before the one at
// (0, 9) gets 102, although the latter comes first in the file. Targets count separately from 201,
// and the text "100" marks one.
TEST(StageReader, TagsFollowTheScanOrderFromTheBottomRow) {
    const auto stage =
        read(StageText("1").logic(11, 0, "3").logic(0, 9, "7").logic(11, 5, "100").text(), 1);
    ASSERT_EQ(stage.pieces.size(), 2U);
    EXPECT_EQ(stage.pieces[0].tag, 101);
    EXPECT_EQ(stage.pieces[0].pieceNo, 3);
    EXPECT_EQ(stage.pieces[0].start, (Cell{11, 0}));
    EXPECT_EQ(stage.pieces[1].tag, 102);
    EXPECT_EQ(stage.pieces[1].pieceNo, 7);
    ASSERT_EQ(stage.targets.size(), 1U);
    EXPECT_EQ(stage.targets[0].tag, 201);
    EXPECT_TRUE(stage.targets[0].exact);
    EXPECT_TRUE(stage.headerMatches());
}

// Both parts take their own tag, 101 and 102, with the same start cell, so the next piece along
// the row gets 103.
TEST(StageReader, UnderscoreCellsMakeTwoPiecesOnOneCell) {
    const auto stage = read(StageText("1").logic(5, 2, "12_35").logic(5, 3, "4").text(), 1);
    ASSERT_EQ(stage.pieces.size(), 3U);
    EXPECT_EQ(stage.pieces[0].pieceNo, 12);
    EXPECT_EQ(stage.pieces[1].pieceNo, 35);
    EXPECT_EQ(stage.pieces[1].start, stage.pieces[0].start);
    EXPECT_EQ(stage.pieces[2].tag, 103);
}

TEST(StageReader, UnderscorePartsAsTheGameTakesThem) {
    // Runs of underscores count as one separator, blank parts vanish, and parts after the second
    // are dropped. A part without a leading number still counts as 0, so "abc_5" gives two entries
    // while "12_ " gives one. No range is applied at this step: 120 comes through unchanged.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"12_35", {12, 35}},
        {"__12___35__", {12, 35}},
        {"12_35_40", {12, 35}},
        {"12_", {12}},
        {"_", {}},
        {"_ 7 x_9", {7, 9}},
        {"12_ ", {12}},
        {"abc_5", {0, 5}},
        {"99_120", {99, 120}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(board::underscorePieces(text), pieces) << text;
}

TEST(StageReader, LogicValuesOutsideThePieceRange) {
    // Just 101 lands in rejectedCells; -3, the empty text and "abc" leave neither a piece nor a
    // rejected cell. "0100" has the value 100 and so makes a target, but its text is not "100",
    // hence exact is false. "07" reads as piece 7.
    const auto stage = read(StageText("1")
                                .logic(0, 0, "101")
                                .logic(0, 1, "-3")
                                .logic(0, 2, "0100")
                                .logic(0, 3, "")
                                .logic(0, 4, "abc")
                                .logic(0, 5, "07")
                                .text(),
                            1);
    EXPECT_EQ(stage.rejectedCells, (std::vector<Cell>{{0, 0}}));
    ASSERT_EQ(stage.targets.size(), 1U);
    EXPECT_FALSE(stage.targets[0].exact);
    ASSERT_EQ(stage.pieces.size(), 1U);
    EXPECT_EQ(stage.pieces[0].pieceNo, 7);
}

TEST(StageReader, BackdropsAndTheHintList) {
    // Backdrops may exceed 100, while an answer of 150 is rejected with its cell. Answers follow
    // the same bottom-up scan: 7 from row 11 comes before 12 and 35 from row 5.
    const auto stage = read(StageText("1")
                                .backdrop(11, 1, "5")
                                .backdrop(0, 0, "120")
                                .answer(5, 2, "12_35")
                                .answer(11, 0, "7")
                                .answer(3, 3, "150")
                                .text(),
                            1);
    ASSERT_EQ(stage.backdrops.size(), 2U);
    EXPECT_EQ(stage.backdrops[0].tag, 401);
    EXPECT_EQ(stage.backdrops[0].value, 5);
    EXPECT_EQ(stage.backdrops[1].value, 120);
    ASSERT_EQ(stage.answers.size(), 3U);
    EXPECT_EQ(stage.answers[0].pieceNo, 7);
    EXPECT_EQ(stage.answers[1].pieceNo, 12);
    EXPECT_EQ(stage.answers[2].pieceNo, 35);
    EXPECT_EQ(stage.answers[2].cell, (Cell{5, 2}));
    EXPECT_EQ(stage.rejectedAnswers, (std::vector<Cell>{{3, 3}}));
}

TEST(StageReader, ShortRowsNeverKeepEarlierBackdrops) {
    // Stage 2 has one board row of two cells, so its backdrop columns are absent. Reading stage 1
    // first from the same table shows that its 9 at column 20 does not carry over.
    std::string text = StageText("1").backdrop(0, 0, "9").text() + "2\n0,0\n";
    HCSVFile table(",");
    table.appendText(text);
    EXPECT_EQ(board::readStage(table, 1).backdrops.size(), 1U);
    EXPECT_TRUE(board::readStage(table, 2).backdrops.empty());
}

TEST(StageReader, HeaderDecidesTheBlock) {
    // The second header reads as 12, but the text holds two blocks, so there is nothing to build
    // from and the pieces stay empty instead of coming from block 2.
    const std::string zone =
        StageText("1").logic(11, 0, "1").text() + StageText("12abc").logic(11, 0, "2").text();
    const auto second = read(zone, 2);
    EXPECT_EQ(second.stageNo, 12);
    EXPECT_FALSE(second.headerMatches());
    EXPECT_TRUE(second.pieces.empty());  // block 12 is past the end

    const auto wrong = read(StageText("1").logic(11, 0, "1").text() + StageText("1").text(), 2);
    EXPECT_EQ(wrong.stageNo, 1);
    EXPECT_EQ(wrong.pieces.size(), 1U);  // built from block 1

    // The comma makes the first header field empty, which reads as stage 0, and no block has that
    // number.
    const auto missing = read(StageText(",x").logic(11, 0, "1").text(), 1);
    EXPECT_EQ(missing.stageNo, 0);
    EXPECT_TRUE(missing.pieces.empty());

    // The largest 32-bit int as a block number would overflow if multiplied by the rows of a
    // block, so this case must end without pieces.
    const auto huge = read(StageText("2147483647").text(), 1);
    EXPECT_TRUE(huge.pieces.empty());
}

TEST(StageReader, HeaderWithTrailingTextStillMatches) {
    const auto stage = read(StageText("1").text() + StageText("12abc").text(), 2);
    EXPECT_EQ(stage.stageNo, 12);
    std::string zone;
    // Twelve blocks put "12abc" in twelfth place, where its leading 12 agrees with the stage asked
    // for.
    for (int n = 1; n <= 12; ++n)
        zone += StageText(n == 12 ? "12abc" : std::to_string(n)).text();
    EXPECT_TRUE(read(zone, 12).headerMatches());
}

TEST(StageReader, CountsCompletePages) {
    // The stage selection holds 25 pages: a longer file offers its first 500 stages.
    const std::pair<int, int> cases[] = {{0, 0},    {19, 0},   {20, 1},   {39, 1},
                                         {59, 2},   {60, 3},   {100, 5},  {499, 24},
                                         {500, 25}, {520, 25}, {540, 25}, {620, 25}};
    // A page needs all of its 20 stages: 39 stages give one page and 59 give two. From 500 stages
    // on the result stays at 25.
    for (const auto& [stages, pages] : cases) {
        HCSVFile table(",");
        table.appendText(testing_stage::zoneOfEmptyStages(stages));
        EXPECT_EQ(board::countPages(table), pages) << stages << " stages";
    }
}

TEST(StageReader, PageCountReadsTheTwentiethHeaderAsText) {
    // Nineteen plain stages put the header under test in twentieth place, the one that decides
    // whether page 1 is complete.
    std::string zone = testing_stage::zoneOfEmptyStages(19) + StageText("junk").text();
    HCSVFile junk(",");
    junk.appendText(zone);
    EXPECT_EQ(board::countPages(junk), 1);  // not a number reads as 0 and counts

    HCSVFile sentinel(",");
    sentinel.appendText(testing_stage::zoneOfEmptyStages(19) + StageText("99999").text());
    EXPECT_EQ(board::countPages(sentinel), 0);

    HCSVFile empty(",");
    empty.appendText(testing_stage::zoneOfEmptyStages(19) + StageText(",x").text());
    EXPECT_EQ(board::countPages(empty), 0);
}

// A table read for its page count alone keeps only the rows the count reads.
TEST(StageReader, PageCountRowsAloneCountAsTheWholeTable) {
    using testing_stage::zoneOfEmptyStages;
    const std::pair<const char*, std::string> zones[] = {
        {"none", ""},
        {"one short", zoneOfEmptyStages(19)},
        {"one", zoneOfEmptyStages(20)},
        {"three and a bit", zoneOfEmptyStages(67)},
        {"all", zoneOfEmptyStages(500)},
        {"more than all", zoneOfEmptyStages(560)},
        {"junk header", zoneOfEmptyStages(39) + StageText("junk").text()},
        {"sentinel header", zoneOfEmptyStages(39) + StageText("99999").text()},
        {"empty header", zoneOfEmptyStages(19) + StageText(",x").text()},
        {"CR LF", zoneOfEmptyStages(40) + StageText("41").text("\r\n")},
        {"blank lines", "\n\n" + zoneOfEmptyStages(20) + "\n\n" + zoneOfEmptyStages(20)},
    };
    // The row filter may drop contents but not row numbers: rowCount() must agree with the full
    // table, or later page headers would be looked up in the wrong rows.
    for (const auto& [name, text] : zones) {
        HCSVFile whole(",");
        whole.appendText(text);
        HCSVFile counted(",");
        counted.appendText(text, board::isPageCountRow);
        EXPECT_EQ(counted.rowCount(), whole.rowCount()) << name;
        EXPECT_EQ(board::countPages(counted), board::countPages(whole)) << name;
    }
    // Walks the rows of 300 pages, far past the last page offered, so a filter that kept one row
    // per page without stopping would fail here.
    int kept = 0;
    for (int row = 0; row < 300 * board::kStageBlockRows * board::kStagesPerPage; ++row)
        kept += board::isPageCountRow(row) ? 1 : 0;
    EXPECT_EQ(kept, board::kMaxPages);
}

// With no targets there is nothing left to cover. In the last case piece 2 starts at (5, 5) and
// also covers the cell above, which is the target (4, 5).
TEST(StageReader, WonAtStartWhenNoTargets) {
    EXPECT_TRUE(board::isWonAtStart(read(StageText("1").logic(0, 0, "1").text(), 1)));
    EXPECT_FALSE(
        board::isWonAtStart(read(StageText("1").logic(0, 0, "1").logic(5, 5, "100").text(), 1)));
    // A piece starting on a target does cover it.
    EXPECT_TRUE(
        board::isWonAtStart(read(StageText("1").logic(5, 5, "2").logic(4, 5, "100").text(), 1)));
}

}  // namespace

namespace {

// A stage of `pieces` one-cell pieces (two to a cell), `targets` target cells and `hints`
// answer entries (two to a cell); at most 120 cells of each grid are used.
std::string crowdedStage(int pieces, int targets, int hints) {
    // The cell counter runs on from pieces to targets, as both live in the logic grid: 99 pieces
    // fill 50 cells (49 pairs and a single), and 20 targets take the next 20. Answers have their
    // own grid, so they start again at 0.
    StageText stage("1");
    int cell = 0;
    for (; pieces > 0; pieces -= 2, ++cell)
        stage.logic(cell / 10, cell % 10, pieces >= 2 ? "1_1" : "1");
    for (; targets > 0; --targets, ++cell)
        stage.logic(cell / 10, cell % 10, "100");
    for (int a = 0; hints > 0; hints -= 2, ++a)
        stage.answer(a / 10, a % 10, hints >= 2 ? "1_1" : "1");
    return stage.text();
}

TEST(StageReader, AStageWithMoreOfAFamilyThanItsTagsIsRefusedWhole) {
    struct Case {
        int pieces, targets, hints;
        const char* refusal;  // "" when accepted
    };
    // Each refused case puts one family at 100 and keeps the others well below the limit, so the
    // message can name just that family.
    const Case cases[] = {
        {99, 20, 99, ""},
        {20, 99, 20, ""},
        {100, 0, 10, "100 movable pieces, more than the 99 a stage's tags allow"},
        {10, 100, 10, "100 target cells, more than the 99 a stage's tags allow"},
        {10, 10, 100, "100 hints (answer entries), more than the 99 a stage's tags allow"},
    };
    for (const Case& c : cases) {
        const auto stage = read(crowdedStage(c.pieces, c.targets, c.hints), 1);
        EXPECT_EQ(stage.refusal, c.refusal) << c.pieces << " " << c.targets << " " << c.hints;
        if (*c.refusal != '\0') {
            EXPECT_TRUE(stage.pieces.empty());
            EXPECT_TRUE(stage.targets.empty());
            EXPECT_TRUE(stage.answers.empty());
        } else {
            EXPECT_EQ(stage.pieces.size(), static_cast<std::size_t>(c.pieces));
            // With 99 pieces the last tag is 199, the end of the range that starts at 101.
            EXPECT_EQ(stage.pieces.back().tag, 100 + c.pieces);
        }
    }
}

}  // namespace
