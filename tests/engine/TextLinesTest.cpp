// Where texts break into lines and where a text too long for its lines is cut.
#include "engine/services/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lark {
namespace {

// A font of whole units: a CJK character 2 wide, anything else (the ellipsis too) 1.
float units(std::string_view line) {
    float width = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto lead = static_cast<unsigned char>(line[at]);
        // The lead byte alone gives the UTF-8 length. Malformed bytes get a length too: a stray
        // continuation byte counts as 2, 0xFF as 4.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Every CJK character of these cases takes three bytes from E3 to E9; the ellipsis
        // (E2) and full-width punctuation (EF) stay narrow or wide as they are.
        width += (lead >= 0xE3 && lead <= 0xE9) || lead == 0xEF ? 2 : 1;
        // A sequence cut short can carry this past the end. The loop condition then stops before
        // another byte is read.
        at += length;
    }
    return width;
}

using Lines = std::vector<std::string>;

struct BreakCase {
    const char* what;
    const char* text;
    // In the units of the measuring function; 0 sets no limit, so only the text's own breaks
    // count.
    float width;
    // 0 allows any number of lines; otherwise text left over is cut and the ellipsis has to fit
    // within the width.
    int maxLines;
    Lines lines;
};

TEST(TextLines, BreakWhereEachScriptAllowsAndCutWithAnEllipsis) {
    // Widths add up in units: "ccc dd" is 6 and the ellipsis makes 7, just fitting. In "一二，三四" at
    // 4, "一二" would fit, but the comma would then start a line, so "二" moves down with it.
    const BreakCase cases[] = {
        {"no width: only its own breaks", "one two three", 0, 0, {"one two three"}},
        {"Latin at spaces", "aaa bbb ccc", 7, 0, {"aaa bbb", "ccc"}},
        {"the spaces at a break are dropped", "aaa    bbb", 5, 0, {"aaa", "bbb"}},
        {"a line exactly the width", "aaaa bbbb", 4, 0, {"aaaa", "bbbb"}},
        {"a word longer than a line breaks inside it", "abcdefghij", 4, 0, {"abcd", "efgh", "ij"}},
        {"a long word after a short one starts its own line",
         "ab cdefghij",
         4,
         0,
         {"ab", "cdef", "ghij"}},
        {"CJK between any two characters", "恭喜獲得金幣", 4, 0, {"恭喜", "獲得", "金幣"}},
        {"CJK fills each line", "恭喜獲得金幣", 7, 0, {"恭喜獲", "得金幣"}},
        {"closing punctuation never starts a line", "一二，三四", 4, 0, {"一", "二，", "三四"}},
        {"opening punctuation never ends a line", "一「二三」", 4, 0, {"一", "「二", "三」"}},
        {"digits stay together, CJK breaks around them", "獲得150金幣", 8, 0, {"獲得150", "金幣"}},
        {"own line breaks, CRLF too, and empty lines", "a\r\n\nb c", 1, 0, {"a", "", "b", "c"}},
        {"narrower than one character: one a line", "abc", 0.5f, 0, {"a", "b", "c"}},
        {"cut: the last line fills up before the ellipsis",
         "aaa bbb ccc ddd eee",
         7,
         2,
         {"aaa bbb", "ccc dd\u2026"}},
        {"cut: no space before the ellipsis", "aaa bbbb", 5, 1, {"aaa\u2026"}},
        {"cut inside a long word", "1234567890", 5, 1, {"1234\u2026"}},
        {"cut CJK", "恭喜獲得金幣", 5, 1, {"恭喜\u2026"}},
        {"cut at own breaks with no width", "a\nb\nc", 0, 2, {"a", "b\u2026"}},
        {"cut at a paragraph's end keeps its words", "ab\ncd", 3, 1, {"ab\u2026"}},
        {"nothing to cut", "aaa bbb", 7, 1, {"aaa bbb"}},
        {"too narrow for anything but the ellipsis", "abc def", 1, 1, {"\u2026"}},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(breakLines(c.text, c.width, c.maxLines, units), c.lines) << c.what;
}

TEST(TextLines, EveryByteOfMalformedTextStaysInItsLines) {
    // By units, "ab\xFF\xC3" is 3 wide, as \xFF is taken to span what follows, while "cd\xE6\x81"
    // is 1 + 1 + 2 = 4 and has to be broken again.
    const std::string text = "ab\xFF\xC3 cd\xE6\x81";
    const Lines lines = breakLines(text, 3, 0, units);
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    // Joining leaves open where the lines break; only the space dropped at a break is missing. The
    // literal is in two pieces because \xC3 followed directly by "cd" would read as one longer hex
    // escape.
    EXPECT_EQ(joined,
              "ab\xFF\xC3"
              "cd\xE6\x81");
    for (const std::string& line : lines)
        EXPECT_LE(units(line), 3) << line;
}

TEST(TextLines, WideCharactersAreTheSquareOnes) {
    for (const char32_t wide : {U'金', U'幣', U'简', U'ア', U'한', U'，', U'\U00020000'})
        EXPECT_TRUE(isWideCharacter(wide)) << static_cast<unsigned>(wide);
    // Being outside ASCII is not enough to be wide: the ellipsis, é and the no-break space stay
    // narrow.
    for (const char32_t narrow : {U'a', U'0', U' ', U'\u2026', U'é', U'\u00A0'})
        EXPECT_FALSE(isWideCharacter(narrow)) << static_cast<unsigned>(narrow);
}

}  // namespace
}  // namespace lark
