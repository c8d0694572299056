/*
 * Pins down the arithmetic that turns pixels into board cells and decides when a stage is won.
 * Pixel y grows upwards while row numbers grow downwards, so row 11 lies at y 198 and row 0 at y
 * 968. The tests build up from fixed coordinates, through snapping and the cells a piece covers,
 * to the win check, which takes a text grid and a list of placed pieces. Two helpers supply those
 * inputs, and the last test feeds a snapped position straight into the win check. No state is
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/rules/BoardRules.h"

namespace {

using board::Cell;
using board::PieceState;
using board::Position;

TEST(BoardRules, Geometry) {
    for (int c = 0; c < board::kColumns; ++c)
        EXPECT_EQ(board::kColumnX[static_cast<std::size_t>(c)], 10 + 70 * c);
    // kRowY is indexed from the bottom, the reverse of a cell's row: index 0 is row 11 and index
    // 11 is row 0.
    for (int k = 0; k < board::kRows; ++k)
        EXPECT_EQ(board::kRowY[static_cast<std::size_t>(k)], 198 + 70 * k);
    EXPECT_EQ(board::cellY(11), 198);
    EXPECT_EQ(board::cellY(0), 968);
    EXPECT_EQ(board::cellAtPosition(10, 198), (Cell{11, 0}));
    EXPECT_EQ(board::cellAtPosition(640, 968), (Cell{0, 9}));
}

// Width and height are those of the unturned piece; rotation is in degrees, and an odd number of
// quarter turns swaps the two spans.
struct SnapCase {
    const char* name;
    float x, y, width, height, rotation;
    Position expected;
};

TEST(BoardRules, SnapsToTheNearestCellInsideTheBoard) {
    // Snapping rounds to the nearest cell, then clamps so the whole turned piece stays on the
    // board. x 44 is 34 past column 0 and stays, while 45 is 35 past, exactly half a cell, and
    // goes up. At x 600 the nearest column is 8, but a width of 210 needs three columns, so the
    // piece stops at column 7, x 500. A piece under one cell still takes one, and one larger than
    // the board goes to the bottom left corner.
    const SnapCase cases[] = {
        {"x 44 -> column 0", 44, 198, 70, 70, 0, {10, 198}},
        {"x 45 -> column 1", 45, 198, 70, 70, 0, {80, 198}},
        {"x 604 -> column 8", 604, 198, 70, 70, 0, {570, 198}},
        {"x 620 -> column 9", 620, 198, 70, 70, 0, {640, 198}},
        {"x 900 -> column 9", 900, 198, 70, 70, 0, {640, 198}},
        {"far left", -500, 198, 70, 70, 0, {10, 198}},
        {"three columns at 600", 600, 198, 210, 70, 0, {500, 198}},
        {"y 232 -> row index 0", 10, 232, 70, 70, 0, {10, 198}},
        {"y 233 -> row index 1", 10, 233, 70, 70, 0, {10, 268}},
        {"below the board", 10, 100, 70, 70, 0, {10, 198}},
        {"above the board", 10, 2000, 70, 70, 0, {10, 968}},
        {"tall piece above the board", 10, 2000, 70, 210, 0, {10, 828}},
        // Piece 4 (70 x 210) turned once spans 3 columns and 1 row.
        {"turned piece 4 at the right", 700, 2000, 70, 210, 90, {500, 968}},
        {"piece 4 turned twice", 700, 2000, 70, 210, 180, {640, 828}},
        {"piece 4 turned 450", 700, 2000, 70, 210, 450, {500, 968}},
        {"five-wide piece", 700, 500, 350, 70, 0, {360, 478}},
        {"narrower than a cell", 900, 2000, 10, 10, 0, {640, 968}},
        {"wider than the board", 900, 2000, 2000, 2000, 0, {10, 198}},
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(board::snapPosition(c.x, c.y, c.width, c.height, c.rotation), c.expected)
            << c.name;
    }
}

TEST(BoardRules, AnchorsAndTaps) {
    using Anchor = std::array<float, 2>;
    EXPECT_EQ(board::anchorForRotation(0), (Anchor{0, 0}));
    EXPECT_EQ(board::anchorForRotation(90), (Anchor{1, 0}));
    EXPECT_EQ(board::anchorForRotation(180), (Anchor{1, 1}));
    EXPECT_EQ(board::anchorForRotation(270), (Anchor{0, 1}));
    EXPECT_EQ(board::anchorForRotation(360), (Anchor{0, 0}));
    EXPECT_EQ(board::anchorForRotation(450), (Anchor{1, 0}));
    // The tap limit is 20 pixels, inclusive, on each axis separately: (120, 80) is about 28 pixels
    // away in a straight line and still counts.
    EXPECT_TRUE(board::isTap(100, 100, 115, 85));
    EXPECT_TRUE(board::isTap(100, 100, 120, 80));
    EXPECT_FALSE(board::isTap(100, 100, 121, 100));
    EXPECT_FALSE(board::isTap(100, 100, 100, 79));
    EXPECT_EQ(board::quarterTurns(450), 1);
    EXPECT_EQ(board::quarterTurns(360), 0);
}

TEST(BoardRules, PieceCellsLeaveOutCellsOffTheBoard) {
    EXPECT_EQ(board::pieceCells(30, 1, {11, 0}),
              (std::vector<Cell>{{11, 0}, {11, 1}, {11, 2}, {11, 3}, {11, 4}}));
    // Upright piece 30 is five cells tall, so from row 1 just rows 1 and 0 remain and the three
    // cells above the top are dropped.
    EXPECT_EQ(board::pieceCells(30, 0, {1, 9}), (std::vector<Cell>{{0, 9}, {1, 9}}));
    EXPECT_TRUE(board::pieceCells(0, 0, {5, 5}).empty());
    EXPECT_TRUE(board::pieceCells(88, 0, {5, 5}).empty());
    // Piece 70 has a table row of five zero codes, which must come out as one cell, not five
    // copies.
    EXPECT_EQ(board::pieceCells(70, 2, {5, 5}), (std::vector<Cell>{{5, 5}}));
    // From row 4 the five cells reach exactly row 0; from row 3 the top one would be row -1.
    // Turned once at column 6, the piece would need column 10, one past the last.
    EXPECT_TRUE(board::pieceFitsOnBoard(30, 0, {4, 9}));
    EXPECT_FALSE(board::pieceFitsOnBoard(30, 0, {3, 9}));
    EXPECT_FALSE(board::pieceFitsOnBoard(30, 1, {3, 6}));
    EXPECT_FALSE(board::pieceFitsOnBoard(99, 0, {11, 0}));
}

// The text parameter lets a test put near misses of "100" in the same cells.
board::TextGrid gridWithTargets(const std::vector<Cell>& targets, const char* text = "100") {
    board::TextGrid grid;
    for (auto& row : grid)
        row.fill("0");
    for (const Cell cell : targets)
        grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)] = text;
    return grid;
}

PieceState at(int pieceNo, Cell ref, float rotation = 0) {
    return {pieceNo, static_cast<float>(board::cellX(ref.col)),
            static_cast<float>(board::cellY(ref.row)), rotation};
}

TEST(BoardRules, WinCheck) {
    // Targets: an L of three cells at the bottom left.
    const auto grid = gridWithTargets({{11, 0}, {11, 1}, {10, 0}});
    struct WinCase {
        const char* name;
        std::vector<PieceState> pieces;
        bool won;
    };
    // Coverage is the union of all pieces, so extra cells and overlaps do no harm. Piece 3 covers
    // (11,0) and (11,1), piece 2 covers (11,0) and (10,0), and together they fill the L. Piece 3
    // alone leaves (10,0) open.
    const WinCase cases[] = {
        {"no pieces", {}, false},
        {"piece 6 exactly", {at(6, {11, 0})}, true},
        {"piece 7 turned three times", {at(7, {11, 0}, 270)}, true},
        {"piece 7 unturned misses one", {at(7, {11, 0})}, false},
        {"overlapping pieces", {at(3, {11, 0}), at(2, {11, 0})}, true},
        {"piece also on a non-target", {at(28, {11, 0})}, true},
        {"one cell short", {at(3, {11, 0})}, false},
        {"piece outside the table ignored", {at(88, {11, 0}), at(3, {11, 0})}, false},
        {"piece poking past the top is fine", {at(6, {11, 0}), at(30, {2, 9})}, true},
        {"rotation 720 counts as 0", {at(6, {11, 0}, 720)}, true},
    };
    for (const WinCase& c : cases)
        EXPECT_EQ(board::isWinCheck(grid, c.pieces), c.won) << c.name;
}

// A grid without targets is won even with no pieces, so true here means that the text was not
// taken as a target.
TEST(BoardRules, OnlyTheExactText100IsATarget) {
    const std::vector<PieceState> none;
    EXPECT_TRUE(board::isWinCheck(gridWithTargets({{5, 5}}, "0100"), none));
    EXPECT_TRUE(board::isWinCheck(gridWithTargets({{5, 5}}, " 100"), none));
    EXPECT_TRUE(board::isWinCheck(gridWithTargets({{5, 5}}, "100abc"), none));
    EXPECT_FALSE(board::isWinCheck(gridWithTargets({{5, 5}}, "100"), none));
    EXPECT_TRUE(board::isWinCheck(gridWithTargets({}), none));
}

TEST(BoardRules, WinCheckUsesTheSnappedPositionCells) {
    // A piece dropped anywhere and snapped covers the cell the snap names.
    const auto grid = gridWithTargets({{0, 9}});
    // The clamp gives (640, 968), which is row 0, column 9, the single target.
    const Position p = board::snapPosition(900, 2000, 70, 70, 0);
    EXPECT_TRUE(board::isWinCheck(
        grid, std::vector<PieceState>{{1, static_cast<float>(p.x), static_cast<float>(p.y), 0}}));
}

}  // namespace
