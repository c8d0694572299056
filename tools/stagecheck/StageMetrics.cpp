/*
 * Reduces each stage to a set of numbers, combines them into one difficulty, and turns series of
 * these into table rows or a one-line summary. A stage's targets and pieces go through the figure
 * lookup, the turn count and the solver, and the difficulty is computed from those results. Stage
 * numbers are not stored: the table and the summary take them from the position in the vector, so
 * results must stay in file order. The summary ranks difficulty against that position to show
 * whether later stages are harder.
 */
#include "StageMetrics.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "Figures.h"
#include "game/rules/CubeShapes.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageSolver.h"

namespace stagecheck {

namespace {

// The fewest taps that bring pieces of one family to the answer's looks of that family,
// each piece to one answer: every assignment is tried, answers by bit mask.
int fewestTaps(const std::vector<int>& pieces, const std::vector<int>& answers) {
    // With fewer pieces than answers, only this many answers get a piece and the others stay free.
    const std::size_t n = std::min(pieces.size(), answers.size());
    std::vector<int> best(std::size_t{1} << answers.size(), INT_MAX);
    best[0] = 0;
    for (std::size_t mask = 0; mask < best.size(); ++mask) {
        // Pieces are placed in list order, so the number of set bits is also the index of the next
        // piece: mask 0b101 means pieces 0 and 1 hold answers 0 and 2, and piece 2 is next.
        // Setting a bit makes the mask larger, so going upwards finishes best[mask] before it is
        // used.
        const auto placed = static_cast<std::size_t>(std::popcount(mask));
        if (best[mask] == INT_MAX || placed >= n)
            continue;
        for (std::size_t a = 0; a < answers.size(); ++a) {
            if ((mask >> a & 1U) != 0)
                continue;
            const int taps = board::turnsBetween(pieces[placed], answers[a]);
            const std::size_t next = mask | (std::size_t{1} << a);
            // A negative turn count adds nothing, so it cannot lower the total.
            best[next] = std::min(best[next], best[mask] + std::max(taps, 0));
        }
    }
    int fewest = INT_MAX;
    // Finished assignments are the masks with n bits; for 2 pieces and 3 answers these are 0b011,
    // 0b101 and 0b110.
    for (std::size_t mask = 0; mask < best.size(); ++mask) {
        if (static_cast<std::size_t>(std::popcount(mask)) == n)
            fewest = std::min(fewest, best[mask]);
    }
    return fewest == INT_MAX ? 0 : fewest;
}

// The table doubles with each answer: 16 answers already take 65,536 entries.
constexpr std::size_t kMostInOneFamily = 16;  // beyond this no assignment is searched

// Groups pieces and answers by turning family and adds up the fewest taps of each group. A family
// found on one side only costs nothing.
int turnsNeeded(const board::Stage& stage) {
    std::map<int, std::pair<std::vector<int>, std::vector<int>>> families;
    for (const auto& piece : stage.pieces)
        families[board::turningFamily(piece.pieceNo)].first.push_back(piece.pieceNo);
    for (const auto& answer : stage.answers)
        families[board::turningFamily(answer.pieceNo)].second.push_back(answer.pieceNo);
    int turns = 0;
    for (const auto& [family, looks] : families) {
        // The answers alone set the table size, so only their number is limited; a larger family
        // adds 0 to the sum.
        if (looks.second.size() <= kMostInOneFamily)
            turns += fewestTaps(looks.first, looks.second);
    }
    return turns;
}

// Harder for a person: a long search for each way to win, large pieces that must be
// turned, and little room for each piece on the figure. Every term is in bits or cells.
double difficultyOf(const StageMetrics& m) {
    // Both counts are divisors below, so a stage without shaped pieces or without a solution gets
    // 0.
    if (m.pieces == 0 || m.solutions == 0)
        return 0;
    const double effort =
        std::log2(1.0 + static_cast<double>(m.nodes) / static_cast<double>(m.solutions));
    const double size = static_cast<double>(m.pieceCells) / m.pieces;
    const double room = std::log2(1.0 + static_cast<double>(m.fittingPlacements) / m.pieces);
    // For example, 70 nodes, 10 solutions, 4 pieces of 16 cells, 2 turns and 12 fitting placements
    // give effort 3, size 4 and room 2, so 6 + 8 + 1 - 2 = 13.
    return 2.0 * effort + 2.0 * size + 0.5 * m.turns - 1.0 * room;
}

// Gives each value its 1-based rank, in the order of the input. Equal values share the mean of the
// ranks they cover: {5, 3, 5} becomes {2.5, 1, 2.5}.
std::vector<double> ranks(std::span<const double> values) {
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> out(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        // i and j are 0-based ends of a run of equal values, hence the added 1.
        const double mean = (static_cast<double>(i + j) / 2.0) + 1.0;
        for (std::size_t k = i; k <= j; ++k)
            out[order[k]] = mean;
        i = j + 1;
    }
    return out;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

StageMetrics measureStage(const board::Stage& stage, int cap) {
    StageMetrics m;
    std::vector<board::Cell> targets;
    for (const auto& target : stage.targets) {
        // Targets that are not exact are left out of the figure name, the target count and the
        // solver's input alike.
        if (target.exact)
            targets.push_back(target.cell);
    }
    const std::string name = figures::figureName(targets);
    m.figure = name.empty() ? "shape" : name;
    m.targets = static_cast<int>(targets.size());
    std::vector<int> pieces;
    for (const auto& piece : stage.pieces) {
        pieces.push_back(piece.pieceNo);
        // The solver is given every piece, but only pieces with a shape count towards the averages
        // in the difficulty.
        if (cubeHasShape(piece.pieceNo)) {
            ++m.pieces;
            m.pieceCells += cubeCellCount(piece.pieceNo);
        }
    }
    m.turns = turnsNeeded(stage);
    board::SolveLimits limits;
    limits.maxSolutions = cap;
    const board::SolveResult result = board::solveStage(targets, pieces, limits);
    m.nodes = result.nodes;
    m.solutions = result.solutions;
    for (const board::PieceFit& fit : result.fits)
        m.fittingPlacements += fit.fittingPlacements;
    // Must come after all the other measures, since it reads them from m.
    m.difficulty = difficultyOf(m);
    return m;
}

std::vector<StageMetrics> measureStageFile(std::string_view bytes, int cap) {
    HCSVFile table(",");
    table.appendText(bytes);
    std::vector<StageMetrics> out;
    // Stages after the last complete page are not measured. Stage n ends up at index n - 1.
    const int offered = board::countPages(table) * board::kStagesPerPage;
    for (int n = 1; n <= offered; ++n)
        out.push_back(measureStage(board::readStage(table, n), cap));
    return out;
}

std::string zoneOfFile(std::string_view path) {
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole path is the
    // name.
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    constexpr std::string_view kPrefix = "StageData";
    // The prefix is dropped only if something follows it: "StageDataHard" leaves "Hard", while
    // plain "StageData" stays whole and becomes "stagedata".
    if (name.starts_with(kPrefix) && name.size() > kPrefix.size())
        name.remove_prefix(kPrefix.size());
    std::string zone(name);
    std::transform(zone.begin(), zone.end(), zone.begin(), [](char ch) {
        return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
    });
    return zone;
}

std::string metricsHeading() {
    return "zone,stage,figure,targets,pieces,piece_cells,turns,fitting_placements,solver_nodes,"
           "solutions,difficulty\n";
}

// The columns must keep the order of metricsHeading. Zone and figure are written unquoted, so
// neither may contain a comma.
std::string metricsRows(std::string_view zone, std::span<const StageMetrics> stages) {
    std::string out;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const StageMetrics& m = stages[i];
        out += std::string(zone) + "," + std::to_string(i + 1) + "," + m.figure + "," +
               std::to_string(m.targets) + "," + std::to_string(m.pieces) + "," +
               std::to_string(m.pieceCells) + "," + std::to_string(m.turns) + "," +
               std::to_string(m.fittingPlacements) + "," + std::to_string(m.nodes) + "," +
               std::to_string(m.solutions) + "," + fixed(m.difficulty, 2) + "\n";
    }
    return out;
}

// Computes the ordinary correlation of the two series' ranks, so only order matters, not the size
// of the differences.
double spearman(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size() || a.size() < 2)
        return 0;
    const std::vector<double> ra = ranks(a);
    const std::vector<double> rb = ranks(b);
    // Shared ranks keep the sum of ranks unchanged, so the mean is (n + 1) / 2 with or without
    // ties.
    const double mean = (static_cast<double>(a.size()) + 1.0) / 2.0;
    double both = 0;
    double onlyA = 0;
    double onlyB = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        both += (ra[i] - mean) * (rb[i] - mean);
        onlyA += (ra[i] - mean) * (ra[i] - mean);
        onlyB += (rb[i] - mean) * (rb[i] - mean);
    }
    // A series of equal values has no deviation from the mean, and dividing by it would not give a
    // number.
    return onlyA == 0 || onlyB == 0 ? 0 : both / std::sqrt(onlyA * onlyB);
}

