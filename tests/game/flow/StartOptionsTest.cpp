// The game's own options: `--stage Z:S`, and what is ignored.
#include "game/flow/StartOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/EventLog.h"

namespace {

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
    lark::EventLog::getInstance().clear();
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

}  // namespace
