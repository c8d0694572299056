// stagegen: writes the three zone stage files deterministically from a seed and, on request,
// a plot of the difficulty curve. Every stage's measures come from stagecheck's reading of
// the stage as written, so `stagecheck --metrics` on the files gives the same figures.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Figures.h"
#include "Plot.h"
#include "Shapes.h"
#include "StageChecks.h"
#include "StageMaker.h"
#include "tools/common/FileIo.h"

namespace {

using figures::Figure;
using lark::tools::writeFile;
using stagegen::MadeStage;
using stagegen::Random;
using stagegen::ZoneStyle;

constexpr int kStagesPerZone = 100;
// With the 100 stages of a zone this makes 112 the number aimed for before the easiest shapes are
// dropped.
constexpr int kSpareStages = 12;  // made beyond the zone's stages; the easiest are dropped
constexpr int kMaxPictures = 66;  // the rest are compact shapes
// Ends the loop in makeZone when too few shapes turn into stages; the zone then comes out short
// and main reports it.
constexpr int kMostShapeTries = 100000;
constexpr std::uint64_t kDefaultSeed = 20261223;

// What sets one zone apart: its output file, its style, its pictures and the limits for the shapes
// that fill it up.
struct Zone {
    const char* name;
    const char* file;
    ZoneStyle style;
    std::vector<Figure> pictures;
    // The cell range, both ends included, and the box below apply to the compact shapes only;
    // pictures are taken as they are.
    int minCells;
    int maxCells;
    int boxWidth;
    int boxHeight;
};

// Piece limits and cell ranges have to fit together, as a piece has at most 5 cells. A hard shape
// of 36 cells needs at least 8 pieces, within the limit of 10, and one of 26 needs at least 6. The
// order here is the order in which main draws from the shared random source and in which the plot
// receives the zones.
std::vector<Zone> zones() {
    std::vector<Zone> out;
    // A new player's first stages may be won several ways: the first cover will do.
    const ZoneStyle easy{.cover = {.tiles = {.sizeWeight = {0, 0.3, 1.2, 2.0, 1.2, 0.2},
                                             .minPieces = 2,
                                             .maxPieces = 4},
                                   .randomCovers = 1,
                                   .reshapes = 0,
                                   .enoughWays = 20},
                         .turnWeight = {0.6, 0.3, 0.07, 0.03},
                         .stackChance = 0.05,
                         .mostWays = 20};
    out.push_back({"easy", "StageDataEasy.csv", easy, figures::smallFigures(), 6, 12, 5, 4});
    const ZoneStyle normal{.cover = {.tiles = {.sizeWeight = {0, 0.05, 0.4, 1.5, 2.0, 1.5},
                                               .minPieces = 3,
                                               .maxPieces = 7},
                                     .randomCovers = 4,
                                     .reshapes = 100,
                                     .enoughWays = 4},
                           .turnWeight = {0.15, 0.35, 0.25, 0.25},
                           .stackChance = 0.15,
                           .mostWays = 20};
    out.push_back(
        {"normal", "StageDataNormal.csv", normal, figures::mediumFigures(), 14, 22, 7, 6});
    // Won one way where the search gets there, and never more than ten.
    const ZoneStyle hard{.cover = {.tiles = {.sizeWeight = {0, 0.01, 0.1, 0.5, 1.5, 3.0},
                                             .minPieces = 6,
                                             .maxPieces = 10},
                                   .randomCovers = 20,
                                   .reshapes = 1000,
                                   .enoughWays = 1},
                         .turnWeight = {0.05, 0.35, 0.3, 0.3},
                         .stackChance = 0.2,
                         .mostWays = 10};
    out.push_back({"hard", "StageDataHard.csv", hard, figures::largeFigures(), 26, 36, 9, 6});
    return out;
}

// Makes stages from pictures first, tops them up with compact shapes, then sorts by difficulty and
// trims to kStagesPerZone. It returns fewer stages when the tries run out, which the caller has to
// check.
std::vector<MadeStage> makeZone(const Zone& zone, Random& random) {
    std::vector<MadeStage> stages;
    std::set<std::string> seen;
    auto tryFigure = [&](const Figure& figure) {
        // Tested before makeStage, so a figure already used costs no search and draws no random
        // numbers.
        if (seen.contains(figure.key()))
            return;
        if (auto stage = stagegen::makeStage(figure, zone.style, random)) {
            // Only a figure that became a stage is remembered. One that failed may come up again
            // and can succeed with other random draws.
            seen.insert(figure.key());
            stages.push_back(std::move(*stage));
        }
    };
    for (const Figure& picture : zone.pictures) {
        // The cap counts stages made, not pictures tried, so a picture that fails leaves its place
        // to a later one.
        if (static_cast<int>(stages.size()) >= kMaxPictures)
            break;
        tryFigure(picture);
    }
    // n counts tries, including failed and repeated shapes, so the numbers in the shape names can
    // have gaps.
    for (int n = 1;
         static_cast<int>(stages.size()) < kStagesPerZone + kSpareStages && n < kMostShapeTries;
         ++n) {
        // The + 1 lets maxCells itself be drawn: the easy zone adds below(7) to 6 for sizes from 6
        // to 12.
        const int cells = zone.minCells + random.below(zone.maxCells - zone.minCells + 1);
        tryFigure(stagegen::compactShape(random, cells, zone.boxWidth, zone.boxHeight,
                                         "shape " + std::to_string(n)));
    }
    // Easier stages first, so the zone grows harder as the player goes. The spares dropped
    // are the easiest compact shapes: every picture made stays.
    std::stable_sort(stages.begin(), stages.end(), [](const MadeStage& a, const MadeStage& b) {
        return a.metrics.difficulty < b.metrics.difficulty;
    });
    // Walks from the easiest stage upwards and stops as soon as 100 are left. With 112 stages, the
    // 12 easiest shapes go. At most 66 stages are pictures, so there are always enough shapes to
    // drop.
    for (std::size_t i = 0; i < stages.size() && stages.size() > kStagesPerZone;) {
        if (stages[i].metrics.figure == "shape") {
            // The index stays put here, because the next stage moves into the freed place.
            stages.erase(stages.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return stages;
}

// Writes each stage as its number, counted from 1 in the sorted order, on a line of its own,
// followed by its board rows.
std::string zoneText(const std::vector<MadeStage>& stages) {
    std::string out;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        out += std::to_string(i + 1) + "\n";
        for (const std::string& row : stages[i].boardRows())
            out += row + "\n";
    }
    return out;
}

// Returns 2 so that main can tell a wrong command line apart from a failed run, which gives 1.
int usage() {
    std::fputs(
        "usage: stagegen [--seed N] [--out DIR] [--plot FILE.png]\n"
        "Writes StageDataEasy.csv, StageDataNormal.csv and StageDataHard.csv into DIR\n"
        "(default: assets), the same bytes for the same seed, checks every stage and says how\n"
        "long it took. --plot also draws the zones' difficulty per stage; the measures\n"
        "themselves are written by stagecheck --metrics from the files.\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = kDefaultSeed;
    std::string outDir = "assets";
    std::string plotPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (arg == "--plot" && hasValue) {
            plotPath = argv[++i];
        } else {
            return usage();
        }
    }

    const auto started = std::chrono::steady_clock::now();
    // One source serves all zones in turn, so a change that alters how many numbers the easy zone
    // draws also changes the normal and hard stages for the same seed.
    Random random(seed);
    std::vector<std::vector<double>> difficulty;
    int failures = 0;
    for (const Zone& zone : zones()) {
        const auto zoneStarted = std::chrono::steady_clock::now();
        std::vector<MadeStage> stages = makeZone(zone, random);
        const std::string text = zoneText(stages);
        // Checks the very text that is written below, not the stages in memory.
        const stagecheck::FileReport report = stagecheck::checkStageFile(text);
        // A short zone or a finding does not stop the run: the file is still written and the other
        // zones are made, but the exit code becomes 1.
        if (static_cast<int>(stages.size()) < kStagesPerZone || !report.findings.empty()) {
            std::fputs(stagecheck::formatReport(zone.file, report).c_str(), stderr);
            ++failures;
        }
        // A failed write ends the run at once; files of earlier zones stay on disk.
        if (!writeFile(outDir + "/" + zone.file, text)) {
            std::fprintf(stderr, "stagegen: cannot write %s/%s\n", outDir.c_str(), zone.file);
            return 1;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - zoneStarted;
        std::printf("%s: %zu stages, %d pages, %.1f s\n", zone.file, stages.size(), report.pages,
                    took.count());
        // One row per zone, holding the difficulties in stage order for the plot.
        difficulty.emplace_back();
        for (const MadeStage& stage : stages)
            difficulty.back().push_back(stage.metrics.difficulty);
    }
    // The plot is drawn only when a path was given, and after all the zones, since it needs every
    // row.
    if (!plotPath.empty() && !writeFile(plotPath, stagegen::plotDifficulty(difficulty)))
        return 1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("stagegen: generated in %.1f s\n", took.count());
    return failures == 0 ? 0 : 1;
}
