/*
 * Checks how the desktop program's command line is split between the glue and the application.
 * Each test hands argument lists to parseDesktopOptions, which fills a DesktopOptions or an error
 * text. The sample options from appOptions() play the part of an application's own, both in the
 * parse and in the help text that desktopUsage builds.
 */
#include "engine/glue/DesktopOptions.h"

#include <gtest/gtest.h>

namespace lark {
namespace {

// A game option as the application adds one: a value it checks, and a switch.
std::vector<AppOption> appOptions() {
    // The fourth field is the wording an error puts after "needs", as in "--level needs a level
    // from 1 to 9". An empty second field marks a switch that takes no value, so --cheat has no
    // check to run. The size test refuses both an empty value and "12" before any digit is looked
    // at.
    return {{"--level", "N", "open level N", "a level from 1 to 9",
             [](const std::string& v) { return v.size() == 1 && v[0] >= '1' && v[0] <= '9'; }},
            {"--cheat", "", "win at once", "", nullptr}};
}

TEST(DesktopOptions, EveryOptionIsTakenWithItsValue) {
    DesktopOptions o;
    std::string error;
    // One long list shows that each option consumes exactly its own value; a word left over would
    // be refused as an unexpected argument.
    ASSERT_TRUE(parseDesktopOptions(
        {"--headless", "--script", "s.txt",        "--events", "e.jsonl", "--data-dir", "d",
         "--assets",   "a",        "--screenshot", "p.png",    "--seed",  "42",         "--frames",
         "0",          "--size",   "451x711",      "--level",  "3",       "--cheat"},
        o, error, appOptions()))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.eventsPath, "e.jsonl");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.screenshotPath, "p.png");
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.windowWidth, 451);
    EXPECT_EQ(o.windowHeight, 711);
    // The application's options arrive as plain words in the order given, values included, with
    // the glue's own options left out.
    EXPECT_EQ(o.appArguments, (std::vector<std::string>{"--level", "3", "--cheat"}));
    EXPECT_FALSE(o.showHelp || o.showVersion);
}

TEST(DesktopOptions, UnknownOptionsMissingAndBadValuesAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames", "-1"}, "--frames needs a whole number of frames"},
        {{"--frames", "3x"}, "--frames needs a whole number of frames"},
        {{"--frames"}, "--frames needs a whole number of frames"},
        {{"--size", "0x0"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "451x"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "-4x5"}, "--size needs WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--script", "."}, "--script needs a script file (not a folder)"},
        {{"--script", ""}, "--script needs a script file (not a folder)"},
        {{"--events"}, "--events needs a file name"},
        {{"--level", "0"}, "--level needs a level from 1 to 9"},
        {{"--level", "12"}, "--level needs a level from 1 to 9"},
        {{"--level"}, "--level needs a level from 1 to 9"},
        {{"--levels", "1"}, "unknown option --levels"},
        {{"-h"}, "unknown option -h"},
        {{"--headless", "play"}, "unexpected argument play"},
        // A value is never taken for an option that takes none.
        {{"--cheat", "3"}, "unexpected argument 3"},
    };
    for (const auto& c : cases) {
        // A fresh target and error text for each row keep one refusal from colouring the next.
        DesktopOptions o;
        std::string error;
        EXPECT_FALSE(parseDesktopOptions(c.args, o, error, appOptions())) << c.args[0];
        EXPECT_EQ(error, c.error) << c.args[0];
    }
}

TEST(DesktopOptions, HelpListsTheGluesOptionsAndTheApplicationsOneLineEach) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parseDesktopOptions({"--help"}, o, error));
    EXPECT_TRUE(o.showHelp);
    ASSERT_TRUE(parseDesktopOptions({"--version"}, o, error));
    EXPECT_TRUE(o.showVersion);
    const std::string usage = desktopUsage(appOptions());
    // The newline and two spaces tie the match to the start of a help line, and the trailing space
    // keeps a longer name from matching.
    EXPECT_NE(usage.find("\n  --level N "), std::string::npos) << usage;
    EXPECT_NE(usage.find("open level N\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  --cheat "), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  --frames N "), std::string::npos) << usage;
    EXPECT_EQ(desktopUsage().find("--level"), std::string::npos);
}

}  // namespace
}  // namespace lark
