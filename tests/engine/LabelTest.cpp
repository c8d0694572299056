// Labels that keep to their boxes: wrapped to a width, cut at a height, or shrunk to a width
// and then cut. The null renderer's font: 0.6 em a Latin character, 1 em a CJK one, lines
// 1.2 em apart.
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "tests/support/EngineTest.h"
#include "tests/support/ShownText.h"

namespace {

using namespace lark;

// The tests read a label in two ways: its own getters answer at once, while the text on the screen
// is read back from the renderer by shown(), which has to run a frame first.
class LabelTest : public larktest::SceneTest {
  protected:
    // The label joins the running scene so that the next frame draws it; without that, shown()
    // would have nothing to read.
    Label* label(const std::string& text, float fontSize) {
        Label* made = Label::createWithSystemFont(text, "", fontSize);
        made->setPosition(360, 568);
        scene()->addChild(made);
        return made;
    }
    // Call this after the last change to the label, since a frame has to pass before the renderer
    // holds the new text.
    std::string shown(const Label& label) {
        runFrames(1);
        return larktest::shownText(renderer(), label);
    }
};

// The expected outcome for a label of 40 px in a box 120 wide: shownSize is the font size after
// shrinking, and shown is the text after a cut, if there was one.
struct FitCase {
    const char* text;
    float shownSize;
    const char* shown;
};

// Sizes come down in whole pixels: six digits at 34 would take 122.4, so 33 is the largest that
// fits. At the floor of 24, seven digits take 100.8 and leave 19.2 for the ellipsis, while eight
// take 115.2 and leave only 4.8.
TEST_F(LabelTest, ShrinksToItsMaxWidthDownToItsSmallestSizeThenCutsWithAnEllipsis) {
    // 40 px: 24 a digit; the box takes 120, the font goes down to 24 (14.4 a digit).
    const FitCase cases[] = {
        {"300", 40, "300"},
        {"12345", 40, "12345"},              // exactly the width
        {"123456", 33, "123456"},            // 118.8
        {"1234567", 28, "1234567"},          // 117.6
        {"12345678", 25, "12345678"},        // 120
        {"123456789", 24, "1234567\u2026"},  // 129.6 at the floor: cut
        {"1234567890", 24, "1234567\u2026"},
        {"300", 40, "300"},  // back to full size after a long one
    };
    // One label serves all the rows, so each row also checks that fitting starts again from 40 px
    // and not from the size the row before it left.
    Label* coins = label("", 40);
    coins->setMaxWidth(120, 24);
    for (const FitCase& c : cases) {
        coins->setString(c.text);
        EXPECT_EQ(coins->getShownFontSize(), c.shownSize) << c.text;
        EXPECT_LE(coins->getContentSize().width, 120) << c.text;
        EXPECT_EQ(shown(*coins), c.shown) << c.text;
        // The size asked for is kept apart from the size shown; the shrinking must not overwrite
        // it, or the last row could not return to 40.
        EXPECT_EQ(coins->getFontSize(), 40);
    }
}

// Seven digits take 7 x 24 = 168 at full size. At 28 they take 117.6 and at 29 they would take
// 121.8, so 28 is the answer. A width of zero means no limit, whatever smallest size comes with
// it.
TEST_F(LabelTest, AMaxWidthSetAfterTheTextFitsItAtOnceAndZeroLiftsIt) {
    Label* coins = label("1234567", 40);
    EXPECT_EQ(coins->getContentSize().width, 168);
    coins->setMaxWidth(120, 24);
    EXPECT_EQ(coins->getShownFontSize(), 28);
    coins->setMaxWidth(0, 24);
    EXPECT_EQ(coins->getShownFontSize(), 40);
    EXPECT_EQ(coins->getContentSize().width, 168);
}

// A width of 130 holds ten Latin characters (120). "received 50" is eleven, so the number moves to
// the next line, and the path, having no space, breaks after every tenth character. In the CJK row
// "恭喜獲得150" takes 80 + 36 = 116, and one more character would make 136.
TEST_F(LabelTest, WrapsToItsWidthLatinAtSpacesAndCjkAnywhere) {
    const struct {
        const char* text;
        float width;
        const char* shown;
    } cases[] = {
        // 20 px: 12 a Latin character, 20 a CJK one.
        {"You have received 50 coins", 130, "You have\nreceived\n50 coins"},
        {"粉絲團按讚, 恭喜獲得150金幣", 130, "粉絲團按讚,\n恭喜獲得150\n金幣"},
        {"/home/player/store.sqlite3", 130, "/home/play\ner/store.s\nqlite3"},
        {"short", 130, "short"},
    };
    for (const auto& c : cases) {
        Label* text = label("", 20);
        text->setWrapWidth(c.width);
        text->setString(c.text);
        EXPECT_LE(text->getContentSize().width, c.width) << c.text;
        EXPECT_EQ(shown(*text), c.shown) << c.text;
        const int lines = text->getLineCount();
        EXPECT_EQ(text->getContentSize().height, 24.f * static_cast<float>(lines)) << c.text;
    }
}

// 80 / 24 leaves room for three whole lines. The cut goes by characters, not words: "five six s"
// takes 120 and leaves 10, too little for the ellipsis, so the letter and the space before it go.
TEST_F(LabelTest, CutsAtTheMostLinesThatFitItsHeight) {
    Label* text = label("", 20);
    text->setWrapWidth(130);
    text->setMaxHeight(80);  // three lines of 24
    text->setString("one two three four five six seven eight nine ten eleven twelve");
    EXPECT_EQ(text->getLineCount(), 3);
    EXPECT_LE(text->getContentSize().height, 80);
    EXPECT_EQ(shown(*text), "one two\nthree four\nfive six\u2026");
    text->setMaxHeight(0);
    EXPECT_EQ(text->getLineCount(), 7);
    // Here "one two t" takes 108 and leaves 22, enough for the ellipsis, so part of the next word
    // stays.
    text->setMaxHeight(10);  // less than a line: the first one stays, cut
    EXPECT_EQ(text->getLineCount(), 1);
    EXPECT_EQ(shown(*text), "one two t\u2026");
}

// Six CJK characters at 40 and three digits at 24 make 240 + 72 = 312, on one line of 48. With no
// wrap width set, only a line break in the text itself starts a new line.
TEST_F(LabelTest, APlainLabelKeepsItsOneLineAndItsOwnBreaks) {
    Label* text = label("恭喜獲得945金幣", 40);
    EXPECT_EQ(text->getContentSize(), (Size{312, 48}));
    EXPECT_EQ(text->getLineCount(), 1);
    text->setString("ab\ncd");
    EXPECT_EQ(text->getContentSize(), (Size{48, 96}));
    EXPECT_EQ(shown(*text), "ab\ncd");
}

// Counts the bytes that do not continue a character (10xxxxxx in UTF-8), so the text must be valid
// UTF-8: "漢…" is six bytes and counts as two.
std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Adds whole units until the length reaches the bytes asked for, so it may run over: 1 << 20 bytes
// of a six-byte unit come to 1048578. The unit must not be empty, or the loop would not end.
std::string repeated(std::string_view unit, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes)
        out += unit;
    return out;
}