std::string solutionSummary(std::span<const StageMetrics> stages, int cap) {
    int unique = 0;
    int few = 0;
    int some = 0;
    int many = 0;
    int atCap = 0;
    std::vector<int> counts;
    std::vector<double> numbers;
    std::vector<double> difficulty;
    for (const StageMetrics& m : stages) {
        const int n = m.solutions;
        unique += n == 1 ? 1 : 0;
        few += n >= 2 && n <= 10 ? 1 : 0;
        some += n >= 11 && n <= 100 ? 1 : 0;
        many += n > 100 ? 1 : 0;
        // Counted on top of the groups above: with a cap of 1000, a stage with 1000 solutions is
        // in both "over 100" and this one. A stage with no solution is in none of them.
        atCap += n >= cap ? 1 : 0;
        counts.push_back(n);
        numbers.push_back(static_cast<double>(numbers.size() + 1));
        difficulty.push_back(m.difficulty);
    }
    std::sort(counts.begin(), counts.end());
    std::string median = "-";
    if (!counts.empty()) {
        const std::size_t mid = counts.size() / 2;
        const double value =
            counts.size() % 2 == 1 ? counts[mid] : (counts[mid - 1] + counts[mid]) / 2.0;
        // Counts stop at the cap, so a median that involves a capped count is only a lower bound
        // and is marked so. A half, as in 6.5 from 5 and 8, keeps one decimal; whole values have
        // none.
        median =
            (counts[mid] >= cap ? ">= " : "") + fixed(value, value == std::floor(value) ? 0 : 1);
    }
    return std::to_string(stages.size()) + " stages; ways to win (to " + std::to_string(cap) +
           ", identical pieces once): 1: " + std::to_string(unique) +
           ", 2-10: " + std::to_string(few) + ", 11-100: " + std::to_string(some) +
           ", over 100: " + std::to_string(many) + ", " + std::to_string(cap) +
           " or more: " + std::to_string(atCap) + "; median " + median + ", most " +
           std::to_string(counts.empty() ? 0 : counts.back()) +
           "; difficulty against stage number: Spearman " +
           fixed(spearman(numbers, difficulty), 3) + "\n";
}

}  // namespace stagecheck
