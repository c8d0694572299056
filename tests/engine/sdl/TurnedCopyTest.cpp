// A picture turned off the window's axes is drawn as one turned copy instead of two
// triangles: it must land where the triangles put it and be the same picture, at every turn,
// size, mirror and tint, in windows smaller, as large as and larger than the design.

#include "engine/backends/sdl/TurnedCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PictureDifference.h"
#include "SdlTestSupport.h"
#include "engine/backends/sdl/FrameDamage.h"
#include "engine/backends/sdl/QuadVertices.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace lark {
namespace {

using namespace testing_sdl;

std::optional<TurnedCopy> turnedOf(const TexturedQuad& quad, Size window = {450, 710}) {
    return turnedCopyFor(quadVertices(quad, ViewTransform(window)), 80, 40);
}

struct TurnCase {
    float degrees;
    bool flipX, flipY;
    double expectedDegrees;  // clockwise, -180 .. 180
    SDL_RendererFlip expectedFlip;
};

TEST(TurnedCopy, RectanglesTurnedOffTheAxesBecomeOneTurnAndAtMostOneMirror) {
    // An 80 x 40 picture at design (300, 500) in a 450 x 710 window: 50 x 25 pixels.
    const TurnCase cases[] = {
        {6, false, false, 6, SDL_FLIP_NONE},
        {-6, false, false, -6, SDL_FLIP_NONE},
        {135, false, false, 135, SDL_FLIP_NONE},
        {-100, false, false, -100, SDL_FLIP_NONE},
        // Mirrored across, then turned: mirrored down and turned half a turn further.
        {6, true, false, -174, SDL_FLIP_VERTICAL},
        {6, false, true, 6, SDL_FLIP_VERTICAL},
        // Mirrored both ways is a half turn.
        {6, true, true, -174, SDL_FLIP_NONE},
    };
    for (const TurnCase& c : cases) {
        const auto copy = turnedOf(placedQuad({300, 500}, {80, 40}, c.degrees, c.flipX, c.flipY));
        ASSERT_TRUE(copy) << c.degrees;
        EXPECT_NEAR(copy->degrees, c.expectedDegrees, 1e-3) << c.degrees;
        EXPECT_EQ(copy->flip, c.expectedFlip) << c.degrees << " " << c.flipX << c.flipY;
        EXPECT_EQ(copy->destination.w, 50) << c.degrees;
        EXPECT_EQ(copy->destination.h, 25) << c.degrees;
        // Turned about its centre, the picture's middle stays at the quad's (187.5, 397.5),
        // give or take what the triangles lose: their corners are cut to whole pixels, and
        // half a source pixel along each of the picture's axes.
        const double cx = copy->destination.x + copy->centre.x;
        const double cy = copy->destination.y + copy->centre.y;
        const double mx = copy->destination.x + copy->destination.w / 2.0;
        const double my = copy->destination.y + copy->destination.h / 2.0;
        const double r = c.expectedDegrees * M_PI / 180;
        const double shownX = cx + std::cos(r) * (mx - cx) - std::sin(r) * (my - cy);
        const double shownY = cy + std::sin(r) * (mx - cx) + std::cos(r) * (my - cy);
        EXPECT_NEAR(shownX, 187.5, 1.5) << c.degrees;
        EXPECT_NEAR(shownY, 397.5, 1.5) << c.degrees;
    }
}

TEST(TurnedCopy, SkewedNarrowAndUntexturedQuadsAreLeftToTriangles) {
    TexturedQuad skewed = placedQuad({300, 500}, {80, 40}, 10);
    skewed.corners[2].x += 3;
    skewed.corners[3].x += 3;
    EXPECT_FALSE(turnedOf(skewed));
    TexturedQuad tapered = placedQuad({300, 500}, {80, 40}, 10);
    tapered.corners[2].x -= 3;
    EXPECT_FALSE(turnedOf(tapered));
    EXPECT_FALSE(turnedOf(placedQuad({300, 500}, {0.2f, 40}, 10)));
    TexturedQuad oneColumn = placedQuad({300, 500}, {80, 40}, 10);
    oneColumn.u1 = oneColumn.u0;
    EXPECT_FALSE(turnedOf(oneColumn));
    // A window scaled a little unevenly skews a turned picture by far less than a pixel.
    EXPECT_TRUE(turnedOf(placedQuad({300, 500}, {80, 40}, 10), {1080, 1700}));
}

struct Picture {
    std::string file;
    float scaleX = 1, scaleY = 1;
    bool flipX = false;
    Color4B tint{255, 255, 255, 255};
    // Flat colours: every differing pixel lies on a colour's edge.
    bool flat = false;
};

constexpr Color4B kBackdrop{90, 100, 110, 255};
// Where the pictures are drawn, in design space: off the window's pixel grid at every size.
constexpr Vec2 kPlace{330.3f, 420.7f};

// Calls `visit` with every pixel of `shot` that is neither `backdrop` nor black.
void forEachDifferentPixel(const SDL_Surface& shot, Uint32 backdrop,
                           const std::function<void(int x, int y)>& visit) {
    for (int y = 0; y < shot.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot.pixels) +
                                                          y * shot.pitch);
        for (int x = 0; x < shot.w; ++x) {
            // Black is the window's own: the backdrop's solid quad leaves a 1080-wide window's
            // last column unfilled.
            const Uint32 pixel = row[x] | 0xFF000000u;
            if (pixel != backdrop && pixel != 0xFF000000u)
                visit(x, y);
        }
    }
}

