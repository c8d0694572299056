/*
 * Times the stage rules on the game's own zone files: solving, counting solutions, reading,
 * checking, the win test and a drag. Text from zoneBytes goes through HCSVFile and readStage, and
 * zonePuzzles cuts the stages down to what the solver takes. The solver benchmarks do this before
 * their timed loops, so parsing isn't in their figures. Zones count from 0 here, while stages
 * count from 1.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "StageChecks.h"
#include "StageMetrics.h"
#include "engine/services/FileUtils.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/Play.h"
#include "game/rules/StageReader.h"
#include "game/rules/StageSolver.h"

namespace {

// Indexed by zone, so only 0 to 2 are valid; nothing checks the index.
const char* const kZoneFiles[] = {"StageDataEasy.csv", "StageDataNormal.csv", "StageDataHard.csv"};

// A file that can't be read gives empty text, not an error.
std::string zoneBytes(int zone) {
    return lark::FileUtils::readWholeFile(std::string(LARKSPAN_ASSET_DIR "/") + kZoneFiles[zone])
        .value_or("");
}

// The solver's input for one stage: the cells to cover and the numbers of the pieces to cover them
// with.
struct Puzzle {
    std::vector<board::Cell> targets;
    std::vector<int> pieces;
};

// Reads stages from 1 up until the next header row would lie past the table's end, so the file
// itself sets how many there are.
std::vector<Puzzle> zonePuzzles(int zone) {
    HCSVFile table(",");
    table.appendText(zoneBytes(zone));
    std::vector<Puzzle> puzzles;
    for (int n = 1; board::stageHeaderRow(n) < table.rowCount(); ++n) {
        const board::Stage stage = board::readStage(table, n);
        Puzzle puzzle;
        for (const auto& target : stage.targets) {
            // Targets not marked exact are left out, so the solver is never given them.
            if (target.exact)
                puzzle.targets.push_back(target.cell);
        }
        for (const auto& piece : stage.pieces)
            puzzle.pieces.push_back(piece.pieceNo);
        puzzles.push_back(std::move(puzzle));
    }
    return puzzles;
}

// Solves every stage of the zones in [first, last].
void solveZones(benchmark::State& state, int first, int last) {
    std::vector<Puzzle> puzzles;
    for (int zone = first; zone <= last; ++zone) {
        for (Puzzle& p : zonePuzzles(zone))
            puzzles.push_back(std::move(p));
    }
    std::int64_t nodes = 0;
    for (auto _ : state) {
        // Restarted in each pass, so the counter shows the nodes of one pass and doesn't grow with
        // the number of iterations.
        nodes = 0;
        for (const Puzzle& p : puzzles) {
            const board::SolveResult result = board::solveStage(p.targets, p.pieces);
            nodes += result.nodes;
            // Uses the result, so the compiler can't drop the solve as dead work.
            benchmark::DoNotOptimize(result.status);
        }
    }
    state.counters["stages"] = static_cast<double>(puzzles.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    // The rate is stages per second over all iterations, and kInvert turns it into time per stage:
    // 300 stages in a pass of 0.6 s make 500 a second, or 0.002 s each.
    state.counters["us_per_stage"] = benchmark::Counter(
        static_cast<double>(puzzles.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SolveZone(benchmark::State& state) {
    solveZones(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
}
// Runs once for each zone, with 0, 1 and 2 as the argument.
BENCHMARK(BM_SolveZone)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SolveAllZones(benchmark::State& state) {
    solveZones(state, 0, 2);
}
BENCHMARK(BM_SolveAllZones)->Unit(benchmark::kMillisecond);

// Counts every stage's ways to win up to stagecheck's cap, as the metrics and the zones'
// test do: a search through every cover where a stage has fewer.
void BM_CountAllZones(benchmark::State& state) {
    std::vector<Puzzle> puzzles;
    for (int zone = 0; zone <= 2; ++zone) {
        for (Puzzle& p : zonePuzzles(zone))
            puzzles.push_back(std::move(p));
    }
    board::SolveLimits limits;
    // The cap applies to each stage by itself, so the solutions counter below can add up to more
    // than it.
    limits.maxSolutions = stagecheck::kSolutionCap;
    std::int64_t nodes = 0;
    std::int64_t solutions = 0;
    for (auto _ : state) {
        nodes = 0;
        solutions = 0;
        for (const Puzzle& p : puzzles) {
            const board::SolveResult result = board::solveStage(p.targets, p.pieces, limits);
            nodes += result.nodes;
            solutions += result.solutions;
        }
    }
    state.counters["stages"] = static_cast<double>(puzzles.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["solutions"] = static_cast<double>(solutions);
}
BENCHMARK(BM_CountAllZones)->Unit(benchmark::kMillisecond);

// The bytes are loaded outside the loop, so this times parsing and not the disk. Unlike
// zonePuzzles it asks for stages 1 to 100 without looking at the row count, so the hard file must
// hold that many.
void BM_ReadZoneFile(benchmark::State& state) {
    const std::string bytes = zoneBytes(2);
    for (auto _ : state) {
        HCSVFile table(",");
        table.appendText(bytes);
        for (int n = 1; n <= 100; ++n)
            benchmark::DoNotOptimize(board::readStage(table, n).pieces.size());
    }
}
BENCHMARK(BM_ReadZoneFile)->Unit(benchmark::kMillisecond);

// Times the whole check of all three files from text already in memory.
void BM_CheckAllZoneFiles(benchmark::State& state) {
    const std::string files[] = {zoneBytes(0), zoneBytes(1), zoneBytes(2)};
    for (auto _ : state) {
        for (const std::string& bytes : files)
            benchmark::DoNotOptimize(stagecheck::checkStageFile(bytes).errors());
    }
}
BENCHMARK(BM_CheckAllZoneFiles)->Unit(benchmark::kMillisecond);

// Times the win test alone, on stage 100 of the hard zone as it is first laid out: the play is
// const and no piece is moved.
void BM_WinCheck(benchmark::State& state) {
    HCSVFile table(",");
    table.appendText(zoneBytes(2));
    const board::Play play(board::readStage(table, 100));
    for (auto _ : state)
        benchmark::DoNotOptimize(play.covered());
}
BENCHMARK(BM_WinCheck);

// A drag of the top piece across the board, cell by cell, and its release.
void BM_DragAndRelease(benchmark::State& state) {
    HCSVFile table(",");
    table.appendText(zoneBytes(2));  // the hard zone
    board::Play play(board::readStage(table, 100));
    const int top = play.stackingOrder().back();
    for (auto _ : state) {
        // Asked anew in each pass, so the press follows the piece wherever the last pass left it.
        const board::Point corner = play.position(top);
        play.pressAt({corner.x + 35, corner.y + 35});
        // Ten steps of 7 carry the piece 70 to the right in all.
        for (int step = 0; step < 10; ++step)
            play.drag({7, 0});
        benchmark::DoNotOptimize(play.dropPreview());
        benchmark::DoNotOptimize(play.release());
        // Takes the move back, so the piece doesn't wander 70 further with each pass and the undo
        // history doesn't pile up.
        play.undo();
    }
}
BENCHMARK(BM_DragAndRelease);

}  // namespace

BENCHMARK_MAIN();
