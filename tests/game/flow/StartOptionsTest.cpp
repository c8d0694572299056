// The game's own options: `--stage Z:S`, and what is ignored.
#include "game/flow/StartOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/EventLog.h"
#include "tests/game/rules/StageText.h"
#include "tests/support/EngineTest.h"

namespace {

// A zone of 0 in the table stands for a refused text, since no valid pick has that zone. The
// refused texts show that both numbers must be there and that nothing may stand before, between or
// after them: a leading blank, a trailing letter and a second colon each spoil the whole option.
TEST(StartOptionsTest, StageOptionNeedsAZoneOfTheThreeAndAStage) {
    const struct {
        const char* text;
        int zone, stage;  // 0: refused
    } cases[] = {{"1:1", 1, 1}, {"3:100", 3, 100}, {"2:40", 2, 40}, {"0:1", 0, 0},  {"4:1", 0, 0},
                 {"1:0", 0, 0}, {"1:-2", 0, 0},    {"1", 0, 0},     {"1:2x", 0, 0}, {":3", 0, 0},
                 {"1:", 0, 0},  {" 1:2", 0, 0},    {"1:2:3", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        const auto pick = parseStageOption(c.text);
        ASSERT_EQ(pick.has_value(), c.zone != 0) << c.text;
        if (pick) {
            EXPECT_EQ(pick->zone, c.zone) << c.text;
            EXPECT_EQ(pick->stage, c.stage) << c.text;
        }
    }
}

TEST(StartOptionsTest, FirstValidStageWinsAndTheRestIsLoggedAsIgnored) {
    // The log is shared by the whole process, so it is emptied first and the exact list below
    // holds only what this call wrote.
    lark::EventLog::getInstance().clear();
    // A refused value is not swallowed with its option: 9:9 is then read as an argument of its
    // own, which gives it a second line in the log. The later 3:1 neither replaces 2:7 nor leaves
    // a line.
    const auto pick =
        readStartOptions({"--fast", "--stage", "9:9", "--stage", "2:7", "--stage", "3:1"});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->zone, 2);
    EXPECT_EQ(pick->stage, 7);
    std::vector<std::string> logged;
    for (const auto& e : lark::EventLog::getInstance().eventsOfType("log"))
        logged.push_back(e.text("text"));
    EXPECT_EQ(logged, (std::vector<std::string>{"ignored option --fast",
                                                "ignored option --stage (expected --stage "
                                                "ZONE:STAGE)",
                                                "ignored option 9:9"}));
    EXPECT_FALSE(readStartOptions({}));
    EXPECT_FALSE(readStartOptions({"--stage"}));
}

// The zones' stage files decide how far `--stage` reaches: the complete pages of 20.
class StartStageTest : public larktest::EngineTest {};

// With pages of 20, 41 stages make two complete pages, so stage 40 is the last that can be asked
// for and stage 41 is already past the end. 19 stages make no page at all, and a missing file
// gives the same answer as one that is too short.
TEST_F(StartStageTest, AStagePastItsZonesLastIsNamedWithTheLast) {
    // Easy: two pages and one stage more; normal: 19 stages, no complete page; hard: no file.
    larktest::writeTextFile(assets() / "StageDataEasy.csv", testing_stage::zoneOfEmptyStages(41));
    larktest::writeTextFile(assets() / "StageDataNormal.csv", testing_stage::zoneOfEmptyStages(19));
    const struct {
        StagePick pick;
        const char* problem;
    } cases[] = {
        {{1, 1}, ""},
        {{1, 40}, ""},
        {{1, 41}, "--stage 1:41: zone 1 ends at stage 40"},
        {{1, 2147483647}, "--stage 1:2147483647: zone 1 ends at stage 40"},
        {{2, 1}, "--stage 2:1: zone 2 has no complete page of stages in StageDataNormal.csv"},
        {{3, 1}, "--stage 3:1: zone 3 has no complete page of stages in StageDataHard.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(missingStage(c.pick), c.problem) << c.pick.zone << ":" << c.pick.stage;

    // Of several, the first the content lacks; other arguments are left to the parser.
    EXPECT_EQ(stageOptionProblem({"--fast", "--stage", "1:3", "--stage", "1:50", "--stage", "2:1"}),
              "--stage 1:50: zone 1 ends at stage 40");
    // 9:9 is no valid pick and the last option has no value, so neither counts as a stage the
    // content lacks.
    EXPECT_EQ(stageOptionProblem({"--stage", "1:40", "--stage", "9:9", "--stage"}), "");

    // The shipped zones hold 100 stages each.
    useAssetRoot(LARKSPAN_ASSET_DIR);
    for (int zone = 1; zone <= 3; ++zone) {
        EXPECT_EQ(missingStage({zone, 100}), "") << zone;
        EXPECT_EQ(missingStage({zone, 101}), "--stage " + std::to_string(zone) + ":101: zone " +
                                                 std::to_string(zone) + " ends at stage 100");
    }
}

}  // namespace
