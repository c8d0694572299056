/*
 * Feeds script texts to lark::parseScript and checks what comes back, without running a command. A
 * good text gives a script whose commands carry a name, a line number and, depending on the
 * command, numbers, trailing text or a key with modifiers. A bad text gives a result that tests
 * false and an error that opens with the number of the offending line. Most tests walk a table of
 * cases with a fresh error string per case, so no message leaks from one to the next.
 */
#include "engine/glue/Script.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTest, ParsesCommandsCommentsAndBlankLines) {
    std::string error;
    const auto script = lark::parseScript(
        "# a comment\n\ntap 100 200\n  \t# an indented comment\ndrag 1 2 3 4 8\n"
        "message Hi there|Title\nwait 0.5\n",
        error);
    // Ends the test here when parsing fails, since the lines below dereference the script.
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 4u);
    EXPECT_EQ(script->commands[0].name, "tap");
    EXPECT_EQ(script->commands[0].numbers, (std::vector<double>{100, 200}));
    // Four coordinates and the step count, all kept in one list.
    EXPECT_EQ(script->commands[1].numbers.size(), 5u);
    EXPECT_EQ(script->commands[2].rest, "Hi there|Title");
    EXPECT_EQ(script->commands[3].line, 7);
}

TEST(ScriptTest, NumbersAreReadExactlyWhereTheCommandTakesWholeNumbers) {
    // Whole-number commands must keep all their digits, so pay 16777217 may not come back as
    // 16777216. Other numbers pass through float: wait 1e-2 is expected as 0.01F widened to
    // double, which differs slightly from the double 0.01. Fractions such as 40.5 and -3.25 are
    // exact in both types.
    const struct {
        const char* text;
        std::vector<double> numbers;
    } cases[] = {
        {"pay 16777217", {16777217}},  // the first whole number a float cannot hold
        {"pay 2147483647", {2147483647}},
        {"pay -2147483648", {-2147483648.0}},
        {"pay 0", {0}},
        {"pay -5", {-5}},
        {"frames 16777219", {16777219}},
        {"tap 0.5 -3.25", {0.5, -3.25}},
        {"\ftap\t1\v2 ", {1, 2}},
        {"wait 1e-2", {static_cast<double>(1e-2F)}},
        {"wait 86400", {86400}},  // a day, the longest wait
        {"drag 1 2 3 4 100000", {1, 2, 3, 4, 100000}},
        {"rtap 30 40.5", {30, 40.5}},
        {"wheel 10 20 -1.5", {10, 20, -1.5}},
        {"wheel 0 0 3", {0, 0, 3}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto script = lark::parseScript(c.text, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        ASSERT_EQ(script->commands.size(), 1u) << c.text;
        // Compares without a tolerance, so a value rounded by even one unit fails.
        EXPECT_EQ(script->commands[0].numbers, c.numbers) << c.text;
    }
}

TEST(ScriptTest, HashInsideALineIsText) {
    // A # opens a comment only as the first character after a line's leading blanks. Later in the
    // line it belongs to the text, which keeps its inner spaces and loses the blanks at both ends,
    // including the \r that a CRLF line ending leaves behind.
    const struct {
        const char* text;
        const char* rest;
    } cases[] = {
        {"message Stage #3 cleared|News #1", "Stage #3 cleared|News #1"},
        {"message #1", "#1"},
        {"  shot /tmp/a#b.png  ", "/tmp/a#b.png"},
        {"dump out#.json\r", "out#.json"},
        {"\v\fmessage \f a#b \v", "a#b"},  // every blank the words are split at is trimmed
    };
    for (const auto& c : cases) {
        std::string error;
        const auto script = lark::parseScript(c.text, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        ASSERT_EQ(script->commands.size(), 1u) << c.text;
        EXPECT_EQ(script->commands[0].rest, c.rest);
    }
}

TEST(ScriptTest, BadLinesAreNamedByNumber) {
    // The spelling decides, not the value: 1e3 equals 1000 yet is no whole number for pay. The
    // entire word has to be numeric, so 12coins fails instead of being read as 12. A number too
    // long for any integer type is still reported as out of range. In "tap 1 2 # here" the # and
    // the word after it count as arguments, making four, and the message adds a hint about
    // comments.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"tap 1\n", "1: wrong number of arguments for tap"},
        {"frames 3\njump 1 2\n", "2: unknown command 'jump'"},
        {"\n\ndown 1 x\n", "3: 'x' is not a number"},
        {"dump\n", "1: dump needs an argument"},
        {"drag 1 2 3\n", "1: wrong number of arguments for drag"},
        {"tap 1 2 # here\n",
         "1: wrong number of arguments for tap (a comment takes a line of its own)"},
        {"pay 1.5\n", "1: '1.5' is not a whole number"},
        {"pay 1e3\n", "1: '1e3' is not a whole number"},
        {"frames 0x10\n", "1: '0x10' is not a number"},
        {"pay 2147483648\n", "1: '2147483648' is out of range (-2147483648 to 2147483647)"},
        {"pay -99999999999999999999\n",
         "1: '-99999999999999999999' is out of range (-2147483648 to 2147483647)"},
        {"pay ten\n", "1: 'ten' is not a number"},
        {"pay 12coins\n", "1: '12coins' is not a number"},
        {"drag 1 2 3 4 2.5\n", "1: '2.5' is not a whole number"},
        {"tap nan 2\n", "1: 'nan' is not a finite number within ±3.4e38"},
        {"wait inf\n", "1: 'inf' is not a finite number within ±3.4e38"},
        {"move 1e39 0\n", "1: '1e39' is not a finite number within ±3.4e38"},
        {"tap 1,5 2\n", "1: '1,5' is not a number"},
        {"rtap 1\n", "1: wrong number of arguments for rtap"},
        {"wheel 1 2\n", "1: wrong number of arguments for wheel"},
        {"wheel 1 2 up\n", "1: 'up' is not a number"},
        {"key\n", "1: wrong number of arguments for key"},
        {"key ctrl z\n", "1: wrong number of arguments for key"},
        {"key tab # next\n",
         "1: wrong number of arguments for key (a comment takes a line of its own)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(lark::parseScript(c.text, error)) << c.text;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // as well.
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptTest, KeysAreNamedAsSdlNamesThemWithModifiersJoinedByPlus) {
    using lark::KeyCode;
    using lark::KeyMods;
    // The last part between plus signs is the key and the parts before it are modifiers:
    // ctrl+shift+z gives Z with ctrl and shift set. Neither the order of modifiers nor upper and
    // lower case matters. Several names share a code: escape and backspace both give Back, return
    // and enter both give Enter.
    const struct {
        const char* text;
        KeyCode key;
        KeyMods mods;
    } cases[] = {
        {"key tab", KeyCode::Tab, {}},
        {"key right", KeyCode::Right, {}},
        {"key left", KeyCode::Left, {}},
        {"key up", KeyCode::Up, {}},
        {"key down", KeyCode::Down, {}},
        {"key space", KeyCode::Space, {}},
        {"key shift+space", KeyCode::Space, {.shift = true}},
        {"key ctrl+z", KeyCode::Z, {.ctrl = true}},
        {"key ctrl+shift+z", KeyCode::Z, {.shift = true, .ctrl = true}},
        {"key Control+Shift+Z", KeyCode::Z, {.shift = true, .ctrl = true}},
        {"key alt+shift+ctrl+a", KeyCode::A, {.shift = true, .ctrl = true, .alt = true}},
        {"key a", KeyCode::A, {}},
        {"key M", KeyCode::M, {}},
        {"key escape", KeyCode::Back, {}},
        {"key backspace", KeyCode::Back, {}},
        {"key return", KeyCode::Enter, {}},
        {"key Enter", KeyCode::Enter, {}},
        {"key menu", KeyCode::Menu, {}},
        {"  key\tTAB  ", KeyCode::Tab, {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto script = lark::parseScript(c.text, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        ASSERT_EQ(script->commands.size(), 1u) << c.text;
        EXPECT_EQ(script->commands[0].key, c.key) << c.text;
        // Compares the full set of modifiers, so one that is set without being asked for fails
        // too.
        EXPECT_EQ(script->commands[0].mods, c.mods) << c.text;
    }
}

TEST(ScriptTest, UnknownKeysAndModifiersAreRefusedByName) {
    // Position decides what a part is taken for, so z+ctrl complains of a modifier 'z' and not of
    // the key. An empty part is refused like an unknown one: "ctrl+" has an empty key, "+z" an
    // empty modifier. The message repeats the word in the case it was written in, and adds the
    // whole combination when there is one.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"key f1\n", "1: unknown key 'f1'"},
        {"wait 1\nkey Shift\n", "2: unknown key 'Shift'"},
        {"key ctrl+zz\n", "1: unknown key 'zz' in 'ctrl+zz'"},
        {"key meta+z\n", "1: unknown modifier 'meta' in 'meta+z'"},
        {"key ctrl+Super+z\n", "1: unknown modifier 'Super' in 'ctrl+Super+z'"},
        {"key z+ctrl\n", "1: unknown modifier 'z' in 'z+ctrl'"},
        {"key ctrl+\n", "1: unknown key '' in 'ctrl+'"},
        {"key +z\n", "1: unknown modifier '' in '+z'"},
        {"key 1\n", "1: unknown key '1'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(lark::parseScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// A wait past a day overflowed the frame count and waited no time at all, and a drag of
// billions of steps never ended: both are refused before anything runs.
TEST(ScriptTest, WaitsAndDragsThatCouldNotRunToTheirEndAreRefused) {
    // The limits themselves are allowed: wait 86400 and a drag of 100000 steps parse in the number
    // test above, while 86400.5 and 100001 fail here. 2000000000 fits the whole-number range, so
    // it is the step limit that refuses it.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1e30\n", "1: wait 1e30 is longer than a day (86400 s)"},
        {"tap 1 2\nwait 86400.5\n", "2: wait 86400.5 is longer than a day (86400 s)"},
        {"drag 1 2 3 4 2000000000\n", "1: a drag of 2000000000 steps is more than 100000"},
        {"drag 1 2 3 4 100001\n", "1: a drag of 100001 steps is more than 100000"},
        {"drag 1 2 3 4 16777217\n", "1: a drag of 16777217 steps is more than 100000"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(lark::parseScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

TEST(ScriptTest, ALineOver64KBIsRefusedByNumberBeforeItIsRead) {
    // The length leaves out the newline but counts everything else: "message " is 8 bytes, the x's
    // 70000 and "|T" 2, which makes 70010. Blank lines and comments get no exemption, so 65537
    // spaces are refused as well.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"wait 1\nmessage " + std::string(70000, 'x') + "|T\n",
         "2: the line is 70010 bytes long, "
         "more than 65536"},
        {std::string(65537, ' ') + "\n", "1: the line is 65537 bytes long, more than 65536"},
        {"#" + std::string(65536, '#'), "1: the line is 65537 bytes long, more than 65536"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(lark::parseScript(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The 8 bytes of "message " and the rest make exactly 65536, the longest line accepted.
    EXPECT_TRUE(lark::parseScript("message " + std::string(65536 - 8, 'x'), error)) << error;
}

TEST(ScriptTest, AnErrorQuotesOnlyAShortPrefixOfALongWord) {
    const std::string eighty(80, 'w');
    // A quote is cut after 80 characters and ends in "…", while a word of exactly 80 is shown
    // whole. The cut applies to each quote by itself: the key shows 80 k's, but the combination
    // shows 75 because "ctrl+" takes five places. The words of 60000 stay below the line limit, so
    // the word is what gets reported. Bytes that are not valid UTF-8 come out as U+FFFD, one for
    // each of the two here.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {std::string(60000, 'w') + " 1 2", "1: unknown command '" + eighty + "…'"},
        {"tap " + std::string(60000, '9') + "x 1",
         "1: '" + std::string(80, '9') + "…' is not a number"},
        {"key ctrl+" + std::string(5000, 'k'),
         "1: unknown key '" + std::string(80, 'k') + "…' in 'ctrl+" + std::string(75, 'k') + "…'"},
        {"\xFF\xFEzz", "1: unknown command '\uFFFD\uFFFDzz'"},
        {eighty, "1: unknown command '" + eighty + "'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(lark::parseScript(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}
