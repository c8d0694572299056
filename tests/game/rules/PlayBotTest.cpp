// Every shipped stage played to its end through the play state alone, as a finger would:
// press a piece where one of its own cells is on top, tap it into its answer's look, drag it
// onto its answer cell. No engine: the rules decide everything the game scene shows.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "game/rules/Play.h"
#include "game/rules/StageSolver.h"

namespace {

using board::Cell;
using board::Play;
using board::Point;

std::string readAsset(const std::string& name) {
    std::ifstream in(std::string(LARKSPAN_ASSET_DIR "/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A point on one of the piece's cells where it is the topmost piece, if any.
std::optional<Point> grabPoint(const Play& play, int id) {
    const board::PlayPiece& piece = *play.piece(id);
    for (const Cell offset : Play::shapeOffsets(piece.pieceNo, piece.quarterTurns)) {
        const Point corner = play.position(id);
        const Point at{corner.x + static_cast<float>(offset.col * 70 + 35),
                       corner.y + static_cast<float>(offset.row * 70 + 35)};
        if (play.pieceAt(at) == id)
            return at;
    }
    return std::nullopt;
}

struct Assignment {
    int id = 0;
    board::StageAnswer answer;
    int taps = 0;
};

std::vector<Assignment> assign(const board::Stage& stage, const Play& play) {
    std::vector<Assignment> out;
    std::set<int> used;
    for (const board::StageAnswer& answer : stage.answers) {
        Assignment best{0, answer, 4};
        for (const board::PlayPiece& piece : play.pieces()) {
            const int taps = board::turnsBetween(piece.pieceNo, answer.pieceNo);
            if (taps >= 0 && taps < best.taps && !used.contains(piece.id))
                best = {piece.id, answer, taps};
        }
        if (best.id != 0) {
            used.insert(best.id);
            out.push_back(best);
        }
    }
    return out;
}

/// Brings one piece onto its answer by finger; false while another piece hides it.
bool place(Play& play, const Assignment& a, int& wins, std::string& failure) {
    for (int tap = 0; tap < a.taps; ++tap) {
        const auto at = grabPoint(play, a.id);
        if (!at)
            return false;
        EXPECT_EQ(play.pressAt(*at), a.id);
        const auto turned = play.release();
        EXPECT_EQ(turned.turned, 1);
        wins += turned.wins ? 1 : 0;
    }
    const auto at = grabPoint(play, a.id);
    if (!at)
        return false;
    const Point from = play.position(a.id);
    const Point to{static_cast<float>(board::cellX(a.answer.cell.col)),
                   static_cast<float>(board::cellY(a.answer.cell.row))};
    EXPECT_EQ(play.pressAt(*at), a.id);
    play.drag({to.x - from.x, to.y - from.y});
    const auto dropped = play.release();
    wins += dropped.wins ? 1 : 0;
    if (dropped.cell != a.answer.cell)
        failure = "piece " + std::to_string(a.id) + " snapped elsewhere";
    return true;
}

class PlayBot : public testing::TestWithParam<const char*> {};

TEST_P(PlayBot, ClearsEveryStageOfTheZoneThroughThePlayState) {
    HCSVFile table(",");
    table.appendText(readAsset(GetParam()));
    const int lastStage = board::countPages(table) * board::kStagesPerPage;
    ASSERT_GT(lastStage, 0);
    for (int n = 1; n <= lastStage; ++n) {
        const board::Stage stage = board::readStage(table, n);
        Play play(stage);
        ASSERT_FALSE(play.covered()) << "stage " << n << " is won before a move";
        std::vector<Assignment> left = assign(stage, play);
        ASSERT_EQ(left.size(), stage.answers.size()) << "stage " << n;
        int wins = 0;
        std::string failure;
        // A piece hidden under one not yet moved waits for it.
        while (!left.empty() && failure.empty()) {
            const std::size_t before = left.size();
            std::erase_if(left, [&](const Assignment& a) { return place(play, a, wins, failure); });
            if (left.size() == before)
                failure = "every piece left is hidden";
        }
        EXPECT_EQ(failure, "") << "stage " << n;
        EXPECT_TRUE(play.covered()) << "stage " << n;
        EXPECT_EQ(wins, 1) << "stage " << n << ": the win is said once, by the last move";
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, PlayBot,
                         testing::Values("StageDataEasy.csv", "StageDataNormal.csv",
                                         "StageDataHard.csv"));

}  // namespace
