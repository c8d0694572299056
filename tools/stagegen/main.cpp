// stagegen: writes the three zone stage files deterministically from a seed, with a table
// of difficulty measures and, on request, a plot of the difficulty curve.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Figures.h"
#include "StageChecks.h"
#include "StageMaker.h"
#include "tools/common/FileIo.h"

namespace {

using lark::tools::writeFile;
using stagegen::Figure;
using stagegen::MadeStage;
using stagegen::Random;
using stagegen::ZoneStyle;

constexpr int kStagesPerZone = 100;
constexpr int kSpareStages = 12;  // made beyond the zone's stages; the easiest are dropped
constexpr int kMaxPictures = 66;  // the rest are compact shapes
constexpr std::uint64_t kDefaultSeed = 20261223;

struct Zone {
    const char* name;
    const char* file;
    ZoneStyle style;
    std::vector<Figure> pictures;
    int minCells;
    int maxCells;
    int boxWidth;
    int boxHeight;
};

std::vector<Zone> zones() {
    std::vector<Zone> out;
    out.push_back({"easy",
                   "StageDataEasy.csv",
                   {{0, 0.3, 1.2, 2.0, 1.2, 0.2}, {0.6, 0.3, 0.07, 0.03}, 2, 4, 0.05},
                   stagegen::smallFigures(),
                   6,
                   12,
                   5,
                   4});
    out.push_back({"normal",
                   "StageDataNormal.csv",
                   {{0, 0.05, 0.4, 1.5, 2.0, 1.5}, {0.3, 0.3, 0.2, 0.2}, 3, 7, 0.15},
                   stagegen::mediumFigures(),
                   14,
                   22,
                   7,
                   6});
    out.push_back({"hard",
                   "StageDataHard.csv",
                   {{0, 0.01, 0.1, 0.5, 1.5, 3.0}, {0.1, 0.35, 0.25, 0.3}, 6, 10, 0.2},
                   stagegen::largeFigures(),
                   26,
                   36,
                   9,
                   6});
    return out;
}

std::vector<MadeStage> makeZone(const Zone& zone, Random& random) {
    std::vector<MadeStage> stages;
    std::set<std::string> seen;
    auto tryFigure = [&](const Figure& figure) {
        if (seen.contains(figure.key()))
            return;
        if (auto stage = stagegen::makeStage(figure, zone.style, random)) {
            seen.insert(figure.key());
            stages.push_back(std::move(*stage));
        }
    };
    for (const Figure& picture : zone.pictures) {
        if (static_cast<int>(stages.size()) >= kMaxPictures)
            break;
        tryFigure(picture);
    }
    for (int n = 1; static_cast<int>(stages.size()) < kStagesPerZone + kSpareStages && n < 100000;
         ++n) {
        const int cells = zone.minCells + random.below(zone.maxCells - zone.minCells + 1);
        tryFigure(stagegen::compactShape(random, cells, zone.boxWidth, zone.boxHeight,
                                         "shape " + std::to_string(n)));
    }
    // Easier stages first, so the zone grows harder as the player goes.
    std::stable_sort(stages.begin(), stages.end(), [](const MadeStage& a, const MadeStage& b) {
        return a.measures.difficulty < b.measures.difficulty;
    });
    if (stages.size() > kStagesPerZone)
        stages.erase(stages.begin(), stages.end() - kStagesPerZone);
    return stages;
}

std::string zoneText(const std::vector<MadeStage>& stages) {
    std::string out;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        out += std::to_string(i + 1) + "\n";
        for (const std::string& row : stages[i].boardRows())
            out += row + "\n";
    }
    return out;
}

std::string metricsRow(const char* zone, std::size_t stage, const MadeStage& s) {
    char difficulty[32];
    std::snprintf(difficulty, sizeof difficulty, "%.2f", s.measures.difficulty);
    const auto& m = s.measures;
    return std::string(zone) + "," + std::to_string(stage) + "," + s.figure.name + "," +
           std::to_string(m.targets) + "," + std::to_string(m.pieces) + "," +
           std::to_string(m.pieceCells) + "," + std::to_string(m.turns) + "," +
           std::to_string(m.fittingPlacements) + "," + std::to_string(m.nodes) + "," +
           std::to_string(m.solutions) + "," + difficulty + "\n";
}

// Text in the stage font, each font cell a scale x scale block.
void drawText(stagegen::Canvas& canvas, int x, int y, const std::string& text, int scale,
              std::uint32_t color) {
    for (const char ch : text) {
        const std::vector<std::string>* art = stagegen::glyph(ch);
        if (art == nullptr) {
            x += 2 * scale;
            continue;
        }
        for (std::size_t r = 0; r < art->size(); ++r) {
            for (std::size_t c = 0; c < (*art)[r].size(); ++c) {
                if ((*art)[r][c] != '#')
                    continue;
                const int px = x + static_cast<int>(c) * scale;
                const int py = y + static_cast<int>(r) * scale;
                canvas.fill(px, py, px + scale - 1, py + scale - 1, color);
            }
        }
        x += (static_cast<int>((*art)[0].size()) + 1) * scale;
    }
}

