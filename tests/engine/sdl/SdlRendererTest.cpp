/*
 * Draws frames through the Renderer of a headless backend and compares pixels of the saved
 * screenshots with the colours expected. HeadlessRenderer::frame() runs a drawing callback between
 * beginFrame and endFrame, then saves and returns the screen. Quads are placed in design
 * coordinates, 720 by 1136 with y growing upwards, while screenshot rows count downwards, so
 * designPixel() turns y over. Test pictures are written to dir_ first; as pixels are read from the
 * file at the first draw that is seen, several tests rewrite a file after loading it to find out
 * when it was decoded.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace lark {
namespace {

using namespace testing_sdl;

class HeadlessRenderer : public HeadlessBackendTest {
  protected:
    Renderer& renderer() { return *backend_->renderer; }

    // Draws one frame and returns its screenshot.
    SurfacePtr frame(const std::function<void(Renderer&)>& draw) {
        renderer().beginFrame();
        draw(renderer());
        renderer().endFrame();
        // The screen is saved after endFrame because the renderer refuses a screenshot while a
        // frame is open.
        return savedScreen("frame.png");
    }

    // The screenshot pixel under a design point.
    static SDL_Color designPixel(const SDL_Surface& shot, Vec2 p) {
        // Design {200, 320} is column 200, row 816. A y of 0 would give row 1136, one past the
        // last, so points must lie above the bottom edge.
        return pixelAt(shot, static_cast<int>(p.x), static_cast<int>(1136 - p.y));
    }
};

struct PlacementCase {
    const char* name;
    // Clockwise: at 90 the blue bottom-left quarter shows at the top left.
    float degrees;
    bool flipX;
    bool flipY;
    // Colours seen at the quad's top-left, top-right, bottom-left, bottom-right quarters.
    SDL_Color topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(HeadlessRenderer, QuadLandsOnItsPixelsTurnedAndFlipped) {
    int width = 0;
    int height = 0;
    const TextureId image =
        renderer().loadTexture(writeQuadrantImage(dir_, 80).string(), &width, &height);
    ASSERT_NE(image, 0u);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 80);

    // The flip comes before the turn. In the last row the flip gives green and red above yellow
    // and blue; a clockwise quarter turn then brings yellow to the top left, green to the top
    // right, blue to the bottom left and red to the bottom right.
    const PlacementCase cases[] = {
        {"upright", 0, false, false, kRed, kGreen, kBlue, kYellow},
        {"turned 90", 90, false, false, kBlue, kRed, kYellow, kGreen},
        {"turned 180", 180, false, false, kYellow, kBlue, kGreen, kRed},
        {"turned 270", 270, false, false, kGreen, kYellow, kRed, kBlue},
        {"flipped x", 0, true, false, kGreen, kRed, kYellow, kBlue},
        {"flipped y", 0, false, true, kBlue, kYellow, kRed, kGreen},
        {"flipped x then turned 90", 90, true, false, kYellow, kGreen, kBlue, kRed},
    };
    const Vec2 centre{200, 300};
    for (const PlacementCase& c : cases) {
        const auto shot = frame([&](Renderer& r) {
            r.drawQuad(image, placedQuad(centre, {80, 80}, c.degrees, c.flipX, c.flipY));
        });
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->w, 720);
        ASSERT_EQ(shot->h, 1136);
        // The quad reaches 40 from its centre, so offsets of 20 hit the middle of each quarter and
        // the last two points, 60 away, must still be background.
        const struct {
            Vec2 offset;
            SDL_Color expected;
        } samples[] = {{{-20, 20}, c.topLeft},     {{20, 20}, c.topRight},
                       {{-20, -20}, c.bottomLeft}, {{20, -20}, c.bottomRight},
                       {{0, 60}, kBlack},          {{-60, 0}, kBlack}};
        for (const auto& s : samples) {
            const SDL_Color got = designPixel(*shot, centre + s.offset);
            EXPECT_TRUE(near(got, s.expected))
                << c.name << " at " << s.offset.x << "," << s.offset.y << ": " << describe(got);
        }
    }
}

TEST_F(HeadlessRenderer, QuadEdgesStayWithinOnePixelOfTheirDesignPlace) {
    const TextureId image = renderer().loadTexture(
        writeSolidImage(dir_, "white.png", {255, 255, 255, 255}, 8, 8).string(), nullptr, nullptr);
    ASSERT_NE(image, 0u);
    // Design x 100..140, y 500..530: window columns 100..139, rows 606..635.
    const auto shot = frame([&](Renderer& r) {
        TexturedQuad quad;
        // The corners run bottom left, bottom right, top right, top left, as y grows upwards.
        quad.corners[0] = {100, 500};
        quad.corners[1] = {140, 500};
        quad.corners[2] = {140, 530};
        quad.corners[3] = {100, 530};
        r.drawQuad(image, quad);
    });
    ASSERT_NE(shot, nullptr);
    const SDL_Color white{255, 255, 255, 255};
    // Each probe leaves one pixel of slack: the white ones sit one pixel inside the outermost
    // covered pixels and the black ones two pixels outside them, such as column 98 for an edge at
    // 100.
    EXPECT_TRUE(near(pixelAt(*shot, 101, 607), white));
    EXPECT_TRUE(near(pixelAt(*shot, 138, 634), white));
    EXPECT_TRUE(near(pixelAt(*shot, 98, 620), kBlack));
    EXPECT_TRUE(near(pixelAt(*shot, 141, 620), kBlack));
    EXPECT_TRUE(near(pixelAt(*shot, 120, 604), kBlack));
    EXPECT_TRUE(near(pixelAt(*shot, 120, 637), kBlack));
}

TEST_F(HeadlessRenderer, TurnedOblongCoversItsTurnedBoxAndNothingElse) {
    const TextureId image = renderer().loadTexture(
        writeSolidImage(dir_, "white.png", {255, 255, 255, 255}, 8, 8).string(), nullptr, nullptr);
    ASSERT_NE(image, 0u);
    const SDL_Color white{255, 255, 255, 255};
    // 60 wide and 20 tall, centred at design (300, 600): window centre column 300, row 536.
    for (const float degrees : {90.0f, 270.0f, -90.0f}) {
        const auto shot = frame([&](Renderer& r) {
            r.drawQuad(image, placedQuad({300, 600}, {60, 20}, degrees));
        });
        ASSERT_NE(shot, nullptr);
        // Turned, it spans columns 290..309 and rows 506..565.
        int covered = 0;
        int misplaced = 0;
        // The scan reaches 10 pixels beyond the turned box on all sides, so a quad that is shifted
        // or left unturned lights pixels that count as misplaced.
        for (int y = 496; y < 576; ++y) {
            for (int x = 280; x < 320; ++x) {
                const bool inside = x >= 290 && x < 310 && y >= 506 && y < 566;
                // The two pixels either side of each edge may go either way, as rounding decides
                // them.
                const bool onEdge = x == 289 || x == 290 || x == 309 || x == 310 || y == 505 ||
                                    y == 506 || y == 565 || y == 566;
                const bool lit = near(pixelAt(*shot, x, y), white);
                covered += lit ? 1 : 0;
                misplaced += !onEdge && lit != inside ? 1 : 0;
            }
        }
        EXPECT_EQ(misplaced, 0) << degrees;
        // The area is 1200 pixels; 60 allows for one long side being a column out, but not two
        // columns.
        EXPECT_NEAR(covered, 20 * 60, 60) << degrees;
    }
}

TEST_F(HeadlessRenderer, QuadTurnedOffTheAxesIsDrawnAsTriangles) {
    const TextureId image =
        renderer().loadTexture(writeQuadrantImage(dir_, 80).string(), nullptr, nullptr);
    ASSERT_NE(image, 0u);
    const Vec2 centre{400, 400};
    const auto shot = frame([&](Renderer& r) {
        r.drawQuad(image, placedQuad(centre, {80, 80}, 45));
    });
    ASSERT_NE(shot, nullptr);
    // Turned 45 degrees clockwise the red top-left quarter points straight up, the yellow
    // bottom-right straight down, and the corners of the upright square stay empty.
    EXPECT_TRUE(near(designPixel(*shot, centre + Vec2{0, 35}), kRed));
    // The turned square reaches about 56 from its centre along the axes, so 35 lies well inside a
    // quarter.
    EXPECT_TRUE(near(designPixel(*shot, centre + Vec2{0, -35}), kYellow));
    EXPECT_TRUE(near(designPixel(*shot, centre + Vec2{35, 0}), kGreen));
    EXPECT_TRUE(near(designPixel(*shot, centre + Vec2{-35, 0}), kBlue));
    // These points are inside an upright square, which reaches 40, but about 54 from the centre
    // along a diagonal, where the turned one reaches only 40.
    for (const Vec2 corner : {Vec2{38, 38}, Vec2{-38, 38}, Vec2{38, -38}, Vec2{-38, -38}})
        EXPECT_TRUE(near(designPixel(*shot, centre + corner), kBlack));
}

struct BlendCase {
    const char* name;
    SDL_Color background;
    bool textured;          // a solid-colour image, else texture 0
    SDL_Color imageColour;  // when textured
    Color4B tint;           // alpha is the opacity
    // Set, the quad replaces what is below instead of blending with it.
    bool opaque;
    SDL_Color expected;
};

TEST_F(HeadlessRenderer, FadedTintedAndOpaqueQuadsBlendAsExpected) {
    // Expected values follow source times alpha plus background times the rest. For the
    // translucent image over green, red is 200 * 100 / 255 = 78 and green 255 * 155 / 255 = 155. A
    // tint scales first, as in 200 * 128 / 255 = 100.
    const BlendCase cases[] = {
        {"half faded black over white",
         {255, 255, 255, 255},
         false,
         {},
         {0, 0, 0, 128},
         false,
         {127, 127, 127, 255}},
        {"quarter opacity red tint on a white image",
         {0, 0, 0, 255},
         true,
         {255, 255, 255, 255},
         {255, 0, 0, 64},
         false,
         {64, 0, 0, 255}},
        {"tint multiplies the image",
         {0, 0, 0, 255},
         true,
         {200, 100, 50, 255},
         {128, 255, 255, 255},
         false,
         {100, 100, 50, 255}},
        {"solid quad, full opacity",
         {0, 0, 0, 255},
         false,
         {},
         {10, 20, 30, 255},
         false,
         {10, 20, 30, 255}},
        {"translucent image blends when not opaque",
         {0, 255, 0, 255},
         true,
         {200, 0, 0, 100},
         {255, 255, 255, 255},
         false,
         {78, 155, 0, 255}},
        {"translucent image is copied when opaque",
         {0, 255, 0, 255},
         true,
         {200, 0, 0, 100},
         {255, 255, 255, 255},
         true,
         {200, 0, 0, 100}},
        {"opaque solid quad replaces",
         {0, 255, 0, 255},
         false,
         {},
         {40, 50, 60, 255},
         true,
         {40, 50, 60, 255}},
    };
    int n = 0;
    for (const BlendCase& c : cases) {
        TextureId texture = 0;
        if (c.textured) {
            // The counter gives each textured case a file of its own.
            texture = renderer().loadTexture(
                writeSolidImage(dir_, "solid" + std::to_string(n++) + ".png", c.imageColour, 16, 16)
                    .string(),
                nullptr, nullptr);
            ASSERT_NE(texture, 0u) << c.name;
        }
        // Upright quads are copied and turned ones drawn as triangles: both blend alike.
        for (const float degrees : {0.0f, 45.0f}) {
            const auto shot = frame([&](Renderer& r) {
                TexturedQuad background = placedQuad({360, 568}, {720, 1136});
                background.color = {c.background.r, c.background.g, c.background.b, 255};
                // The background is an opaque quad over the whole screen, so nothing of the
                // earlier frame can affect the blend.
                background.opaque = true;
                r.drawQuad(0, background);
                TexturedQuad quad = placedQuad({360, 568}, {100, 100}, degrees);
                quad.color = c.tint;
                quad.opaque = c.opaque;
                r.drawQuad(texture, quad);
            });
            ASSERT_NE(shot, nullptr);
            const SDL_Color got = designPixel(*shot, {360, 568});
            // Three levels of slack cover rounding, which may differ between copied and
            // triangle-drawn quads; the background below must match exactly.
            EXPECT_TRUE(near(got, c.expected, 3))
                << c.name << " " << degrees << ": " << describe(got);
            const SDL_Color outside = designPixel(*shot, {100, 100});
            EXPECT_TRUE(near(outside, c.background, 0))
                << c.name << " " << degrees << ": " << describe(outside);
        }
    }
}

TEST_F(HeadlessRenderer, MissingImagesAndFontsGiveNoTextureAndDrawNothing) {
    // Starting at 7 shows that a failed load writes 0 to both sizes and does not merely leave them
    // alone.
    int width = 7;
    int height = 7;
    EXPECT_EQ(renderer().loadTexture((dir_ / "missing.png").string(), &width, &height), 0u);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    const auto notImage = dir_ / "not-an-image.png";
    {
        std::FILE* f = std::fopen(notImage.c_str(), "w");
        std::fputs("hello", f);
        // Closed here so that the text is written out before loadTexture opens the file.
        std::fclose(f);
    }
    EXPECT_EQ(renderer().loadTexture(notImage.string(), nullptr, nullptr), 0u);
    EXPECT_EQ(renderer().renderText("", "", 30, {}, {}, &width, &height), 0u);
    EXPECT_EQ(
        renderer().renderText("x", (dir_ / "missing.ttf").string(), 30, {}, {}, nullptr, nullptr),
        0u);
    // A texture released (or never made) is skipped, not drawn as something else.
    const TextureId image =
        renderer().loadTexture(writeQuadrantImage(dir_, 8).string(), nullptr, nullptr);
    // The id stays in image after the release, so the frame below draws with a stale one, then
    // with a made-up one.
    renderer().releaseTexture(image);
    const auto shot = frame([&](Renderer& r) {
        r.drawQuad(image, placedQuad({360, 568}, {100, 100}));
        r.drawQuad(12345, placedQuad({360, 568}, {100, 100}));
    });
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(near(designPixel(*shot, {360, 568}), kBlack, 0));
}

TEST_F(HeadlessRenderer, PicturesAreDecodedAtTheirFirstDrawAndOnlyThen) {
    const auto path = writeSolidImage(dir_, "late.png", kRed, 16, 16);
    int width = 0;
    int height = 0;
    const TextureId image = renderer().loadTexture(path.string(), &width, &height);
    ASSERT_NE(image, 0u);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // Loading read only the header: the pixels drawn are those in the file at the first draw.
    writeSolidImage(dir_, "late.png", kGreen, 16, 16);
    const auto draw = [&](Renderer& r) { r.drawQuad(image, placedQuad({360, 568}, {40, 40})); };
    auto shot = frame(draw);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(near(designPixel(*shot, {360, 568}), kGreen, 0));
    // Decoded once: later changes to the file are not read again.
    writeSolidImage(dir_, "late.png", kRed, 16, 16);
    shot = frame(draw);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(near(designPixel(*shot, {360, 568}), kGreen, 0));
}

TEST_F(HeadlessRenderer, APictureWhosePixelsCannotBeDecodedDrawsNothing) {
    // A sound header with its pixels cut off, and a header whose size the pixels do not match.
    const auto cut = writeSolidImage(dir_, "cut.png", kRed, 64, 64);
    // A PNG's signature and header chunk take 33 bytes, so 40 leaves the size readable and the
    // picture data missing.
    std::filesystem::resize_file(cut, 40);
    const auto grown = writeSolidImage(dir_, "grown.png", kRed, 16, 16);
    const TextureId cutImage = renderer().loadTexture(cut.string(), nullptr, nullptr);
    const TextureId grownImage = renderer().loadTexture(grown.string(), nullptr, nullptr);
    ASSERT_NE(cutImage, 0u);
    ASSERT_NE(grownImage, 0u);
    // Rewritten only after loading: the renderer has noted 16 x 16 but finds 32 x 32 at the first
    // draw.
    writeSolidImage(dir_, "grown.png", kRed, 32, 32);
    // The second frame checks that a failed decode stays harmless when the same ids are drawn
    // again.
    for (int i = 0; i < 2; ++i) {
        const auto shot = frame([&](Renderer& r) {
            r.drawQuad(cutImage, placedQuad({200, 568}, {40, 40}));
            r.drawQuad(grownImage, placedQuad({500, 568}, {40, 40}));
        });
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(near(designPixel(*shot, {200, 568}), kBlack, 0)) << "frame " << i;
        EXPECT_TRUE(near(designPixel(*shot, {500, 568}), kBlack, 0)) << "frame " << i;
    }
}

TEST_F(HeadlessRenderer, WhatAnOpaqueCoverHidesIsNeitherDrawnNorDecoded) {
    const TextureId white = renderer().loadTexture(
        writeSolidImage(dir_, "white.png", {255, 255, 255, 255}, 16, 16).string(), nullptr,
        nullptr);
    const TextureId glass = renderer().loadTexture(
        writeSolidImage(dir_, "glass.png", {255, 255, 255, 100}, 16, 16).string(), nullptr,
        nullptr);
    const TextureId canvas = renderer().createCanvas();
    const TexturedQuad screen = placedQuad({360, 568}, {720, 1136});
    const struct {
        const char* name;
        std::function<void(Renderer&)> cover;
        // Whether the picture below may be skipped, which the second frame of each pass finds out.
        bool hides;
    } cases[] = {
        {"an opaque picture over the screen", [&](Renderer& r) { r.drawQuad(white, screen); },
         true},
        {"a solid colour over the screen", [&](Renderer& r) { r.drawQuad(0, screen); }, true},
        {"a translucent picture drawn without blending",
         [&](Renderer& r) {
             TexturedQuad quad = screen;
             quad.opaque = true;
             r.drawQuad(glass, quad);
         },
         true},
        {"an opaque canvas",
         [&](Renderer& r) {
             // A failed ASSERT in a callback returns only from the callback; the rest of the test
             // still runs.
             ASSERT_TRUE(r.beginCanvas(canvas));
             r.drawQuad(white, screen);
             r.endCanvas();
             r.drawCanvas(canvas, true);
         },
         true},
        {"a translucent picture over the screen", [&](Renderer& r) { r.drawQuad(glass, screen); },
         false},
        {"a faded opaque picture over the screen",
         [&](Renderer& r) {
             TexturedQuad quad = screen;
             // One step under full opacity is already enough to need the picture below.
             quad.color.a = 254;
             r.drawQuad(white, quad);
         },
         false},
        {"an opaque picture a pixel short of the screen",
         [&](Renderer& r) {
             // Spans y 1 to 1136, so only the bottom row of the screen is left bare.
             r.drawQuad(white, placedQuad({360, 568.5f}, {720, 1135}));
         },
         false},
        {"an opaque picture turned half round",
         [&](Renderer& r) {
             // This covers the screen too, yet the table expects the picture below to be decoded:
             // a half turn does not count as a cover.
             r.drawQuad(white, placedQuad({360, 568}, {720, 1136}, 180));
         },
         false},
        {"a canvas copied with blending",
         [&](Renderer& r) {
             ASSERT_TRUE(r.beginCanvas(canvas));
             r.drawQuad(white, screen);
             r.endCanvas();
             r.drawCanvas(canvas, false);
         },
         false},
    };
    for (const auto& c : cases) {
        // Written red afresh in each pass, since the pass before left the file green, and loaded
        // as a new texture that has not been decoded.
        const auto path = writeSolidImage(dir_, "under.png", kRed, 16, 16);
        const TextureId under = renderer().loadTexture(path.string(), nullptr, nullptr);
        ASSERT_NE(under, 0u) << c.name;
        const auto covered = frame([&](Renderer& r) {
            r.drawQuad(under, placedQuad({360, 568}, {40, 40}));
            c.cover(r);
        });
        ASSERT_NE(covered, nullptr);
        // A cover that hides is white all over; nothing red of the picture under it shows.
        const SDL_Color seen = designPixel(*covered, {360, 568});
        // Covers that do not hide are judged only by the second frame.
        if (c.hides) {
            EXPECT_TRUE(seen.r == 255 && seen.g == 255 && seen.b == 255)
                << c.name << ": " << describe(seen);
        }
        // Decoded at its first draw that is seen: red then, green if it had not been.
        writeSolidImage(dir_, "under.png", kGreen, 16, 16);
        const auto alone = frame([&](Renderer& r) {
            r.drawQuad(under, placedQuad({360, 568}, {40, 40}));
        });
        ASSERT_NE(alone, nullptr);
        // For the opaque picture, the first frame skips the one below, so its first read comes now
        // and finds green. Below glass it was read in the first frame and stays red.
        EXPECT_TRUE(near(designPixel(*alone, {360, 568}), c.hides ? kGreen : kRed, 0))
            << c.name << ": " << describe(designPixel(*alone, {360, 568}));
        renderer().releaseTexture(under);
    }
}

TEST_F(HeadlessRenderer, AFrameIsClearedUnlessItsFirstDrawCoversTheScreenOpaquely) {
    const TextureId white = renderer().loadTexture(
        writeSolidImage(dir_, "white.png", {255, 255, 255, 255}, 16, 16).string(), nullptr,
        nullptr);
    const TextureId glass = renderer().loadTexture(
        writeSolidImage(dir_, "glass.png", {255, 255, 255, 100}, 16, 16).string(), nullptr,
        nullptr);
    ASSERT_NE(white, 0u);
    ASSERT_NE(glass, 0u);
    const auto fullScreen = [](float degrees = 0) {
        return placedQuad({360, 568}, {720, 1136}, degrees);
    };
    // Expected greys are white at alpha 100 over a cleared black screen: 255 * 100 / 255 = 100.
    // The faded picture reaches the same value through its tint's alpha.
    const struct {
        const char* name;
        std::function<void(Renderer&)> draw;
        SDL_Color atCentre;
        SDL_Color atCorner;
    } cases[] = {
        {"nothing drawn", [](Renderer&) {}, kBlack, kBlack},
        {"a small quad",
         [&](Renderer& r) {
             r.drawQuad(white, placedQuad({360, 568}, {40, 40}));
         },
         {255, 255, 255, 255},
         kBlack},
        {"a translucent picture over the screen",
         [&](Renderer& r) { r.drawQuad(glass, fullScreen()); },
         {100, 100, 100, 255},
         {100, 100, 100, 255}},
        {"a faded opaque picture over the screen",
         [&](Renderer& r) {
             TexturedQuad quad = fullScreen();
             quad.color.a = 100;
             r.drawQuad(white, quad);
         },
         {100, 100, 100, 255},
         {100, 100, 100, 255}},
        {"a quarter-turned picture",
         [&](Renderer& r) {
             r.drawQuad(white, placedQuad({360, 568}, {40, 80}, 90));
         },
         {255, 255, 255, 255},
         kBlack},
        {"a small quad and then a cover",
         [&](Renderer& r) {
             // The first draw is small, so the frame needs clearing although a later quad covers
             // the screen; over stale white the glass would give 255.
             r.drawQuad(white, placedQuad({100, 100}, {40, 40}));
             r.drawQuad(glass, fullScreen());
         },
         {100, 100, 100, 255},
         {100, 100, 100, 255}},
    };
    for (const auto& c : cases) {
        // What the frame before left must never show through.
        frame([&](Renderer& r) { r.drawQuad(white, fullScreen()); });
        const auto shot = frame(c.draw);
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(near(designPixel(*shot, {360, 568}), c.atCentre, 2))
            << c.name << ": " << describe(designPixel(*shot, {360, 568}));
        // The corner lies outside the small quads, so there it shows the clear alone.
        EXPECT_TRUE(near(designPixel(*shot, {5, 5}), c.atCorner, 2))
            << c.name << ": " << describe(designPixel(*shot, {5, 5}));
    }
}

TEST_F(HeadlessRenderer, ACanvasKeepsItsPictureAcrossFramesAndCopiesItPixelForPixel) {
    const TextureId image =
        renderer().loadTexture(writeQuadrantImage(dir_, 80).string(), nullptr, nullptr);
    const TextureId glass = renderer().loadTexture(
        writeSolidImage(dir_, "glass.png", {255, 255, 255, 100}, 16, 16).string(), nullptr,
        nullptr);
    const TextureId canvas = renderer().createCanvas();
    ASSERT_NE(canvas, 0u);
    // A new canvas holds no picture until a beginCanvas and endCanvas pair has filled it.
    EXPECT_FALSE(renderer().isCanvasCurrent(canvas));
    const auto board = [&](Renderer& r) {
        r.drawQuad(image, placedQuad({360, 568}, {720, 1136}));
        r.drawQuad(glass, placedQuad({300, 300}, {100, 100}));
    };
    // Drawn without a canvas as the reference for the two frames that go through one.
    const auto direct = frame(board);
    ASSERT_NE(direct, nullptr);
    const auto drawn = frame([&](Renderer& r) {
        r.beginCanvas(canvas);
        board(r);
        r.endCanvas();
        r.drawCanvas(canvas, true);
    });
    EXPECT_TRUE(renderer().isCanvasCurrent(canvas));
    // No beginCanvas here: the picture has to survive from the frame before.
    const auto copied = frame([&](Renderer& r) { r.drawCanvas(canvas, true); });
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(copied, nullptr);
    // The first point lies under the glass, where blending inside a canvas must match blending on
    // the screen; the last lies near the seam between the picture's halves, where scaling may mix
    // colours.
    for (const Vec2 p : {Vec2{300, 300}, Vec2{100, 1000}, Vec2{600, 100}, Vec2{349, 568}}) {
        EXPECT_TRUE(near(designPixel(*drawn, p), designPixel(*direct, p), 0)) << p.x << "," << p.y;
        EXPECT_TRUE(near(designPixel(*copied, p), designPixel(*direct, p), 0)) << p.x << "," << p.y;
    }
    // Blended, a canvas shows what is under it where it holds nothing.
    const auto blended = frame([&](Renderer& r) {
        // Beginning again empties the canvas: the board left blue at {100, 100}, and the check
        // below expects black there.
        r.beginCanvas(canvas);
        r.drawQuad(image, placedQuad({360, 568}, {80, 80}));
        r.endCanvas();
        r.drawCanvas(canvas, false);
    });
    ASSERT_NE(blended, nullptr);
    EXPECT_TRUE(near(designPixel(*blended, {340, 588}), kRed, 0));
    EXPECT_TRUE(near(designPixel(*blended, {100, 100}), kBlack, 0));
    // Canvases are released through the same call as textures, and a released id is no longer
    // current.
    renderer().releaseTexture(canvas);
    EXPECT_FALSE(renderer().isCanvasCurrent(canvas));
}

TEST_F(HeadlessRenderer, ScreenshotRefusesAHalfDrawnFrameAndBadPaths) {
    renderer().beginFrame();
    EXPECT_FALSE(renderer().saveScreenshot((dir_ / "mid.png").string()));
    // The frame must be closed first; the last line then shows that neither refusal stops a later
    // screenshot.
    renderer().endFrame();
    EXPECT_FALSE(renderer().saveScreenshot((dir_ / "no-such-dir" / "x.png").string()));
    EXPECT_TRUE(renderer().saveScreenshot((dir_ / "ok.png").string()));
}

TEST_F(HeadlessRenderer, NeedsNoDisplayAndIsNotPacedOrLoud) {
    EXPECT_FALSE(backend_->window->pacedByDisplay());
    ASSERT_NE(backend_->audio, nullptr);
    // With both hints at 0, SDL does not make mouse events out of touches or touches out of mouse
    // events, so one press is not reported twice.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    // Drawing works without SDL's video subsystem, so these tests can run where there is no
    // display.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
}  // namespace lark
