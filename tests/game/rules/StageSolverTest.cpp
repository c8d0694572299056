/*
 * Checks board::solveStage() on small drawn figures and on seven stages stored in a fixture.
 * figure() turns drawings into target cells, the solver returns a status, counts and one optional
 * placement per piece, and coversWithWinCheck() replays those placements through the rules the
 * game uses to decide a win. The pinned stages go further: pinnedPuzzle() reads them through the
 * stage reader, and placementsText() and fitsText() flatten the results so that a change in search
 * order or node count shows up as a plain text or number difference.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/BoardRules.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"
#include "game/rules/StageSolver.h"

namespace {

using board::Cell;
using board::SolveResult;

// Targets drawn as rows of '#' placed with their last row on board row 11.
std::vector<Cell> figure(const std::vector<std::string>& art) {
    std::vector<Cell> cells;
    // Two rows of art give top = 10, so {"#.", "##"} becomes (10, 0), (11, 0) and (11, 1). Columns
    // start at the left edge of the board, which matters for cases that depend on a border.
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
    // The win check reads cell texts, so the grid is filled with "0" and targets are written as
    // "100", just as in a stage file.
    board::TextGrid grid;
    for (auto& row : grid)
        row.fill("0");
    for (const Cell cell : targets)
        grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)] = "100";
    std::vector<board::PieceState> states;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A piece without a placement is left out of the states, so the check passes only if the
        // placed pieces cover the targets by themselves. placements has the same order as pieces,
        // which is why one index serves both.
        if (!result.placements[i])
            continue;
        const auto& p = *result.placements[i];
        EXPECT_TRUE(board::pieceFitsOnBoard(pieces[i], p.rotation, p.ref));
        // The answer number unturned covers the same cells as the piece turned.
        EXPECT_EQ(board::pieceCells(p.answerNo, 0, p.ref),
                  board::pieceCells(pieces[i], p.rotation, p.ref));
        // The win check works on positions and degrees, not cells and turns: the reference cell
        // goes through cellX() and cellY(), and rotation 3 becomes 270 degrees.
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
    // Pieces may overlap, stick out of the figure or stay unused, but may not leave the board. The
    // plus (43) shows the difference: for ".#" the target is (11, 1), reached by the lower arm of
    // a plus centred on (10, 1), while for "#" at (11, 0) any plus covering the corner would need
    // a cell outside. Unsolvable means the search ran to its end, unlike GaveUp.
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
        // Holds even with no targets or no pieces, so the start of the search itself counts as a
        // node.
        EXPECT_GT(result.nodes, 0) << c.name;
        if (result.status == S::Solved) {
            // The status alone could be wrong, so a claimed solution must also pass the game's
            // check.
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
    // Lying flat, the bar has 12 rows and 6 starting columns (72); upright, 8 starting rows and 10
    // columns (80), 152 in all. Half turns cover the same cells again and are not counted twice.
    EXPECT_EQ(result.fits[0].boardPlacements, 12 * 6 + 8 * 10);
    // One target cell cannot contain five cells, so no placement fits the figure, yet the stage is
    // solved: fitting is a report and not a condition.
    EXPECT_EQ(result.fits[0].fittingPlacements, 0);
}

TEST(StageSolver, ReportsPlacementsThatFitTheFigure) {
    const auto targets = figure({"###", "###"});
    // The figure has two rows of three cells, so the two 3-cell bars already cover it and the
    // single cell is to spare. A placement fits when all its cells are targets, hence 2 for a bar
    // and 6 for the single.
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
    // Pieces 2 and 3 are the same two-cell bar at different turns. Swapping them within one layout
    // would make four arrangements, but the count is 2, so like pieces are not told apart.
    const SolveResult two = board::solveStage(targets, std::vector<int>{2, 3}, limits);
    EXPECT_EQ(two.solutions, 2);  // both upright or both lying
    // Eight single cells cannot be placed within one node, so the search stops before it finds or
    // rules out a cover and has to report GaveUp.
    limits.maxNodes = 1;
    const SolveResult cut = board::solveStage(figure({"####", "####"}),
                                              std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}, limits);
    EXPECT_EQ(cut.status, SolveResult::Status::GaveUp);
}

// A stage as the solver takes it: exact targets and the piece numbers.
struct PinnedPuzzle {
    std::vector<Cell> targets;
    std::vector<int> pieces;
};

// Seven stages as the zones once shipped them (easy 1 and 50, normal 37 and 100, hard 22,
// 77 and 100), kept here so the pins hold whatever the zones are regenerated into.
PinnedPuzzle pinnedPuzzle(int stageNo) {
    // Binary mode hands the bytes to the table unchanged, with no line-end translation by the
    // platform.
    std::ifstream in(LARKSPAN_SOURCE_DIR "/tests/game/rules/fixtures/pinned-stages.csv",
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    HCSVFile table(",");
    table.appendText(bytes.str());
    const board::Stage stage = board::readStage(table, stageNo);
    PinnedPuzzle pinned;
    for (const auto& target : stage.targets) {
        // Targets whose text merely has the value 100, such as "0100", are left out, because the
        // win check used here is given "100" cells.
        if (target.exact)
            pinned.targets.push_back(target.cell);
    }
    for (const auto& piece : stage.pieces)
        pinned.pieces.push_back(piece.pieceNo);
    return pinned;
}

// Each piece's place in the first solution as "turn@row,col=answer", "-" when unused.
std::string placementsText(const SolveResult& result) {
    std::string text;
    for (const auto& placement : result.placements) {
        if (!text.empty())
            text += ' ';
        if (!placement) {
            text += '-';
            continue;
        }
        // For example "2@11,4=13" is a piece turned by 180 degrees with its reference cell at row
        // 11, column 4, where it looks like piece 13 unturned.
        text += std::to_string(placement->rotation) + '@' + std::to_string(placement->ref.row) +
                ',' + std::to_string(placement->ref.col) + '=' +
                std::to_string(placement->answerNo);
    }
    return text;
}

// Each piece's room as "piece:board/fitting".
std::string fitsText(const SolveResult& result) {
    std::string text;
    for (const auto& fit : result.fits) {
        if (!text.empty())
            text += ' ';
        // For example "28:99/22" is the square, which looks the same at every turn: 11 rows by 9
        // columns give 99 places on the board, and 22 of them lie wholly inside the figure.
        text += std::to_string(fit.pieceNo) + ':' + std::to_string(fit.boardPlacements) + '/' +
                std::to_string(fit.fittingPlacements);
    }
    return text;
}

struct PinnedStage {
    const char* name;
    int stageNo;             // in the fixture
    int firstNodes;          // nodes until the first solution
    int solutions;           // solutions found with a limit of 100
    int allNodes;            // nodes for those
    const char* placements;  // the first solution
    const char* fits;
};

// The stage generator and stagecheck rely on the search finding the same answers in the same
// order, so a faster representation must not change what it visits.
TEST(StageSolver, PinnedStagesKeepTheirSearch) {
    // Where solutions is below 100, allNodes covers the whole search, as in easy 1 with 2
    // solutions and 7 nodes. Where it is 100, the search ended at the limit, so allNodes also
    // depends on the order in which solutions turn up.
    const PinnedStage cases[] = {
        {"easy 1", 1, 4, 2, 7, "2@11,4=13 0@9,5=1 0@11,5=1", "15:356/2 1:120/6 1:120/6"},
        {"easy 50", 2, 5, 4, 17, "0@10,3=10 0@11,3=1 1@10,5=10 0@11,4=3",
         "10:174/4 1:120/11 11:174/4 3:218/10"},
        {"normal 37", 3, 10, 2, 13,
         "0@7,2=3 1@10,1=4 1@10,4=4 0@11,2=3 3@11,7=22 0@8,8=2 1@11,6=30",
         "3:218/16 5:196/9 5:196/9 3:218/16 23:356/4 2:218/16 29:152/2"},
        {"normal 100", 4, 15, 100, 824,
         "2@10,2=20 0@11,1=6 0@9,3=3 3@11,5=53 1@11,3=12 0@9,5=12 0@9,1=1",
         "22:356/35 6:396/52 3:218/34 52:356/34 15:356/38 12:356/38 1:120/23"},
        {"hard 22", 5, 1447, 24, 2125,
         "1@10,7=3 1@11,5=5 0@10,5=1 0@10,6=1 0@8,2=8 3@11,0=62 0@11,2=67 3@8,4=64 0@7,5=1",
         "2:218/33 4:196/20 1:120/26 1:120/26 8:396/42 63:316/18 67:320/8 65:320/8 1:120/26"},
        {"hard 77", 6, 1508, 100, 6614,
         "1@8,0=3 0@9,0=1 1@10,8=4 0@9,3=28 0@10,3=23 0@10,0=25 3@11,1=56 2@10,5=66 1@11,5=42 "
         "0@8,2=1",
         "2:218/55 1:120/34 5:196/42 28:99/22 23:356/68 25:178/35 57:316/48 64:320/50 41:320/52 "
         "1:120/34"},
        {"hard 100", 7, 67, 100, 3014,
         "1@9,0=6 0@10,0=3 1@9,1=9 0@9,6=25 1@10,3=12 0@11,0=23 3@9,3=38 3@11,3=36 3@11,7=52 "
         "0@9,5=1",
         "8:396/96 3:218/59 7:396/96 25:178/37 15:356/74 23:356/74 37:316/52 35:316/52 55:356/74 "
         "1:120/36"},
    };
    for (const PinnedStage& c : cases) {
        const std::string name = c.name;
        const PinnedPuzzle stage = pinnedPuzzle(c.stageNo);
        // Stops here if the fixture gave no pieces, since the comparisons below would then say
        // nothing about the search.
        ASSERT_FALSE(stage.pieces.empty()) << name;
        // The default limits end the search at the first solution, so nodes can be compared with
        // firstNodes.
        const SolveResult first = board::solveStage(stage.targets, stage.pieces);
        ASSERT_EQ(first.status, SolveResult::Status::Solved) << name;
        EXPECT_EQ(first.nodes, c.firstNodes) << name;
        EXPECT_EQ(placementsText(first), c.placements) << name;
        EXPECT_EQ(fitsText(first), c.fits) << name;

        board::SolveLimits limits;
        limits.maxSolutions = 100;
        const SolveResult many = board::solveStage(stage.targets, stage.pieces, limits);
        EXPECT_EQ(many.solutions, c.solutions) << name;
        EXPECT_EQ(many.nodes, c.allNodes) << name;
        // Searching on for more solutions must not replace the placements of the first one.
        EXPECT_EQ(placementsText(many), c.placements) << name;
    }
}

TEST(StageSolver, TurningFamilies) {
    // Numbers in a family do not follow the turns in order: 6 turns into 7, then 9, then 8. A
    // family is named by its lowest number, so 9 belongs to 6 and 3 to 2.
    EXPECT_EQ(board::turnedLook(6, 1), 7);
    EXPECT_EQ(board::turnedLook(6, 2), 9);
    EXPECT_EQ(board::turnedLook(6, 3), 8);
    EXPECT_EQ(board::turnedLook(28, 3), 28);
    EXPECT_EQ(board::turnedLook(70, 1), 70);
    EXPECT_EQ(board::turnedLook(99, 1), 99);
    EXPECT_EQ(board::turningFamily(9), 6);
    EXPECT_EQ(board::turningFamily(3), 2);
    EXPECT_EQ(board::turningFamily(87), 84);
    // The set keeps each family number once. Mirror images stay apart, since turning alone cannot
    // make one from the other.
    std::set<int> families;
    for (int n = 1; n <= 67; ++n)
        families.insert(board::turningFamily(n));
    // One-sided pieces of 1 to 5 cells in the catalogue: 1 + 1 + 2 + 7 + 12.
    EXPECT_EQ(families.size(), 23U);
}

}  // namespace
