/*
 * Renders text with emoji through SdlFonts and compares the pixels with the sizes that measure()
 * reports, so that layout and drawing cannot drift apart. The text is white, which makes colour
 * the sign of an emoji picture: colouredInk finds the box of those pixels, and widths measured for
 * parts of the string tell which columns the box may fill. Other tests compare with SDL_ttf's own
 * output when the emoji font is missing, and cover joined sequences, emoji without letters and
 * wrapped text. The tests read fonts installed on the system.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/SdlFonts.h"

namespace lark {
namespace {

using namespace testing_sdl;

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The three channels are equal, so even the soft edges of letters stay grey and have no spread
// between channels.
constexpr Color3B kWhite{255, 255, 255};
constexpr float kSize = 40;

/// Where a surface has ink of a colour: the box of those pixels and how many there are.
struct Ink {
    int count = 0;
    // The box starts inside out, so the first pixel found replaces all four values. With no ink it
    // stays that way, and right - left is negative.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

/// Ink that is not grey: with white text only an emoji's picture has any.
Ink colouredInk(const SDL_Surface& s) {
    Ink ink;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const SDL_Color p = pixelAt(s, x, y);
            const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            // Faint edge pixels are skipped, and so is anything close to grey: 255, 200, 60 has a
            // spread of 195 and counts, while 200, 200, 200 has 0 and does not.
            if (p.a < 128 || spread < 60)
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

/// The lowest row of grey ink in the columns before `column`: the letters' baseline.
int lowestGreyRow(const SDL_Surface& s, int column) {
    // Only alpha is tested, so `column` must lie left of the first picture. Rows grow downwards,
    // which makes the largest y the lowest row; -1 means no ink was found.
    int lowest = -1;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < std::min(column, s.w); ++x) {
            if (pixelAt(s, x, y).a > 128)
                lowest = std::max(lowest, y);
        }
    }
    return lowest;
}

float widthOf(SdlFonts& fonts, const std::string& text, const char* font) {
    return fonts.measure(text, font, kSize, {}).size.width;
}

struct EmojiCase {
    const char* before;  // letters the label's font has
    const char* emoji;   // a sequence it has not
    const char* font;    // empty: a system font
};

constexpr EmojiCase kEmojiCases[] = {
    {"Hi ", "\U0001F389", kLatinFont},
    {"H", "\U0001F44D\U0001F3FD", kLatinFont},  // a thumb with its skin tone
    {"恭喜", "\U0001F381", ""},
    {"Win", "\U0001F1F9\U0001F1FC", ""},  // a flag
};

TEST(EmojiText, ColourPicturesStandWhereTheFontHasNoGlyphAndMeasureAsDrawn) {
    SdlFonts fonts(kEmojiFont);
    for (const EmojiCase& c : kEmojiCases) {
        // The "!" puts a letter after the picture as well, so the picture has to fit between two
        // runs of text.
        const std::string text = std::string(c.before) + c.emoji + "!";
        const SurfacePtr shown{fonts.render(text, c.font, kSize, kWhite), SDL_FreeSurface};
        ASSERT_NE(shown, nullptr) << text;
        EXPECT_EQ(widthOf(fonts, text, c.font), static_cast<float>(shown->w)) << text;
        // The picture fills the columns measured for it, and nothing else is coloured.
        const float from = widthOf(fonts, c.before, c.font);
        // The widths with and without the emoji bound its columns: if "Hi " measures 60 and "Hi "
        // with the emoji 110, coloured ink must lie from 60 up to but not including 110, and span
        // more than 30.
        const float to = widthOf(fonts, std::string(c.before) + c.emoji, c.font);
        const Ink ink = colouredInk(*shown);
        EXPECT_GT(ink.count, 200) << text;
        EXPECT_GE(static_cast<float>(ink.left), from) << text;
        EXPECT_LT(static_cast<float>(ink.right), to) << text;
        EXPECT_GT(static_cast<float>(ink.right - ink.left), (to - from) * 0.6f) << text;
        // Scaled to the line, on the letters' baseline (a picture dips a little below it).
        const int baseline = lowestGreyRow(*shown, static_cast<int>(from));
        EXPECT_GT(ink.bottom - ink.top, shown->h / 2) << text;
        EXPECT_GE(ink.bottom, baseline - 2) << text;
        EXPECT_LE(ink.bottom, baseline + shown->h / 5) << text;
    }
}

TEST(EmojiText, WithoutTheEmojiFontTextDrawsAsTheFontAloneWould) {
    // No path and a path that does not open must both leave the label's font to draw the whole
    // text.
    for (const char* missing : {"", "/nonexistent/NotoColorEmoji.ttf"}) {
        SdlFonts fonts(missing);
        const std::string text = "Hi \U0001F389 you";
        const SurfacePtr shown{fonts.render(text, kLatinFont, kSize, kWhite), SDL_FreeSurface};
        // The reference comes straight from SDL_ttf with the same font file and size, so any
        // difference in pixels comes from SdlFonts.
        TTF_Font* font = TTF_OpenFont(kLatinFont, static_cast<int>(kSize));
        ASSERT_NE(font, nullptr);
        const SurfacePtr plain{TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255}),
                               SDL_FreeSurface};
        // The rendered surface holds its own pixels, so the font can be closed now, before an
        // ASSERT could return and leave it open.
        TTF_CloseFont(font);
        ASSERT_NE(shown, nullptr) << missing;
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(samePixels(*shown, *plain)) << missing;
        EXPECT_EQ(widthOf(fonts, text, kLatinFont), static_cast<float>(plain->w)) << missing;
        EXPECT_EQ(colouredInk(*shown).count, 0) << missing;
    }
}

struct SameWidthCase {
    const char* name;
    const char* text;
    const char* drawnAs;  // what it must take no more room than
    const char* font;
};

TEST(EmojiText, SequencesDrawOnePictureAndSelectorsAndJoinersNoBoxes) {
    SdlFonts fonts(kEmojiFont);
    // The widths must match exactly. Three family members drawn one by one would be wider than the
    // single woman, and a box drawn for a selector or joiner would widen the letters.
    const SameWidthCase cases[] = {
        {"skin tone", "\U0001F44D\U0001F3FD", "\U0001F44D", kLatinFont},
        {"joined family", "\U0001F469\u200D\U0001F469\u200D\U0001F467", "\U0001F469", ""},
        {"selector after a letter", "简单\uFE0F", "简单", ""},
        {"selector after an emoji", "\U0001F381\uFE0F", "\U0001F381", ""},
        {"joiner between letters", "简\u200D单", "简单", ""},
        {"stray joiner", "ab\u200D", "ab", kLatinFont},
    };
    for (const SameWidthCase& c : cases) {
        EXPECT_EQ(widthOf(fonts, c.text, c.font), widthOf(fonts, c.drawnAs, c.font)) << c.name;
    }
}

TEST(EmojiText, EmojiAloneAreAsTallAsALineOfText) {
    SdlFonts fonts(kEmojiFont);
    // Emoji alone bring no letter to set the line's height, so a line of plain letters at the same
    // size gives the height to expect.
    const SurfacePtr letters{fonts.render("ab", "", 32, kWhite), SDL_FreeSurface};
    for (const char* emoji : {"\U0001F389\U0001F381", "\U0001F44D\U0001F3FD"}) {
        const SurfacePtr shown{fonts.render(emoji, "", 32, kWhite), SDL_FreeSurface};
        ASSERT_NE(shown, nullptr) << emoji;
        EXPECT_EQ(shown->h, letters->h) << emoji;
        EXPECT_GT(colouredInk(*shown).count, 100) << emoji;
    }
}

TEST(EmojiText, WrappedAndCutTextWithEmojiMeasuresAsItRenders) {
    SdlFonts fonts(kEmojiFont);
    const std::string text =
        "恭喜\U0001F389獲得150金幣\U0001F44D\U0001F3FD 分享給朋友 \U0001F381\U0001F381 Well done "
        "\U0001F469\u200D\U0001F469\u200D\U0001F467 you cleared it \U0001F1F9\U0001F1FC";
    for (const TextLayout layout :
         {TextLayout{200, 0, TextAlign::Centre}, TextLayout{160, 2, TextAlign::Left}}) {
        const TextExtent measured = fonts.measure(text, "", kSize, layout);
        const SurfacePtr shown{fonts.render(text, "", kSize, kWhite, layout), SDL_FreeSurface};
        ASSERT_NE(shown, nullptr);
        // Without this a text that never wrapped could pass the size checks below, and they would
        // show nothing about several lines.
        EXPECT_GT(measured.lines, 1);
        EXPECT_LE(measured.size.width, layout.wrapWidth);
        EXPECT_EQ(measured.size.width, static_cast<float>(shown->w));
        EXPECT_EQ(measured.size.height, static_cast<float>(shown->h));
        EXPECT_GT(colouredInk(*shown).count, 200);
    }
}

}  // namespace
}  // namespace lark
