// Text from outside made valid UTF-8 and cut to a size, and the event log's lines valid JSON
// whatever bytes they carry.

#include "engine/services/Utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/services/EventLog.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JsonLine.h"

namespace {

using namespace std::string_literals;

// U+FFFD is 1111 111111 111101 in binary, which UTF-8 spreads over the three bytes EF BF BD.
constexpr const char* kFffd = "\xEF\xBF\xBD";

struct BadText {
    const char* name;
    std::string bytes;
    std::string valid;  // what it becomes
};

// Each byte that does not start a valid sequence stands alone as one U+FFFD.
std::vector<BadText> badTexts() {
    // As a std::string it can be joined with + to a literal or to itself, which two plain
    // character pointers cannot.
    const std::string r = kFffd;
    // The count of replacements follows the bytes, not the sequence that was cut: E4 B8 starts a
    // three-byte character and gives two U+FFFD, not one. The NUL rows need the s suffix, since a
    // std::string built from a plain literal would end at the NUL and the byte under test would be
    // lost.
    return {
        {"lone continuation byte", "a\x80z", "a" + r + "z"},
        {"run of continuation bytes", "\x80\xBF\x9F", r + r + r},
        {"overlong slash in two bytes", "\xC0\xAF", r + r},
        {"overlong NUL in two bytes", "\xC1\x80", r + r},
        {"overlong in three bytes", "\xE0\x80\xAF", r + r + r},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", r + r + r + r},
        {"high surrogate in UTF-8", "\xED\xA0\x80", r + r + r},
        {"low surrogate in UTF-8", "x\xED\xBF\xBFy", "x" + r + r + r + "y"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"two-byte sequence cut at the end", "ab\xC3", "ab" + r},
        {"three-byte sequence cut at the end", "\xE4\xB8", r + r},
        {"four-byte sequence cut at the end", "\xF0\x9F\x98", r + r + r},
        {"lead byte before ASCII", "\xE4z", r + "z"},
        {"0xFF", "\xFF", r},
        {"0xFE and 0xFF", "\xFE\xFF", r + r},
        {"embedded NUL", "before\0after"s, "before" + r + "after"},
        {"NUL alone", "\0"s, r},
    };
}

TEST(Utf8Test, EachBadByteAndNulBecomesOneReplacement) {
    for (const auto& c : badTexts()) {
        SCOPED_TRACE(c.name);
        // NUL counts as invalid here although UTF-8 itself can encode it, so a check that follows
        // the encoding rules alone would fail the two NUL rows.
        EXPECT_FALSE(lark::isValidUtf8(c.bytes));
        EXPECT_EQ(lark::validUtf8(c.bytes), c.valid);
        EXPECT_TRUE(lark::isValidUtf8(c.valid));
    }
}

TEST(Utf8Test, ValidTextComesBackUnchanged) {
    // These sit right beside rows of the bad table: F4 8F BF BF passes where F4 90 80 80 does not,
    // and EE 80 80 follows ED BF BF, the last surrogate. Tab and newline stay as they are, unlike
    // NUL.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "恭喜獲得945金幣",
        "emoji \xF0\x9F\x98\x80 and U+FFFD " + std::string(kFffd),
        "\xF4\x8F\xBF\xBF",  // U+10FFFF, the last code point
        "\xEE\x80\x80",      // U+E000, just past the surrogates
        "tab\tand\nnewline"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(lark::isValidUtf8(text));
        EXPECT_EQ(lark::validUtf8(text), text);
    }
}

TEST(Utf8Test, BoundedKeepsWholeCodePointsAndEndsWithAnEllipsis) {
    struct Case {
        std::string text;
        // Counted in code points, not bytes, and without the ellipsis: 漢字漢字 at 2 keeps six bytes
        // and then adds the "…".
        std::size_t most;
        std::string expected;
    };
    // Bad bytes are replaced before counting: a, FF, b, c at 2 keeps "a" and one U+FFFD, then the
    // ellipsis. That literal is split because b and c are hex digits and would be read as part of
    // the \xFF escape.
    const Case cases[] = {
        {"short", 10, "short"},
        {"exact", 5, "exact"},
        {"longer", 3, "lon…"},
        {"漢字漢字", 2, "漢字…"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80…"},
        {"a\xFF"
         "bc",
         2, "a" + std::string(kFffd) + "…"},
        {"a\0b"s, 5, "a" + std::string(kFffd) + "b"},
        {"anything", 0, "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lark::boundedUtf8(c.text, c.most), c.expected);
    }
}

class EventLogLineTest : public larktest::EngineTest {
  protected:
    void TearDown() override {
        // The log is one shared instance, so it is closed here even when an ASSERT has left the
        // test early. After writtenLines this is a second close, which must do no harm.
        lark::EventLog::getInstance().close();
        EngineTest::TearDown();
    }
    std::vector<std::string> writtenLines(const std::string& path) {
        // Closing first means the reader does not depend on when the log flushes its lines.
        lark::EventLog::getInstance().close();
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(EventLogLineTest, EveryLineIsAJsonObjectWhateverTheBytes) {
    const std::string path = (dataDir() / "events.jsonl").string();
    ASSERT_TRUE(lark::EventLog::getInstance().open(path));
    std::vector<BadText> texts = badTexts();
    // These bytes are valid UTF-8 but include a quote, a backslash and control characters, which
    // JSON allows in a string only when escaped. The last field stays empty because this test does
    // not read it.
    texts.push_back({"control characters", "\x01\x1F\x7F\"\\\b\f", ""});
    for (const auto& c : texts) {
        // As key and as value: a field name may come from outside too.
        lark::EventLog::getInstance().write("bytes", {{"text", c.bytes}, {c.bytes, c.bytes}});
    }
    const auto lines = writtenLines(path);
    // One line for each write is what lets index i pair a line with its text, so a mismatch has to
    // stop the test before texts[i] is read.
    ASSERT_EQ(lines.size(), texts.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(texts[i].name);
        EXPECT_TRUE(larktest::isJsonObjectLine(lines[i])) << lines[i];
    }
}

}  // namespace