// The limit counts characters, not bytes, and the ellipsis comes on top of it. So the kept texts
// are kMost times 3 bytes for CJK and for U+FFFD, which stands in for each bad byte, and times 4
// for emoji. The two-character CJK unit comes out exact only while kMost is even.
TEST_F(LabelTest, KeepsAtMostItsMostCharactersOfAnyTextEndingInAnEllipsis) {
    constexpr std::size_t kMost = Label::kMostCharacters;
    const struct {
        const char* name;
        std::string text;
        std::string kept;
    } cases[] = {
        {"a mebibyte of Latin", std::string(1 << 20, 'x'), std::string(kMost, 'x') + "\u2026"},
        {"a mebibyte of CJK", repeated("漢字", 1 << 20), repeated("漢字", kMost * 3) + "\u2026"},
        {"a mebibyte of emoji", repeated("\U0001F389", 1 << 20),
         repeated("\U0001F389", kMost * 4) + "\u2026"},
        {"exactly the most", std::string(kMost, 'y'), std::string(kMost, 'y')},
        {"one more", std::string(kMost + 1, 'y'), std::string(kMost, 'y') + "\u2026"},
        {"bytes that are not text", std::string(kMost + 5, '\xFF'),
         repeated("\uFFFD", kMost * 3) + "\u2026"},
    };
    for (const auto& c : cases) {
        Label* text = label(c.text, 20);
        EXPECT_EQ(text->getString(), c.kept) << c.name;
        text->setWrapWidth(600);
        // A text of n lines gains at most n - 1 line breaks and one ellipsis, which together make
        // the n allowed above the limit.
        EXPECT_LE(codePoints(shown(*text)), kMost + text->getLineCount()) << c.name;
        // The limit has to hold on both ways in, at creation and in setString.
        Label* later = label("", 20);
        later->setString(c.text);
        EXPECT_EQ(later->getString(), c.kept) << c.name;
        EXPECT_EQ(codePoints(later->getText()), codePoints(c.kept)) << c.name;
    }
}

}  // namespace
