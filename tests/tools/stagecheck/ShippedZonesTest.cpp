// The shipped zones are worth solving: few ways to win where the zone is hard, a difficulty
// that rises through each zone and from zone to zone, varied and recognisable figures, and
// a unique answer that is the stored one.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Figures.h"
#include "StageMetrics.h"
#include "engine/services/FileUtils.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"
#include "game/rules/StageSolver.h"

namespace {

struct ZoneGoal {
    const char* file;
    int mostWays;        // no stage is won more ways
    int leastUnique;     // stages won one way only
    int leastNamed;      // stages drawing a catalogue figure
    int leastFirstPage;  // the median ways to win on the first page
};

// The named counts are the zones' before their stages were made for few ways to win.
constexpr ZoneGoal kGoals[] = {
    {"StageDataEasy.csv", 20, 0, 49, 2},
    {"StageDataNormal.csv", 20, 0, 60, 1},
    {"StageDataHard.csv", 10, 50, 25, 1},
};
constexpr int kStagesPerZone = 100;

void PrintTo(const ZoneGoal& goal, std::ostream* out) {
    *out << goal.file;
}

HCSVFile zoneTable(const char* file) {
    HCSVFile table(",");
    table.appendText(
        lark::FileUtils::readWholeFile(std::string(LARKSPAN_ASSET_DIR "/") + file).value_or(""));
    return table;
}

std::vector<board::Cell> exactTargets(const board::Stage& stage) {
    std::vector<board::Cell> targets;
    for (const auto& target : stage.targets) {
        if (target.exact)
            targets.push_back(target.cell);
    }
    return targets;
}

// Each piece's cells, as a set of sets: what a cover is, whatever the numbers say.
std::set<std::vector<int>> coverOf(const std::vector<std::pair<int, board::Cell>>& looks) {
    std::set<std::vector<int>> cover;
    for (const auto& [look, ref] : looks) {
        std::vector<int> cells;
        for (const board::Cell cell : board::pieceCells(look, 0, ref))
            cells.push_back(board::cellIndex(cell));
        std::sort(cells.begin(), cells.end());
        cover.insert(cells);
    }
    return cover;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

class ShippedZone : public testing::TestWithParam<ZoneGoal> {};

TEST_P(ShippedZone, MeetsItsGoal) {
    const ZoneGoal goal = GetParam();
    const HCSVFile table = zoneTable(goal.file);
    ASSERT_EQ(board::countPages(table) * board::kStagesPerPage, kStagesPerZone);
    int unique = 0;
    int named = 0;
    std::set<std::string> figures;
    std::vector<double> number;
    std::vector<double> difficulty;
    std::vector<double> firstPage;
    for (int n = 1; n <= kStagesPerZone; ++n) {
        const board::Stage stage = board::readStage(table, n);
        const stagecheck::StageMetrics m = stagecheck::measureStage(stage);
        EXPECT_GE(m.solutions, 1) << goal.file << " " << n;
        EXPECT_LE(m.solutions, goal.mostWays) << goal.file << " " << n;
        unique += m.solutions == 1 ? 1 : 0;
        named += m.figure != "shape" ? 1 : 0;
        EXPECT_TRUE(figures.insert(figures::shapeKey(exactTargets(stage))).second)
            << goal.file << " " << n << ": " << m.figure << " twice";
        number.push_back(n);
        difficulty.push_back(m.difficulty);
        if (n <= board::kStagesPerPage)
            firstPage.push_back(m.solutions);
        if (m.solutions != 1)
            continue;
        // The one way to win is the stored answer.
        std::vector<int> pieces;
        for (const auto& piece : stage.pieces)
            pieces.push_back(piece.pieceNo);
        const board::SolveResult found = board::solveStage(exactTargets(stage), pieces);
        std::vector<std::pair<int, board::Cell>> solved;
        for (const auto& placement : found.placements) {
            if (placement)
                solved.emplace_back(placement->answerNo, placement->ref);
        }
        std::vector<std::pair<int, board::Cell>> stored;
        for (const auto& answer : stage.answers)
            stored.emplace_back(answer.pieceNo, answer.cell);
        EXPECT_EQ(coverOf(solved), coverOf(stored)) << goal.file << " " << n;
    }
    EXPECT_GE(unique, goal.leastUnique) << goal.file;
    EXPECT_GE(named, goal.leastNamed) << goal.file;
    EXPECT_GE(median(firstPage), goal.leastFirstPage) << goal.file;
    EXPECT_GE(stagecheck::spearman(number, difficulty), 0.9) << goal.file;
}

INSTANTIATE_TEST_SUITE_P(Zones, ShippedZone, testing::ValuesIn(kGoals),
                         [](const testing::TestParamInfo<ZoneGoal>& zone) {
                             return stagecheck::zoneOfFile(zone.param.file);
                         });

// Each zone starts, sits and ends harder than the one before, and the stages of all three
// in playing order rise together.
TEST(ShippedZones, GrowHarderFromZoneToZone) {
    std::vector<double> order;
    std::vector<double> all;
    std::vector<std::vector<double>> zones;
    for (const ZoneGoal& goal : kGoals) {
        const std::string bytes =
            lark::FileUtils::readWholeFile(std::string(LARKSPAN_ASSET_DIR "/") + goal.file)
                .value_or("");
        zones.emplace_back();
        for (const stagecheck::StageMetrics& m : stagecheck::measureStageFile(bytes)) {
            zones.back().push_back(m.difficulty);
            all.push_back(m.difficulty);
            order.push_back(static_cast<double>(order.size()));
        }
    }
    ASSERT_EQ(all.size(), 3U * kStagesPerZone);
    for (std::size_t z = 1; z < zones.size(); ++z) {
        const auto& before = zones[z - 1];
        const auto& now = zones[z];
        EXPECT_GT(*std::min_element(now.begin(), now.end()),
                  *std::min_element(before.begin(), before.end()))
            << kGoals[z].file;
        EXPECT_GT(median(now), median(before)) << kGoals[z].file;
        EXPECT_GT(*std::max_element(now.begin(), now.end()),
                  *std::max_element(before.begin(), before.end()))
            << kGoals[z].file;
    }
    EXPECT_GE(stagecheck::spearman(order, all), 0.9);
}

}  // namespace
