/*
 * Checks text from font choice to pixels on the screen. The SdlFonts tests render labels to
 * surfaces and look at ink, size and line placement, mostly by comparing two renderings, so that
 * no glyph shapes need to be stored. The last test goes through the renderer instead: it makes a
 * label texture, draws it in a known box, and saves the frame to see where the ink fell.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "engine/backends/sdl/Utf8.h"

namespace lark {
namespace {

using namespace testing_sdl;

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pixels with any ink (the label surfaces are transparent where there is no glyph).
int inkedPixels(const SDL_Surface& s) {
    // Alpha must exceed 64 of 255 to count, so the faint fringe of anti-aliased edges is left out.
    int count = 0;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x)
            count += pixelAt(s, x, y).a > 64 ? 1 : 0;
    }
    return count;
}

// The returned pointer takes over the surface that render made, and stays null when render gave
// none. Size 32 and white are fixed, so two results differ only by text and font.
SurfacePtr rendered(SdlFonts& fonts, const std::string& text, const std::string& font) {
    return {fonts.render(text, font, 32, {255, 255, 255}), SDL_FreeSurface};
}

TEST(SdlFonts, SystemFontCoversEveryCharacterOfEachLanguage) {
    SdlFonts fonts;
    for (const char* text : {"恭喜獲得945金幣", "简单", "Stage 12", "第3關 · 过关!"}) {
        const FontFace face = fonts.systemFaceFor(text);
        ASSERT_FALSE(face.file.empty()) << text;
        // One face has to cover the whole string, including texts that mix Chinese characters with
        // digits or punctuation.
        EXPECT_TRUE(fonts.systemFonts().covers(face, decodeUtf8(text)))
            << text << " got " << face.file;
    }
}

TEST(SdlFonts, ChineseGlyphsAreRealGlyphsNotMissingGlyphBoxes) {
    SdlFonts fonts;
    // A font without CJK draws the same box for every character: the method tells them apart.
    const auto boxA = rendered(fonts, "简", kLatinFont);
    const auto boxB = rendered(fonts, "單", kLatinFont);
    ASSERT_NE(boxA, nullptr);
    ASSERT_NE(boxB, nullptr);
    // This proves the method before it is used: if two different characters did not look alike in
    // this font, comparing with boxA would say nothing about missing glyphs.
    ASSERT_TRUE(samePixels(*boxA, *boxB));

    const char* characters[] = {"恭", "喜", "獲", "得", "金", "幣", "简", "单"};
    std::vector<SurfacePtr> glyphs;
    for (const char* ch : characters) {
        glyphs.push_back(rendered(fonts, ch, ""));
        ASSERT_NE(glyphs.back(), nullptr) << ch;
        // A blank surface would also differ from the box, so some ink is demanded as well.
        EXPECT_GT(inkedPixels(*glyphs.back()), 20) << ch;
        EXPECT_FALSE(samePixels(*glyphs.back(), *boxA)) << ch << " drew a missing-glyph box";
    }
    // Different characters must look different. Each is compared with the first one, which is
    // enough to expose a font that draws one shape for all.
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        EXPECT_FALSE(samePixels(*glyphs[i], *glyphs[0])) << characters[i];
    }
}

TEST(SdlFonts, LineBreaksMakeTallerLabels) {
    SdlFonts fonts;
    const auto one = rendered(fonts, "Line", kLatinFont);
    const auto two = rendered(fonts, "Line\nLine", kLatinFont);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_GE(two->h, one->h * 2 - 2);
}

struct WrapCase {
    const char* text;
    float width;
    // Zero means that no exact line count is expected; any other value is both the limit given to
    // the layout and the count that must come out.
    int maxLines;
};

TEST(SdlFonts, WrappedLinesKeepToTheirWidthAndMeasureAsTheyRender) {
    SdlFonts fonts;
    const WrapCase cases[] = {
        {"You have received 50 coins for share on Facebook", 300, 0},
        {"粉絲團按讚, 恭喜獲得150金幣", 200, 0},
        {"分享游戏给朋友, 恭喜获得50金币", 200, 0},
        {"/home/player/.local/share/larkspan-cube/store.sqlite3", 250, 0},
        {"The saved game was damaged, so a new one was started.", 200, 2},
        {"存檔已損壞，已重新開始。舊存檔移至：/home/player/store", 180, 2},
    };
    for (const WrapCase& c : cases) {
        const TextLayout layout{c.width, c.maxLines, TextAlign::Centre};
        // The text, font, size and layout must be the same here as in the render call below, or
        // the two sizes could not be compared.
        const TextExtent measured = fonts.measure(c.text, "", 34, layout);
        const SurfacePtr shown{fonts.render(c.text, "", 34, {255, 255, 255}, layout),
                               SDL_FreeSurface};
        ASSERT_NE(shown, nullptr) << c.text;
        // Guards the cases themselves: a text that fits on one line would pass the width check
        // without being wrapped.
        EXPECT_GT(measured.lines, 1) << c.text;
        if (c.maxLines > 0) {
            EXPECT_EQ(measured.lines, c.maxLines) << c.text;
        }
        EXPECT_LE(measured.size.width, c.width) << c.text;
        // Exact comparison works on floats here, because pixel counts this small convert to float
        // without rounding.
        EXPECT_EQ(measured.size.width, static_cast<float>(shown->w)) << c.text;
        EXPECT_EQ(measured.size.height, static_cast<float>(shown->h)) << c.text;
        // Each line is on its own rows: one line's height holds less ink than all of them.
        const SurfacePtr oneLine = rendered(fonts, c.text, "");
        // A label of three lines must be taller than two single lines. The single line comes from
        // the helper, so it is rendered at 32 while the label is at 34.
        EXPECT_GT(shown->h, oneLine->h * (measured.lines - 1)) << c.text;
    }
}

TEST(SdlFonts, UnwrappedTextRendersAsOneLineAsBefore) {
    SdlFonts fonts;
    const SurfacePtr laidOut{fonts.render("Stage 12", kLatinFont, 32, {255, 255, 255}, {}),
                             SDL_FreeSurface};
    TTF_Font* font = TTF_OpenFont(kLatinFont, 32);
    ASSERT_NE(font, nullptr);
    // SDL_ttf itself gives the reference size. The surface it returns does not depend on the font,
    // which can therefore be closed before the comparison.
    const SurfacePtr plain{TTF_RenderUTF8_Blended(font, "Stage 12", {255, 255, 255, 255}),
                           SDL_FreeSurface};
    TTF_CloseFont(font);
    ASSERT_NE(laidOut, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(laidOut->w, plain->w);
    EXPECT_EQ(laidOut->h, plain->h);
}

// The first ink column of each row band of a two-line text.
int firstInkColumn(const SDL_Surface& s, int fromRow, int toRow) {
    // Starting one past the last column makes any inked pixel smaller; a band without ink returns
    // the width. The end row is not included.
    int first = s.w;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < s.w; ++x) {
            if (pixelAt(s, x, y).a > 64)
                first = std::min(first, x);
        }
    }
    return first;
}

TEST(SdlFonts, CentredLinesStandInTheMiddleAndLeftOnesAtTheLeft) {
    SdlFonts fonts;
    // Alignment shows only on a line shorter than the widest one, so the short line comes first
    // and is the one measured.
    const char* text = "ab\nabcdefghijkl";
    const SurfacePtr centred{
        fonts.render(text, kLatinFont, 32, {255, 255, 255}, {0, 0, TextAlign::Centre}),
        SDL_FreeSurface};
    const SurfacePtr left{
        fonts.render(text, kLatinFont, 32, {255, 255, 255}, {0, 0, TextAlign::Left}),
        SDL_FreeSurface};
    ASSERT_NE(centred, nullptr);
    ASSERT_NE(left, nullptr);
    const int half = centred->h / 2;
    EXPECT_GT(firstInkColumn(*centred, 0, half), centred->w / 3);
    // A few columns are allowed because a glyph need not begin at the very edge of its cell.
    EXPECT_LT(firstInkColumn(*left, 0, half), 6);
}

using HeadlessLabels = HeadlessBackendTest;

struct LabelCase {
    const char* text;
    const char* font;
    Color3B ink;
};

TEST_F(HeadlessLabels, LabelInksInsideItsBoxAndNowhereElse) {
    const LabelCase cases[] = {
        {"Hello 945", kLatinFont, {255, 255, 255}},
        {"恭喜獲得945金幣", "", {255, 220, 0}},
        {"简单", "", {255, 0, 0}},
    };
    Renderer& renderer = *backend_->renderer;
    for (const LabelCase& c : cases) {
        int width = 0;
        int height = 0;
        const TextureId label = renderer.renderText(c.text, c.font, 40, c.ink, {}, &width, &height);
        ASSERT_NE(label, 0u) << c.text;
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        // The box in window pixels: left 100, top 300.
        const float left = 100;
        // Design y points up and the frame is 1136 high, so row 300 from the top is y 836. The
        // quad has the label's own pixel size, so it is neither stretched nor shrunk.
        const float top = 1136 - 300;
        TexturedQuad quad;
        quad.corners[0] = {left, top - static_cast<float>(height)};
        quad.corners[1] = {left + static_cast<float>(width), top - static_cast<float>(height)};
        quad.corners[2] = {left + static_cast<float>(width), top};
        quad.corners[3] = {left, top};
        renderer.beginFrame();
        renderer.drawQuad(label, quad);
        renderer.endFrame();
        const auto shot = savedScreen("label.png");
        ASSERT_NE(shot, nullptr);
        int inside = 0;
        int outside = 0;
        // Only the red case can raise this count, since the other two inks contain green
        // themselves.
        int offInk = 0;
        forEachLitPixel(*shot, [&](int x, int y, SDL_Color p) {
            const bool inBox = x >= 100 && x < 100 + width && y >= 300 && y < 300 + height;
            (inBox ? inside : outside) += 1;
            // Anti-aliased ink is the ink colour scaled down, never another hue.
            if (c.ink.g == 0 && p.g > 8)
                ++offInk;
        });
        // Without this lower bound a label that drew nothing would pass both of the zero checks.
        EXPECT_GT(inside, 100) << c.text;
        EXPECT_EQ(outside, 0) << c.text;
        EXPECT_EQ(offInk, 0) << c.text;
        // The texture is given back only after the frame that uses it has been ended and saved.
        renderer.releaseTexture(label);
    }
}

}  // namespace
}  // namespace lark