// Difficulty per stage, one line per zone (green, orange, red), on a light grid.
std::string plot(const std::vector<std::vector<MadeStage>>& all) {
    constexpr int kWidth = 900, kHeight = 440, kLeft = 50, kRight = 20, kTop = 20, kBottom = 40;
    double top = 1;
    for (const auto& stages : all) {
        for (const MadeStage& s : stages)
            top = std::max(top, s.measures.difficulty);
    }
    top = (static_cast<int>(top / 10) + 1) * 10.0;
    stagegen::Canvas canvas(kWidth, kHeight, 0xFFFFFF);
    const int plotW = kWidth - kLeft - kRight;
    const int plotH = kHeight - kTop - kBottom;
    auto px = [&](double stage) {
        return kLeft + static_cast<int>((stage - 1) / (kStagesPerZone - 1) * plotW);
    };
    auto py = [&](double value) { return kTop + plotH - static_cast<int>(value / top * plotH); };
    for (int s = 1; s <= kStagesPerZone; s += 20)
        canvas.line(px(s), kTop, px(s), kTop + plotH, 0xE0E0E0);
    for (int v = 0; v <= top; v += 10) {
        canvas.line(kLeft, py(v), kLeft + plotW, py(v), 0xE0E0E0);
        drawText(canvas, 8, py(v) - 5, std::to_string(v), 2, 0x404040);
    }
    for (int s = 20; s <= kStagesPerZone; s += 20)
        drawText(canvas, px(s) - 10, kTop + plotH + 10, std::to_string(s), 2, 0x404040);
    canvas.line(kLeft, kTop, kLeft, kTop + plotH, 0x404040, 2);
    canvas.line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, 0x404040, 2);
    const std::uint32_t colors[] = {0x2E9E44, 0xE08A1E, 0xC83232};
    for (std::size_t z = 0; z < all.size(); ++z) {
        for (std::size_t i = 1; i < all[z].size(); ++i) {
            canvas.line(px(static_cast<double>(i)), py(all[z][i - 1].measures.difficulty),
                        px(static_cast<double>(i + 1)), py(all[z][i].measures.difficulty),
                        colors[z % 3], 3);
        }
        const int legendY = kTop + 8 + static_cast<int>(z) * 18;
        canvas.fill(kLeft + 12, legendY, kLeft + 32, legendY + 9, colors[z % 3]);
        drawText(canvas, kLeft + 40, legendY,
                 z == 0   ? "EASY"
                 : z == 1 ? "NORMAL"
                          : "HARD",
                 2, 0x404040);
    }
    return canvas.png();
}

int usage() {
    std::fputs(
        "usage: stagegen [--seed N] [--out DIR] [--metrics FILE] [--plot FILE.png]\n"
        "Writes StageDataEasy.csv, StageDataNormal.csv and StageDataHard.csv into DIR\n"
        "(default: assets), the same bytes for the same seed, and checks every stage.\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = kDefaultSeed;
    std::string outDir = "assets";
    std::string metricsPath;
    std::string plotPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (arg == "--metrics" && hasValue) {
            metricsPath = argv[++i];
        } else if (arg == "--plot" && hasValue) {
            plotPath = argv[++i];
        } else {
            return usage();
        }
    }
    if (metricsPath.empty())
        metricsPath = outDir + "/stage-metrics.csv";

    Random random(seed);
    std::vector<std::vector<MadeStage>> all;
    std::string metrics =
        "zone,stage,figure,targets,pieces,piece_cells,turns,fitting_placements,solver_nodes,"
        "solutions,difficulty\n";
    int failures = 0;
    for (const Zone& zone : zones()) {
        std::vector<MadeStage> stages = makeZone(zone, random);
        const std::string text = zoneText(stages);
        const stagecheck::FileReport report = stagecheck::checkStageFile(text);
        if (static_cast<int>(stages.size()) < kStagesPerZone || !report.findings.empty()) {
            std::fputs(stagecheck::formatReport(zone.file, report).c_str(), stderr);
            ++failures;
        }
        if (!writeFile(outDir + "/" + zone.file, text)) {
            std::fprintf(stderr, "stagegen: cannot write %s/%s\n", outDir.c_str(), zone.file);
            return 1;
        }
        for (std::size_t i = 0; i < stages.size(); ++i)
            metrics += metricsRow(zone.name, i + 1, stages[i]);
        std::printf("%s: %zu stages, %d pages\n", zone.file, stages.size(), report.pages);
        all.push_back(std::move(stages));
    }
    if (!writeFile(metricsPath, metrics))
        return 1;
    if (!plotPath.empty() && !writeFile(plotPath, plot(all)))
        return 1;
    return failures == 0 ? 0 : 1;
}