SurfacePtr windowPixels() {
    SDL_Window* window = theWindow();
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    return {shown ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr,
            SDL_FreeSurface};
}

class TurnedPicture : public testing::Test {
  protected:
    void SetUp() override {
        useDummyDrivers();
        dir_ = scratchDir();
        writeQuadrantImage(dir_, 80);
    }

    // Each picture at each turn over a backdrop, one frame each, in a window of this size.
    std::vector<SurfacePtr> drawAll(int width, int height, bool asTriangles,
                                    const std::vector<Picture>& pictures,
                                    const std::vector<float>& turns) {
        SdlBackendOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.silent = true;
        options.turnsAsTriangles = asTriangles;
        std::string error;
        std::unique_ptr<Backend> backend = makeSdlBackend(options, &error);
        EXPECT_NE(backend, nullptr) << error;
        std::vector<SurfacePtr> drawn;
        if (!backend)
            return drawn;
        Renderer& r = *backend->renderer;
        for (const Picture& p : pictures) {
            int w = 0, h = 0;
            const TextureId image = r.loadTexture(p.file, &w, &h);
            EXPECT_NE(image, 0u) << p.file;
            const Size size{static_cast<float>(w) * p.scaleX, static_cast<float>(h) * p.scaleY};
            for (const float degrees : turns) {
                r.beginFrame();
                TexturedQuad back = placedQuad({360, 568}, {720, 1136});
                back.color = kBackdrop;
                r.drawQuad(0, back);
                TexturedQuad quad = placedQuad(kPlace, size, degrees, p.flipX);
                quad.color = p.tint;
                r.drawQuad(image, quad);
                r.endFrame();
                drawn.push_back(windowPixels());
            }
            r.releaseTexture(image);
        }
        return drawn;
    }

    std::filesystem::path dir_;
};

