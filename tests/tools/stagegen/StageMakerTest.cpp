/*
 * Tests the making of stages from the inside out: tileRegion cuts a region into pieces, findCover
 * looks for a cover with few ways to win, and makeStage turns a figure into a whole stage. Covers
 * are checked cell by cell against the grid they came from, and a made stage is written out, read
 * back with the game's reader and measured again. Random generators get fixed seeds, and a call
 * advances the one it is given, so comparing two runs takes two generators with the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CoverSearch.h"
#include "Figures.h"
#include "StageMaker.h"
#include "StageMetrics.h"
#include "Tiler.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"

namespace {

using board::Cell;
using stagegen::Grid;
using stagegen::Random;

// The rows' '#' cells marked at the foot of the board.
Grid gridOf(const std::vector<std::string>& rows) {
    // The last row given lands on the bottom row of the board: with 12 board rows, two rows start
    // at row 10. Marks are exactly 1, because coversExactly compares them with counts.
    Grid grid{};
    const int top = board::kRows - static_cast<int>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == '#')
                stagegen::at(grid, {top + static_cast<int>(r), static_cast<int>(c)}) = 1;
        }
    }
    return grid;
}

std::vector<Cell> marked(const Grid& grid) {
    std::vector<Cell> cells;
    for (int r = 0; r < board::kRows; ++r) {
        for (int c = 0; c < board::kColumns; ++c) {
            if (stagegen::get(grid, {r, c}) != 0)
                cells.push_back({r, c});
        }
    }
    return cells;
}

// True when the pieces lie on the marked cells, each cell under exactly one piece.
bool coversExactly(const Grid& grid, const std::vector<stagegen::Placed>& pieces) {
    // Counts the pieces over each cell. An overlap leaves 2, a gap 0 and a piece outside the
    // region 1 where the grid has 0, so one comparison catches all three.
    Grid under{};
    for (const stagegen::Placed& piece : pieces) {
        for (const Cell cell : stagegen::cellsOf(piece))
            ++stagegen::at(under, cell);
    }
    return under == grid;
}

stagegen::TileRules onlySize(int cells, int minPieces, int maxPieces) {
    // cells is an index into sizeWeight. The other sizes get weight 0, which makes them unwanted
    // but not forbidden.
    stagegen::TileRules rules;
    std::fill(std::begin(rules.sizeWeight), std::end(rules.sizeWeight), 0.0);
    rules.sizeWeight[cells] = 1;
    rules.minPieces = minPieces;
    rules.maxPieces = maxPieces;
    return rules;
}

TEST(Tiler, CoversTheRegionExactlyWithinItsPieceCounts) {
    // Four cells cannot be cut into threes alone, yet that case must be covered with some other
    // size. The last case fails on the count: ten cells do not fit under one piece.
    const struct {
        std::vector<std::string> rows;
        stagegen::TileRules rules;
        bool covered;
    } cases[] = {
        {{"#####", "#####"}, onlySize(5, 2, 2), true},
        {{"##", "#."}, onlySize(1, 3, 3), true},
        {{"######", "######"}, {{0, 1, 1, 1, 1, 1}, 3, 4}, true},
        // Sizes are a preference; the piece counts are a bound.
        {{"##", "##"}, onlySize(3, 1, 4), true},
        {{"###", "###"}, onlySize(1, 1, 1), false},  // no piece has six cells
        {{"#"}, onlySize(1, 2, 4), false},           // one cell is one piece
        {{"#####", "#####"}, onlySize(1, 1, 1), false},
    };
    for (const auto& c : cases) {
        const Grid grid = gridOf(c.rows);
        Random random(7);
        const auto pieces = stagegen::tileRegion(grid, c.rules, {}, random);
        ASSERT_EQ(pieces.has_value(), c.covered) << c.rows[0];
        if (!pieces)
            continue;
        EXPECT_TRUE(coversExactly(grid, *pieces)) << c.rows[0];
        EXPECT_GE(static_cast<int>(pieces->size()), c.rules.minPieces);
        EXPECT_LE(static_cast<int>(pieces->size()), c.rules.maxPieces);
    }
}

stagegen::CoverRules hardRules(int randomCovers, int reshapes) {
    // Pieces of four and five cells carry most of the weight, and a cover must have 6 to 10
    // pieces.
    return {{{0, 0.01, 0.1, 0.5, 1.5, 3.0}, 6, 10}, randomCovers, reshapes, 1};
}

// Reshaping a few pieces at a time keeps a cover exact and leaves fewer ways to win than
// the cover it started from; the ways it reports are the true count.
TEST(CoverSearch, ReshapesTowardsFewerWaysToWin) {
    const Grid blob = gridOf({"..######..", ".########.", "##########", ".########."});
    for (const std::uint64_t seed : {1U, 2U, 3U}) {
        Random first(seed);
        const auto start = stagegen::findCover(blob, hardRules(1, 0), first);
        // Starting again from the same seed makes the reshaping begin with the very cover found
        // above with no reshapes, so the two counts of ways can be compared.
        Random again(seed);
        const auto reshaped = stagegen::findCover(blob, hardRules(1, 300), again);
        ASSERT_TRUE(start && reshaped) << seed;
        EXPECT_TRUE(coversExactly(blob, reshaped->pieces)) << seed;
        // A random cover of a blob leaves many ways; a few hundred steps cut them down.
        ASSERT_GT(start->ways, 10) << seed;
        EXPECT_LT(reshaped->ways, start->ways) << seed;
        EXPECT_LE(reshaped->ways, 10) << seed;
        EXPECT_GE(reshaped->ways, 1) << seed;
        // Counts the ways afresh from the marked cells, so a count that went stale during
        // reshaping would show.
        EXPECT_EQ(stagegen::countWays(marked(blob), reshaped->pieces, stagecheck::kSolutionCap),
                  reshaped->ways)
            << seed;
        const int pieces = static_cast<int>(reshaped->pieces.size());
        EXPECT_GE(pieces, 6);
        EXPECT_LE(pieces, 10);
    }
    // The same seed finds the same cover.
    Random a(5);
    Random b(5);
    EXPECT_EQ(stagegen::findCover(blob, hardRules(4, 100), a)->pieces,
              stagegen::findCover(blob, hardRules(4, 100), b)->pieces);
}

stagegen::ZoneStyle easyStyle(int mostWays) {
    stagegen::ZoneStyle style;
    style.cover = {{{0, 0.3, 1.2, 2.0, 1.2, 0.2}, 2, 4}, 1, 0, 20};
    style.turnWeight[1] = 1;
    style.mostWays = mostWays;
    return style;
}

board::Stage readBack(const stagegen::MadeStage& stage) {
    // The header 1 has to come first, because the rows are read back as stage 1.
    std::string block = "1\n";
    for (const std::string& row : stage.boardRows())
        block += row + "\n";
    HCSVFile table(",");
    table.appendText(block);
    return board::readStage(table, 1);
}

TEST(StageMaker, WritesAStageThatReadsBackAsMade) {
    // The heart has 16 cells and no piece has more than five, so at least four pieces are needed,
    // which is also the most that easyStyle allows.
    const figures::Figure heart{"heart", {".#.#.", "#####", "#####", ".###.", "..#.."}};
    Random random(11);
    const auto made = stagegen::makeStage(heart, easyStyle(20), random);
    ASSERT_TRUE(made);
    const board::Stage stage = readBack(*made);
    ASSERT_EQ(stage.pieces.size(), made->pieces.size());
    ASSERT_EQ(stage.answers.size(), made->pieces.size());
    // A set of cell indexes drops repeats, so the size matches the figure only if each cell is a
    // target.
    std::set<int> targets;
    for (const auto& target : stage.targets)
        targets.insert(board::cellIndex(target.cell));
    EXPECT_EQ(static_cast<int>(targets.size()), heart.cells());
    for (const auto& piece : stage.pieces) {
        EXPECT_TRUE(board::pieceFitsOnBoard(piece.pieceNo, 0, piece.start));
        for (const Cell cell : board::pieceCells(piece.pieceNo, 0, piece.start))
            EXPECT_FALSE(targets.contains(board::cellIndex(cell))) << "starts on the figure";
    }
    EXPECT_FALSE(board::isWonAtStart(stage));
    // The stored metrics must equal those of the stage read back, or the maker would have judged a
    // different stage from the one it writes.
    const stagecheck::StageMetrics measured = stagecheck::measureStage(stage);
    EXPECT_EQ(made->metrics.figure, "heart");
    EXPECT_EQ(made->metrics.nodes, measured.nodes);
    EXPECT_EQ(made->metrics.solutions, measured.solutions);
    EXPECT_DOUBLE_EQ(made->metrics.difficulty, measured.difficulty);
    EXPECT_LE(measured.solutions, 20);
}

TEST(StageMaker, RefusesAFigureLeftWithMoreWaysThanTheZoneAllows) {
    // Two dominoes cover a square upright or lying: always two ways.
    const figures::Figure square{"square", {"##", "##"}};
    // mostWays is an inclusive limit: the square's two ways are refused at 1 and accepted at 2.
    stagegen::ZoneStyle style = easyStyle(1);
    style.cover.tiles = onlySize(2, 2, 2);
    Random random(3);
    EXPECT_FALSE(stagegen::makeStage(square, style, random));
    style.mostWays = 2;
    EXPECT_TRUE(stagegen::makeStage(square, style, random));
}

}  // namespace
