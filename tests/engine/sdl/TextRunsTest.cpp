/*
 * Checks how splitRuns cuts a line of UTF-8 text into runs, each for one font and flagged true
 * when that is the emoji font. Two predicates take the place of the fonts, so which characters
 * each font has is fixed here and no font file is read. One table is run twice, with and without
 * the joining of sequences; two further tests cover a missing emoji font and a line that the
 * label's font covers in full.
 */
#include "engine/backends/sdl/TextRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lark {
namespace {

// A label font with Latin, CJK and one monochrome emoji, and an emoji font with the emoji
// and the keycap bases, as Debian's fonts are.
bool inFont(char32_t c) {
    return c < 0x250 || (c >= 0x4E00 && c <= 0x9FFF) || c == 0x2026 || c == 0x1F600;
}

bool inEmoji(char32_t c) {
    // Digits are in the label's font too, so in the keycap case it is what follows the 1 that
    // sends it to the emoji font. The selectors U+FE0E and U+FE0F are in neither font, and nor is
    // the heart U+2764.
    const std::u32string extra = U"#*0123456789\u20E3\u200D";
    return c >= 0x1F000 || extra.find(c) != std::u32string::npos || (c >= 0xE0020 && c <= 0xE007F);
}

bool inNoEmoji(char32_t /*c*/) {
    return false;
}

struct RunCase {
    const char* name;
    const char* line;
    std::vector<TextRun> shaped;    // with a font that joins sequences
    std::vector<TextRun> unshaped;  // without: the parts one by one
};

TEST(SplitRuns, SequencesGoToTheEmojiFontWhereTheLabelsFontCannotDrawThem) {
    // The expected texts leave out the selectors: 1, U+FE0F, U+20E3 becomes 1, U+20E3. A joiner
    // stays only inside a sequence kept as one run: the family holds both of its joiners when
    // shaped and loses them when split into three. A run with no flag given belongs to the label's
    // font.
    const RunCase cases[] = {
        {"plain text stays one run", "Hello 金幣!", {{"Hello 金幣!"}}, {{"Hello 金幣!"}}},
        {"a missing emoji between words",
         "Hi \U0001F389 you",
         {{"Hi "}, {"\U0001F389", true}, {" you"}},
         {{"Hi "}, {"\U0001F389", true}, {" you"}}},
        {"neighbouring emoji are runs of their own",
         "\U0001F389\U0001F381",
         {{"\U0001F389", true}, {"\U0001F381", true}},
         {{"\U0001F389", true}, {"\U0001F381", true}}},
        {"the font's own emoji stays in the font",
         "a\U0001F600",
         {{"a\U0001F600"}},
         {{"a\U0001F600"}}},
        {"a selector 16 asks for the colour one",
         "a\U0001F600\uFE0F",
         {{"a"}, {"\U0001F600", true}},
         {{"a"}, {"\U0001F600", true}}},
        {"a selector 15 is dropped, the font keeps it",
         "\U0001F600\uFE0E!",
         {{"\U0001F600!"}},
         {{"\U0001F600!"}}},
        {"a skin tone joins its hand",
         "\U0001F44D\U0001F3FD",
         {{"\U0001F44D\U0001F3FD", true}},
         {{"\U0001F44D", true}, {"\U0001F3FD", true}}},
        {"a joined family is one picture, or its members",
         "\U0001F469\u200D\U0001F469\u200D\U0001F467.",
         {{"\U0001F469\u200D\U0001F469\u200D\U0001F467", true}, {"."}},
         {{"\U0001F469", true}, {"\U0001F469", true}, {"\U0001F467", true}, {"."}}},
        {"a joiner with a selector inside",
         "\u2764\uFE0F\u200D\U0001F525",
         // The heart is not in the emoji font here: each part where it is found.
         {{"\u2764"}, {"\U0001F525", true}},
         {{"\u2764"}, {"\U0001F525", true}}},
        {"two flag letters make a flag, a third starts another",
         "\U0001F1F9\U0001F1FC\U0001F1EF",
         {{"\U0001F1F9\U0001F1FC", true}, {"\U0001F1EF", true}},
         {{"\U0001F1F9", true}, {"\U0001F1FC", true}, {"\U0001F1EF", true}}},
        {"a keycap", "1\uFE0F\u20E3", {{"1\u20E3", true}}, {{"1", true}, {"\u20E3", true}}},
        {"a joiner between letters is dropped", "a\u200Db", {{"ab"}}, {{"ab"}}},
        {"stray selectors and joiners are dropped", "\uFE0F\u200Dx\u200D", {{"x"}}, {{"x"}}},
        {"neither font has it: the label's font, as before",
         "a\u0E01b",
         {{"a\u0E01b"}},
         {{"a\u0E01b"}}},
        {"an empty line", "", {}, {}},
    };
    for (const RunCase& c : cases) {
        EXPECT_EQ(splitRuns(c.line, inFont, inEmoji, true), c.shaped) << c.name;
        EXPECT_EQ(splitRuns(c.line, inFont, inEmoji, false), c.unshaped) << c.name;
    }
}

TEST(SplitRuns, WithoutAnEmojiFontEverythingStaysInTheLabelsFont) {
    const char* lines[] = {"Hi \U0001F389 you", "\U0001F44D\U0001F3FD",
                           "\U0001F469\u200D\U0001F467\uFE0F"};
    // The joiner and the selector are dropped here as well, even with joining on, so the third
    // line becomes two bare emoji in a single run.
    const char* expected[] = {"Hi \U0001F389 you", "\U0001F44D\U0001F3FD", "\U0001F469\U0001F467"};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const std::vector<TextRun> want = {{expected[i]}};
        EXPECT_EQ(splitRuns(lines[i], inFont, inNoEmoji, true), want) << lines[i];
    }
}

TEST(SplitRuns, PlainTextNeverAsksTheEmojiFont) {
    int asked = 0;
    // Counts by reference, so calls made through a copy of the callback count too. The digits in
    // the line below are in both fonts, so only the order of asking keeps the count at 0.
    const HasGlyph counting = [&asked](char32_t c) {
        ++asked;
        return inEmoji(c);
    };
    splitRuns("Stage 12 · 第3關 …", inFont, counting, true);
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace lark
