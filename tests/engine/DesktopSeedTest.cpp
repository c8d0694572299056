#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Director.h"
#include "engine/glue/Desktop.h"
#include "engine/services/EventLog.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

class DesktopSeedTest : public testing::Test {
  protected:
    // A run sends the event log to its file; the tests after this one read it in memory.
    void TearDown() override { EventLog::getInstance().setKeepInMemory(true); }

    /// Prepares a headless run with these extra options and returns the seed its event log
    /// names, with the director's first draw after start-up.
    std::optional<std::uint32_t> seedOfRun(std::vector<std::string> extra, int& firstDraw) {
        const std::string events = (dir_.path() / "events.jsonl").string();
        std::vector<std::string> args = {"--headless", "--events", events, "--data-dir",
                                         dir_.path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        DesktopOptions options;
        std::string error;
        EXPECT_TRUE(parseDesktopOptions(args, options, error)) << error;
        std::optional<std::uint32_t> seed;
        {
            DesktopRunner runner(options, makeNullBackend());
            EXPECT_EQ(runner.prepare(), 0);
            firstDraw = Director::getInstance()->getRandom().next();
        }
        std::ifstream in(events);
        const std::regex seedLine(R"(\"type\":\"seed\",\"value\":(\d+)\})");
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (std::regex_search(line, match, seedLine)) {
                EXPECT_FALSE(seed.has_value()) << "the seed is written once";
                seed = static_cast<std::uint32_t>(std::stoul(match[1].str()));
            }
        }
        return seed;
    }

    larktest::TempDir dir_;
};

TEST_F(DesktopSeedTest, AGivenSeedIsUsedAndLogged) {
    int draw = 0;
    EXPECT_EQ(seedOfRun({"--seed", "42"}, draw), 42u);
    EXPECT_EQ(draw, Random(42).next());
}

TEST_F(DesktopSeedTest, WithoutASeedEachRunDrawsFromTheClockAndLogsIt) {
    int firstDraw = 0;
    int secondDraw = 0;
    const auto first = seedOfRun({}, firstDraw);
    const auto second = seedOfRun({}, secondDraw);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    // The logged seed repeats the run.
    EXPECT_EQ(firstDraw, Random(*first).next());
    EXPECT_EQ(secondDraw, Random(*second).next());
}

}  // namespace
