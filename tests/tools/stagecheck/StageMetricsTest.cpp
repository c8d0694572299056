/*
 * Tests the figures computed for a stage and the text made from them. Stages are written with
 * StageText and parsed by the game's own reader before measureStage sees them, so the tests cover
 * a stage as the game would load it. The later cases need no board: they feed hand-made metrics or
 * plain numbers to the ranking, the summary and the table rows, whose expected text is compared
 * exactly or by a fragment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageMetrics.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"
#include "game/rules/StageSolver.h"
#include "tests/game/rules/StageText.h"

namespace {

using testing_stage::StageText;

board::Stage readOne(const std::string& text) {
    HCSVFile table(",");
    table.appendText(text);
    return board::readStage(table, 1);
}

// A 3 x 4 block at the foot of the board covered by an O, an L and a J tetromino, which
// cover it two ways. The L and the J start two turns from their answers.
StageText blockStage() {
    StageText stage("1");
    for (int r = 9; r < 12; ++r) {
        for (int c = 0; c < 4; ++c)
            stage.logic(r, c, "100");
    }
    // The starts used below are 16 for the L and 20 for the J, while the answers are 18 and 22.
    // Two quarter turns each give the four turns expected of this stage.
    return stage.answer(11, 1, "28").answer(11, 0, "18").answer(11, 2, "22");
}

// The same pieces made in two orders: the game makes sprites from the bottom row up.
const std::string kOAndLThenJ =
    blockStage().logic(7, 0, "28").logic(4, 3, "16").logic(4, 7, "20").text();
// Rows 8, 5 and 3 give the order 20, 28, 16, where the stage above gives 28, 16, 20 from row 7 and
// then row 4 left to right.
const std::string kJThenOThenL =
    blockStage().logic(8, 6, "20").logic(5, 0, "28").logic(3, 4, "16").text();

std::vector<int> piecesOf(const board::Stage& stage) {
    std::vector<int> pieces;
    for (const auto& piece : stage.pieces)
        pieces.push_back(piece.pieceNo);
    return pieces;
}

std::vector<board::Cell> targetsOf(const board::Stage& stage) {
    std::vector<board::Cell> targets;
    for (const auto& target : stage.targets)
        targets.push_back(target.cell);
    return targets;
}

TEST(StageMetrics, MeasuresTheStageAsTheGameReadsIt) {
    const stagecheck::StageMetrics m = stagecheck::measureStage(readOne(kOAndLThenJ));
    EXPECT_EQ(m.figure, "shape");
    EXPECT_EQ(m.targets, 12);
    EXPECT_EQ(m.pieces, 3);
    EXPECT_EQ(m.pieceCells, 12);
    EXPECT_EQ(m.turns, 4);
    EXPECT_EQ(m.solutions, 2);
    EXPECT_GT(m.fittingPlacements, 3);
    EXPECT_GT(m.nodes, 0);
    EXPECT_GT(m.difficulty, 0);
}

// A first-solution search depends on the order the pieces are tried in; the measures go
// through every way to win, so a stage measures the same whatever order its file makes
// the pieces in.
TEST(StageMetrics, DoNotDependOnTheOrderOfThePieces) {
    const board::Stage a = readOne(kOAndLThenJ);
    const board::Stage b = readOne(kJThenOThenL);
    // Makes sure the two stages really differ in order, and the next check that a first-solution
    // search notices it; without both, equal measures would prove nothing.
    ASSERT_NE(piecesOf(a), piecesOf(b));
    EXPECT_NE(board::solveStage(targetsOf(a), piecesOf(a)).nodes,
              board::solveStage(targetsOf(b), piecesOf(b)).nodes);

    const stagecheck::StageMetrics ma = stagecheck::measureStage(a);
    const stagecheck::StageMetrics mb = stagecheck::measureStage(b);
    EXPECT_EQ(ma.nodes, mb.nodes);
    EXPECT_EQ(ma.solutions, mb.solutions);
    EXPECT_EQ(ma.fittingPlacements, mb.fittingPlacements);
    EXPECT_EQ(ma.turns, mb.turns);
    EXPECT_DOUBLE_EQ(ma.difficulty, mb.difficulty);
}

TEST(StageMetrics, CountTheFewestTapsOverWhichPieceGoesWhere) {
    // Two L trominoes, a quarter and three quarters turned from the first look (7 and 8),
    // start unturned (6) and half turned (9): each a quarter from one answer, so two taps.
    StageText stage("1");
    for (int c = 0; c < 3; ++c)
        stage.logic(10, c, "100").logic(11, c, "100");
    stage.answer(11, 0, "7").answer(11, 1, "8");
    // Works on a copy of the stage, so the pieces of one call are not still on the board in the
    // next.
    const auto taps = [&](const char* first, const char* second) {
        StageText s = stage;
        return stagecheck::measureStage(readOne(s.logic(5, 0, first).logic(5, 5, second).text()))
            .turns;
    };
    EXPECT_EQ(taps("6", "9"), 2);
    // Swapping the starts must not change the result: the pairing of pieces with answers is chosen
    // for the fewest taps and not taken from their order.
    EXPECT_EQ(taps("9", "6"), 2);
    EXPECT_EQ(taps("7", "8"), 0);
}

TEST(StageMetrics, IdenticalPiecesCountOnce) {
    // Two dominoes on a 2 x 2 square: both upright or both lying, whichever is which.
    StageText stage("1");
    stage.logic(10, 0, "100").logic(10, 1, "100").logic(11, 0, "100").logic(11, 1, "100");
    // The starts 2 and 3 are the same domino in two turns, so the pieces still count as identical.
    // Told apart, they would double the two covers to four.
    stage.answer(11, 0, "2").answer(11, 1, "2").logic(5, 0, "2").logic(5, 5, "3");
    EXPECT_EQ(stagecheck::measureStage(readOne(stage.text())).solutions, 2);
}

TEST(StageMetrics, NameTheCatalogueFigureWhereverItLies) {
    // The heart: .#.#. / ##### / ##### / .###. / ..#..
    const std::vector<std::string> heart = {".#.#.", "#####", "#####", ".###.", "..#.."};
    const auto figureAt = [&](int top, int left, bool lastCell) {
        StageText stage("1");
        for (std::size_t r = 0; r < heart.size(); ++r) {
            for (std::size_t c = 0; c < heart[r].size(); ++c) {
                const bool last = r + 1 == heart.size();
                // The heart's bottom row is a single cell. Leaving it out keeps 15 of the 16
                // cells, which no longer match the catalogue and are named shape.
                if (heart[r][c] == '#' && (lastCell || !last))
                    stage.logic(top + static_cast<int>(r), left + static_cast<int>(c), "100");
            }
        }
        return stagecheck::measureStage(readOne(stage.text())).figure;
    };
    EXPECT_EQ(figureAt(7, 0, true), "heart");
    EXPECT_EQ(figureAt(2, 5, true), "heart");
    EXPECT_EQ(figureAt(7, 0, false), "shape");
}

TEST(StageMetrics, ZoneOfAFileByItsName) {
    // The zone is the file name without folder and extension, in lower case and without a leading
    // StageData. A name with nothing behind that prefix keeps it, hence stagedata.
    const struct {
        const char* path;
        const char* zone;
    } cases[] = {
        {"assets/StageDataEasy.csv", "easy"},     {"StageDataHard.csv", "hard"},
        {"/tmp/x/StageDataNormal.csv", "normal"}, {"/tmp/Mine.csv", "mine"},
        {"StageData.csv", "stagedata"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stagecheck::zoneOfFile(c.path), c.zone) << c.path;
}

TEST(StageMetrics, SpearmanRanksWithTiesSharingTheirMeanRank) {
    // Tied values share a rank: 5, 5, 7 rank as 1.5, 1.5, 3, which against 1, 2, 3 gives 1.5 /
    // sqrt(2 * 1.5) = 0.866. A constant list has no spread to divide by, and lists of unequal
    // length cannot be paired, so both give 0.
    const struct {
        std::vector<double> a;
        std::vector<double> b;
        double expected;
    } cases[] = {
        {{1, 2, 3, 4}, {10, 20, 30, 40}, 1.0},
        {{1, 2, 3, 4}, {4, 3, 2, 1}, -1.0},
        {{1, 2, 3}, {5, 5, 7}, 0.8660254},
        {{1, 2, 3}, {2, 2, 2}, 0.0},
        {{1, 2}, {1, 2, 3}, 0.0},
        {{1, 2, 3, 4, 5}, {1, 3, 2, 5, 4}, 0.8},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(stagecheck::spearman(c.a, c.b), c.expected, 1e-6);
}

TEST(StageMetrics, SummaryCountsWaysToWinInBands) {
    std::vector<stagecheck::StageMetrics> stages(6);
    // The median of six values is the mean of the middle two, (7 + 50) / 2 = 28.5. The bands
    // overlap at the top: 1000 counts both as over 100 and as 1000 or more.
    const int ways[] = {1, 1, 7, 50, 300, 1000};
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stages[i].solutions = ways[i];
        stages[i].difficulty = static_cast<double>(i);
    }
    EXPECT_EQ(stagecheck::solutionSummary(stages),
              "6 stages; ways to win (to 1000, identical pieces once): 1: 2, 2-10: 1, "
              "11-100: 1, over 100: 2, 1000 or more: 1; median 28.5, most 1000; difficulty "
              "against stage number: Spearman 1.000\n");
    stages.resize(5);
    for (std::size_t i = 2; i < stages.size(); ++i)
        stages[i].solutions = 1000;
    // The difficulties are now 0, 1, 2, 3, -1 with ranks 2, 3, 4, 5, 1. The squared rank
    // differences add up to 20, so the correlation is 1 - 6 * 20 / 120 = 0. Counting stops at
    // 1000, so a median there is only a lower bound.
    stages[4].difficulty = -1;
    EXPECT_NE(stagecheck::solutionSummary(stages).find("median >= 1000, most 1000; difficulty "
                                                       "against stage number: Spearman 0.000"),
              std::string::npos)
        << stagecheck::solutionSummary(stages);
}

TEST(StageMetrics, RowsOfTheTable) {
    stagecheck::StageMetrics m;
    m.figure = "heart";
    m.targets = 16;
    m.pieces = 4;
    m.pieceCells = 16;
    m.turns = 3;
    m.fittingPlacements = 40;
    m.nodes = 123;
    m.solutions = 2;
    m.difficulty = 12.3456;
    // The same metrics twice show that the stage number comes from the position in the list,
    // counted from 1.
    const std::vector<stagecheck::StageMetrics> stages = {m, m};
    EXPECT_EQ(stagecheck::metricsHeading(),
              "zone,stage,figure,targets,pieces,piece_cells,turns,fitting_placements,"
              "solver_nodes,solutions,difficulty\n");
    EXPECT_EQ(stagecheck::metricsRows("easy", stages),
              "easy,1,heart,16,4,16,3,40,123,2,12.35\neasy,2,heart,16,4,16,3,40,123,2,12.35\n");
}

}  // namespace
