#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/rules/BoardRules.h"
#include "game/rules/StageSolver.h"

namespace {

using board::Cell;
using board::SolveResult;

// Targets drawn as rows of '#' placed with their last row on board row 11.
std::vector<Cell> figure(const std::vector<std::string>& art) {
    std::vector<Cell> cells;
    const int top = board::kRows - static_cast<int>(art.size());
    for (std::size_t r = 0; r < art.size(); ++r) {
        for (std::size_t c = 0; c < art[r].size(); ++c) {
            if (art[r][c] == '#')
                cells.push_back({top + static_cast<int>(r), static_cast<int>(c)});
        }
    }
    return cells;
}

// Checks a solution with the game's own win check.
bool coversWithWinCheck(const std::vector<Cell>& targets, const std::vector<int>& pieces,
                        const SolveResult& result) {
    board::TextGrid grid;
    for (auto& row : grid)
        row.fill("0");
    for (const Cell cell : targets)
        grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)] = "100";
    std::vector<board::PieceState> states;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!result.placements[i])
            continue;
        const auto& p = *result.placements[i];
        EXPECT_TRUE(board::pieceFitsOnBoard(pieces[i], p.rotation, p.ref));
        // The answer number unturned covers the same cells as the piece turned.
        EXPECT_EQ(board::pieceCells(p.answerNo, 0, p.ref),
                  board::pieceCells(pieces[i], p.rotation, p.ref));
        states.push_back({pieces[i], static_cast<float>(board::cellX(p.ref.col)),
                          static_cast<float>(board::cellY(p.ref.row)),
                          90.0F * static_cast<float>(p.rotation)});
    }
    return board::isWinCheck(grid, states);
}

struct SolveCase {
    const char* name;
    std::vector<std::string> art;
    std::vector<int> pieces;
    SolveResult::Status expected;
};

TEST(StageSolver, FindsCoversOrProvesThereAreNone) {
    using S = SolveResult::Status;
    const SolveCase cases[] = {
        {"single cell", {"#"}, {1}, S::Solved},
        {"bar needs a turn", {"#####"}, {30}, S::Solved},
        {"square from two bars", {"##", "##"}, {2, 2}, S::Solved},
        {"L needs the right turn", {"#.", "##"}, {9}, S::Solved},
        {"overlap allowed", {"###"}, {3, 3}, S::Solved},
        {"spare cells may lie off the figure", {".#"}, {43}, S::Solved},
        {"a plus cannot reach the corner", {"#"}, {43}, S::Unsolvable},
        {"plus tiled by plus and bars", {".#.", "###", ".#.", ".#."}, {43, 1}, S::Solved},
        {"too few cells", {"###"}, {3}, S::Unsolvable},
        {"no pieces", {"#"}, {}, S::Unsolvable},
        {"wrong shape", {"#.#"}, {3}, S::Unsolvable},
        {"square cannot be a bar", {"####"}, {28}, S::Unsolvable},
        {"checkerboard of singles", {"#.#.", ".#.#"}, {2, 2, 2, 2}, S::Solved},
        {"piece outside the table covers nothing", {"#"}, {88}, S::Unsolvable},
        {"no targets is won at once", {}, {5}, S::Solved},
        {"box of two like L pentominoes", {"#####", "#####"}, {32, 34}, S::Solved},
        {"mirrored L pentominoes make no box", {"#####", "#####"}, {32, 36}, S::Unsolvable},
        {"P and mirrored P", {"###", "###", ".##", ".##"}, {48, 52}, S::Solved},
    };
    for (const SolveCase& c : cases) {
        const auto targets = figure(c.art);
        const SolveResult result = board::solveStage(targets, c.pieces);
        EXPECT_EQ(result.status, c.expected) << c.name;
        EXPECT_GT(result.nodes, 0) << c.name;
        if (result.status == S::Solved) {
            EXPECT_TRUE(coversWithWinCheck(targets, c.pieces, result)) << c.name;
        }
    }
}

TEST(StageSolver, PiecesMustStayOnTheBoard) {
    // A 5-long bar in the top-right corner can only lie along row 0 or column 9.
    const std::vector<Cell> corner = {{0, 9}};
    const SolveResult result = board::solveStage(corner, std::vector<int>{30});
    ASSERT_EQ(result.status, SolveResult::Status::Solved);
    const auto& p = *result.placements[0];
    EXPECT_TRUE(board::pieceFitsOnBoard(30, p.rotation, p.ref));
    EXPECT_EQ(result.fits[0].boardPlacements, 12 * 6 + 8 * 10);
    EXPECT_EQ(result.fits[0].fittingPlacements, 0);
}

TEST(StageSolver, ReportsPlacementsThatFitTheFigure) {
    const auto targets = figure({"###", "###"});
    const SolveResult result = board::solveStage(targets, std::vector<int>{5, 5, 1});
    ASSERT_EQ(result.status, SolveResult::Status::Solved);
    EXPECT_EQ(result.fits[0].fittingPlacements, 2);  // two rows; a column of three does not fit
    EXPECT_EQ(result.fits[2].fittingPlacements, 6);
    EXPECT_EQ(result.fits[1].boardPlacements, result.fits[0].boardPlacements);
}

TEST(StageSolver, CountsSolutionsUpToALimit) {
    const auto targets = figure({"##", "##"});
    board::SolveLimits limits;
    limits.maxSolutions = 100;
    const SolveResult two = board::solveStage(targets, std::vector<int>{2, 3}, limits);
    EXPECT_EQ(two.solutions, 2);  // both upright or both lying
    limits.maxNodes = 1;
    const SolveResult cut = board::solveStage(figure({"####", "####"}),
                                              std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}, limits);
    EXPECT_EQ(cut.status, SolveResult::Status::GaveUp);
}

TEST(StageSolver, TurningFamilies) {
    EXPECT_EQ(board::turnedLook(6, 1), 7);
    EXPECT_EQ(board::turnedLook(6, 2), 9);
    EXPECT_EQ(board::turnedLook(6, 3), 8);
    EXPECT_EQ(board::turnedLook(28, 3), 28);
    EXPECT_EQ(board::turnedLook(70, 1), 70);
    EXPECT_EQ(board::turnedLook(99, 1), 99);
    EXPECT_EQ(board::turningFamily(9), 6);
    EXPECT_EQ(board::turningFamily(3), 2);
    EXPECT_EQ(board::turningFamily(87), 84);
    std::set<int> families;
    for (int n = 1; n <= 67; ++n)
        families.insert(board::turningFamily(n));
    // One-sided pieces of 1 to 5 cells in the catalogue: 1 + 1 + 2 + 7 + 12.
    EXPECT_EQ(families.size(), 23U);
}

}  // namespace
