// The bot must not pass a stage it did not play: it reports what it cannot read, an answer
// map that leaves targets open, and it waits for pieces hidden under others.

#include <gtest/gtest.h>

#include "tests/game/play/BotPlayer.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using testing_stage::StageText;

// Runs the bot against small stages written by the test itself, in the real game scene.
class BotSelfTest : public larktest::GameSceneTest {
  protected:
    bot::Hands hands() {
        return {[this](lark::InputEvent::Kind kind, lark::Vec2 at) { input(kind, at.x, at.y); },
                [this](int frames) { runFrames(frames); },
                [this] { return static_cast<lark::Node*>(director().getRunningScene()); }};
    }
    /// Writes one stage, opens it and lets the bot play it.
    bool play(const StageText& stage, std::string& failure) {
        // The same text goes to the game as a zone file and to the bot's own parser, so the
        // comparison below checks the two readings against each other.
        writeZone(1, {stage});
        openStage(1, 1);
        const bot::ZoneFile file(stage.text());
        std::string error;
        const auto plan = file.stage(1, error);
        EXPECT_TRUE(plan.has_value()) << error;
        EXPECT_EQ(bot::differences(bot::look(director().getRunningScene()), *plan), "");
        bot::StagePlayer player(hands());
        return plan && player.play(*plan, failure);
    }
};

// Each case fails for its own reason: "12_" has an empty second part, "7abc" has letters after the
// number, "0100" reads as 100 and exceeds 99, and "3_4_5" has three parts where two are allowed.
TEST_F(BotSelfTest, ReportsCellsItCannotRead) {
    const struct {
        const char* logic;
        const char* answer;
        const char* error;
    } cases[] = {
        {"12_", "0", "logic cell '12_' at row 4 column 2"},
        {"7abc", "0", "logic cell '7abc' at row 4 column 2"},
        {"0", "0100", "answer cell '0100' at row 4 column 2"},
        {"0", "3_4_5", "answer cell '3_4_5' at row 4 column 2"},
    };
    for (const auto& c : cases) {
        const bot::ZoneFile file(StageText("1").logic(4, 2, c.logic).answer(4, 2, c.answer).text());
        std::string error;
        EXPECT_FALSE(file.stage(1, error).has_value()) << c.logic << " " << c.answer;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The header says 2 while stage 1 is asked for.
    EXPECT_FALSE(bot::ZoneFile(StageText("2").text()).stage(1, error).has_value());
    EXPECT_EQ(error, "header reads '2'");
}

TEST_F(BotSelfTest, TapsFollowTheTurningFamilies) {
    // Numbers within a family do not follow the turning order: 6 reaches 9 in two taps but 8 in
    // three. A result of -1 marks looks of different families.
    const struct {
        int start, answer, taps;
    } cases[] = {{6, 6, 0},   {6, 7, 1},   {6, 9, 2},   {6, 8, 3},   {2, 3, 1},
                 {28, 28, 0}, {35, 38, 1}, {6, 12, -1}, {70, 70, 0}, {70, 71, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(bot::tapsBetween(c.start, c.answer), c.taps) << c.start << "->" << c.answer;
}

// One piece goes to (11,0), but (11,1) is a target too. After the drag the piece is finished,
// nothing is blocked and a target is still open, so `play` gives up.
TEST_F(BotSelfTest, AnAnswerMapThatLeavesATargetOpenFails) {
    std::string failure;
    EXPECT_FALSE(play(
        StageText("1").logic(11, 0, "100").logic(11, 1, "100").logic(3, 3, "1").answer(11, 0, "1"),
        failure));
    EXPECT_EQ(failure, "every piece is on its answer cell, targets still open");
}

// Piece 1 cannot be turned into 3, so the pairing fails before the first touch.
TEST_F(BotSelfTest, AnAnswerNoPieceCanTakeFails) {
    std::string failure;
    EXPECT_FALSE(
        play(StageText("1").logic(11, 0, "100").logic(3, 3, "1").answer(11, 0, "3"), failure));
    EXPECT_EQ(failure, "answer 3 at (11,0) fits no piece left");
}

// In the first round the lower piece has no free point and waits while the upper one is dragged
// off; in the next round it can be taken.
TEST_F(BotSelfTest, APieceUnderAnotherWaitsUntilTheUpperOneHasMoved) {
    // Two one-cell pieces share a start cell: the second is drawn above the first.
    std::string failure;
    EXPECT_TRUE(play(StageText("1")
                         .logic(11, 0, "100")
                         .logic(11, 1, "100")
                         .logic(3, 3, "1_1")
                         .answer(11, 0, "1")
                         .answer(11, 1, "1"),
                     failure))
        << failure;
}

}  // namespace
