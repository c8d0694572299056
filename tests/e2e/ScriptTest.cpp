#include "engine/glue/Script.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTest, ParsesCommandsCommentsAndBlankLines) {
    std::string error;
    const auto script = lark::parseScript(
        "# a comment\n\ntap 100 200\ndrag 1 2 3 4 8   # trailing comment\nmessage Hi there|Title\n"
        "wait 0.5\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 4u);
    EXPECT_EQ(script->commands[0].name, "tap");
    EXPECT_EQ(script->commands[0].numbers, (std::vector<float>{100, 200}));
    EXPECT_EQ(script->commands[1].numbers.size(), 5u);
    EXPECT_EQ(script->commands[2].rest, "Hi there|Title");
    EXPECT_EQ(script->commands[3].line, 6);
}

TEST(ScriptTest, BadLinesAreNamedByNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"tap 1\n", "1: wrong number of arguments for tap"},
        {"frames 3\njump 1 2\n", "2: unknown command 'jump'"},
        {"\n\ndown 1 x\n", "3: 'x' is not a number"},
        {"dump\n", "1: dump needs an argument"},
        {"drag 1 2 3\n", "1: wrong number of arguments for drag"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(lark::parseScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
