// The proofs' session tables and the monkey's scripts: what a table line becomes, and that
// a seed gives the same script again, as a replay needs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/proofs/MonkeyScript.h"
#include "bench/proofs/Sessions.h"
#include "tests/support/EngineTest.h"

namespace {

// Stands in for the bot: notes each request, such as "2:1 x1 stay", and answers with a fixed
// script. Zone 9 is refused before anything is noted. The writer holds `asked` by reference, so
// the vector must outlive it.
proofs::PlayWriter fakePlays(std::vector<std::string>& asked) {
    return [&asked](int zone, int first, int count, bool stay) -> std::optional<std::string> {
        if (zone == 9)
            return std::nullopt;
        asked.push_back(std::to_string(zone) + ":" + std::to_string(first) + " x" +
                        std::to_string(count) + (stay ? " stay" : ""));
        return "frames 2\n";
    };
}

TEST(SessionTable, LinesBecomeOptionsScriptsAndWhatTheProofsRead) {
    larktest::TempDir dir;
    const auto table = dir.path() / "t.txt";
    // Semicolons part the commands, and the spaces around them go. An `@` command is replaced by
    // the script the writer returns, so `@play 1:5 3` becomes "frames 2", while `record`, `expect`
    // and `bare` fill their own fields and stay out of the script.
    larktest::writeTextFile(
        table,
        "# comment\n\n"
        "a | --stage 1:5 | @play 1:5 3; pay 945 ;ok\n"
        "b |  | message Hi|There; expect GameScene ResultLayer; bare GameScene\n"
        "c | --stage 2:1 | record Language=EN iUserCoin=0; @clear 2:1 1\n");
    std::vector<std::string> asked;
    std::vector<proofs::Session> sessions;
    std::string error;
    ASSERT_TRUE(proofs::readSessions(table.string(), fakePlays(asked), sessions, error)) << error;
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].name, "a");
    EXPECT_EQ(sessions[0].options, (std::vector<std::string>{"--stage", "1:5"}));
    EXPECT_EQ(sessions[0].script, "frames 2\npay 945\nok\n");
    EXPECT_EQ(sessions[0].playZone, 1);
    EXPECT_EQ(sessions[0].playStage, 5);
    EXPECT_TRUE(sessions[1].options.empty());
    EXPECT_EQ(sessions[1].script, "message Hi|There\n") << "bars inside the commands stay";
    EXPECT_EQ(sessions[1].expect, (std::vector<std::string>{"GameScene", "ResultLayer"}));
    EXPECT_EQ(sessions[1].bare, (std::vector<std::string>{"GameScene"}));
    EXPECT_EQ(sessions[2].record,
              (std::map<std::string, std::string>{{"Language", "EN"}, {"iUserCoin", "0"}}));
    // `@clear` reaches the writer with the stay flag set, `@play` without it.
    EXPECT_EQ(asked, (std::vector<std::string>{"1:5 x3", "2:1 x1 stay"}));
}

TEST(SessionTable, BadLinesAreNamedByNumber) {
    // Line numbers start at 1 and count blank lines, which is why the second case reports 2. Its
    // zone 9 is the one the fake writer refuses.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"just a name\n", "1: needs NAME | OPTIONS | COMMANDS"},
        {"\na | | @play 9:1 1\n", "2: the bot cannot write '@play 9:1 1'"},
        {"a | | @play one 1\n", "1: the bot cannot write '@play one 1'"},
        {"a | | record iUserCoin\n", "1: record needs KEY=VALUE"},
    };
    larktest::TempDir dir;
    for (const auto& c : cases) {
        larktest::writeTextFile(dir.path() / "t.txt", c.text);
        std::vector<std::string> asked;
        std::vector<proofs::Session> sessions;
        std::string error;
        EXPECT_FALSE(proofs::readSessions((dir.path() / "t.txt").string(), fakePlays(asked),
                                          sessions, error))
            << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(MonkeyScript, FramesAreCountedAsTheProgramRunsThem) {
    // `wait` counts seconds of 60 frames. A drag takes 12 frames unless a fifth number sets its
    // length, and then two more than that: 5 gives 7. `down`, `ok` and `background` add 2 between
    // them, and the commented-out wait adds nothing, for 88 in all.
    EXPECT_EQ(proofs::scriptFrames("wait 1\nframes 3\ntap 1 2\npress images/A.png\n"
                                   "drag 1 2 3 4\ndrag 1 2 3 4 5\ndown 1 2\nok\nbackground\n"
                                   "# wait 100\n"),
              60 + 3 + 2 + 2 + 12 + 7 + 1 + 1);
}

TEST(MonkeyScript, TheSameSeedWritesTheSameScriptOfTheAskedLength) {
    const std::vector<std::string> pictures = {"images/A.png", "images/B.png"};
    // 60 * 60 is 3600 frames, a minute at the 60 a second that `wait` counts.
    const auto first = proofs::monkeyScript(42, "frames 2\n", 60 * 60, pictures);
    const auto again = proofs::monkeyScript(42, "frames 2\n", 60 * 60, pictures);
    const auto other = proofs::monkeyScript(43, "frames 2\n", 60 * 60, pictures);
    EXPECT_EQ(first.text, again.text);
    EXPECT_NE(first.text, other.text);
    EXPECT_EQ(first.text.rfind("frames 2\n", 0), 0u) << "the opening comes first";
    EXPECT_GE(first.frames, 60 * 60);
    // The reported length must match a fresh count of the text, opening included.
    EXPECT_EQ(first.frames, proofs::scriptFrames(first.text));
    EXPECT_GT(first.actions.size(), 5u) << "a minute holds many kinds of action";
}

}  // namespace