TEST_F(TurnedPicture, IsTheTrianglesPictureAtEveryTurnSizeMirrorAndTint) {
    const std::string images = std::string(LARKSPAN_ASSET_DIR) + "/images/";
    // The title's heads and the zone screen's characters, the pictures that swing.
    const std::vector<Picture> pictures = {
        {(dir_ / "quadrants.png").string(), 1, 1, false, {255, 255, 255, 255}, true},
        {images + "StartHead1.png"},
        {images + "StartHead2.png"},
        {images + "StartHead3.png", 1, 1, true},
        {images + "StartHead4.png", 1, 1, false, {255, 255, 255, 128}},
        {images + "ZoneChar1.png", 1.3f, 0.8f},
        {images + "ZoneChar2.png", 0.7f, 0.7f, false, {200, 150, 255, 255}},
    };
    const std::vector<float> turns = {0,  90, 180, 270, -6,  6,   -3.3f, 0.4f, -0.05f, 8,
                                      17, 33, 45,  61,  100, 135, 200,   251,  300,    333};
    const Uint32 backdrop = 0xFF000000u | kBackdrop.r << 16 | kBackdrop.g << 8 | kBackdrop.b;
    for (const auto& [w, h] : {std::pair{450, 710}, std::pair{720, 1136}, std::pair{1080, 1700}}) {
        const std::vector<SurfacePtr> before = drawAll(w, h, true, pictures, turns);
        const std::vector<SurfacePtr> after = drawAll(w, h, false, pictures, turns);
        ASSERT_EQ(before.size(), pictures.size() * turns.size());
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            const Picture& p = pictures[i / turns.size()];
            const float degrees = turns[i % turns.size()];
            const std::string what = p.file + " at " + std::to_string(degrees) + " in " +
                                     std::to_string(w) + "x" + std::to_string(h);
            ASSERT_TRUE(before[i] && after[i]) << what;
            const PictureDifference d = comparePictures(*before[i], *after[i], backdrop);
            ASSERT_GT(d.footprint, 0) << what;
            if (std::fmod(degrees, 90.0f) == 0) {
                EXPECT_EQ(d.differing, 0) << what;
                continue;
            }
            // Measured: a flat picture differs in at most 3.6 % of its pixels, all on its
            // edges; a painted one by 9.5 of 255 on average at most, its far-off pixels at
            // most 1.2 %. The triangles' own picture moved half a pixel differs by up to
            // 16.6 of 255, 2.2 % far off.
            if (p.flat) {
                EXPECT_LE(d.farOffShare(), 0.005) << what;
                EXPECT_LE(d.differingShare(), 0.05) << what;
            }
            EXPECT_LE(d.meanAbsolute, 12) << what;
            EXPECT_LE(d.farOffShare(), 0.02) << what;
        }
    }
}

TEST_F(TurnedPicture, NeverDrawsOutsideTheReachADrawIsGiven) {
    // A window draws again only the areas its draws reach: a pixel drawn outside would stay
    // behind when the picture moves on. Mirrored pictures at odd places and sizes move
    // furthest from their quad.
    const std::vector<Picture> pictures = {
        {(dir_ / "quadrants.png").string(), 1, 1, true},
        {(dir_ / "quadrants.png").string(), 1.37f, 0.61f, true},
        {(dir_ / "quadrants.png").string(), 0.33f, 1.9f},
    };
    std::vector<float> turns;
    for (int i = 0; i < 24; ++i)
        turns.push_back(-179.3f + 15.1f * static_cast<float>(i));
    const Uint32 backdrop = 0xFF000000u | kBackdrop.r << 16 | kBackdrop.g << 8 | kBackdrop.b;
    for (const auto& [w, h] : {std::pair{450, 710}, std::pair{1080, 1700}}) {
        const ViewTransform view(Size{static_cast<float>(w), static_cast<float>(h)});
        const std::vector<SurfacePtr> drawn = drawAll(w, h, false, pictures, turns);
        ASSERT_EQ(drawn.size(), pictures.size() * turns.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Picture& p = pictures[i / turns.size()];
            const float degrees = turns[i % turns.size()];
            FrameDraw draw;
            draw.quad = placedQuad(kPlace, {80 * p.scaleX, 80 * p.scaleY}, degrees, p.flipX);
            const SDL_Rect reach = pixelsOf(draw, view);
            int outside = 0;
            forEachDifferentPixel(*drawn[i], backdrop, [&](int x, int y) {
                const SDL_Point at{x, y};
                outside += SDL_PointInRect(&at, &reach) == SDL_TRUE ? 0 : 1;
            });
            EXPECT_EQ(outside, 0) << p.scaleX << " at " << degrees << " in " << w << "x" << h;
        }
    }
}

}  // namespace
}  // namespace lark
