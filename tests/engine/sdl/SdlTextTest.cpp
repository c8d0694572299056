#include <SDL.h>
#include <gtest/gtest.h>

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
    int count = 0;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x)
            count += pixelAt(s, x, y).a > 64 ? 1 : 0;
    }
    return count;
}

SurfacePtr rendered(SdlFonts& fonts, const std::string& text, const std::string& font) {
    return {fonts.render(text, font, 32, {255, 255, 255}), SDL_FreeSurface};
}

TEST(SdlFonts, SystemFontCoversEveryCharacterOfEachLanguage) {
    SdlFonts fonts;
    for (const char* text : {"恭喜獲得945金幣", "简单", "Stage 12", "第3關 · 过关!"}) {
        const FontFace face = fonts.systemFaceFor(text);
        ASSERT_FALSE(face.file.empty()) << text;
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
    ASSERT_TRUE(samePixels(*boxA, *boxB));

    const char* characters[] = {"恭", "喜", "獲", "得", "金", "幣", "简", "单"};
    std::vector<SurfacePtr> glyphs;
    for (const char* ch : characters) {
        glyphs.push_back(rendered(fonts, ch, ""));
        ASSERT_NE(glyphs.back(), nullptr) << ch;
        EXPECT_GT(inkedPixels(*glyphs.back()), 20) << ch;
        EXPECT_FALSE(samePixels(*glyphs.back(), *boxA)) << ch << " drew a missing-glyph box";
    }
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
        const TextureId label = renderer.renderText(c.text, c.font, 40, c.ink, &width, &height);
        ASSERT_NE(label, 0u) << c.text;
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        // The box in window pixels: left 100, top 300.
        const float left = 100;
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
        int offInk = 0;
        forEachLitPixel(*shot, [&](int x, int y, SDL_Color p) {
            const bool inBox = x >= 100 && x < 100 + width && y >= 300 && y < 300 + height;
            (inBox ? inside : outside) += 1;
            // Anti-aliased ink is the ink colour scaled down, never another hue.
            if (c.ink.g == 0 && p.g > 8)
                ++offInk;
        });
        EXPECT_GT(inside, 100) << c.text;
        EXPECT_EQ(outside, 0) << c.text;
        EXPECT_EQ(offInk, 0) << c.text;
        renderer.releaseTexture(label);
    }
}

}  // namespace
}  // namespace lark
