// Which quads become one rectangle copy, and with what turn, mirror and pixels.

#include "engine/backends/sdl/RectCopy.h"

#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/QuadVertices.h"

namespace lark {
namespace {

using testing_sdl::placedQuad;

// The default window has the size of the design, so one design unit is one pixel and only y turns
// over: design y 300 lands at 1136 - 300 = 836.
std::optional<RectCopy> copyOf(const TexturedQuad& quad, Size window = {720, 1136}) {
    return rectCopyFor(quadVertices(quad, ViewTransform(window)));
}

void expectRect(const SDL_FRect& actual, const SDL_FRect& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.w, expected.w) << what;
    EXPECT_FLOAT_EQ(actual.h, expected.h) << what;
}

struct TurnCase {
    const char* name;
    float degrees;
    bool flipX;
    bool flipY;
    // One of 0, 90, 180 or 270, whatever turn went in: -90 comes out as 270.
    double expectedDegrees;
    SDL_RendererFlip expectedFlip;
};

// The mirror is applied before the turn. Mirroring both ways equals a half turn, so two mirrors
// are never needed, and a mirror across x followed by a half turn is the same as a mirror across y
// alone.
TEST(RectCopy, AxisAlignedQuadsBecomeOneTurnAndAtMostOneMirror) {
    // An 80 x 40 image centred at design (200, 300): window box 160..240 across, 816..856 down.
    const TurnCase cases[] = {
        {"upright", 0, false, false, 0, SDL_FLIP_NONE},
        {"turned 90", 90, false, false, 90, SDL_FLIP_NONE},
        {"turned 180", 180, false, false, 180, SDL_FLIP_NONE},
        {"turned 270", 270, false, false, 270, SDL_FLIP_NONE},
        {"turned -90", -90, false, false, 270, SDL_FLIP_NONE},
        {"flipped x", 0, true, false, 0, SDL_FLIP_HORIZONTAL},
        {"flipped y", 0, false, true, 0, SDL_FLIP_VERTICAL},
        {"flipped both is a half turn", 0, true, true, 180, SDL_FLIP_NONE},
        {"flipped x turned 90", 90, true, false, 90, SDL_FLIP_HORIZONTAL},
        {"flipped y turned 90", 90, false, true, 90, SDL_FLIP_VERTICAL},
        {"flipped x turned 180", 180, true, false, 0, SDL_FLIP_VERTICAL},
    };
    for (const TurnCase& c : cases) {
        const auto copy = copyOf(placedQuad({200, 300}, {80, 40}, c.degrees, c.flipX, c.flipY));
        ASSERT_TRUE(copy.has_value()) << c.name;
        EXPECT_EQ(copy->degrees, c.expectedDegrees) << c.name;
        EXPECT_EQ(copy->flip, c.expectedFlip) << c.name;
        // The unturned destination is the image's own size about the same centre.
        expectRect(copy->destination, {160, 816, 80, 40}, c.name);
        // A quarter turn swaps the sides of the bounds about the centre (200, 836): 40 wide from
        // 180 and 80 tall from 796. The destination keeps the unturned box, as SDL turns it while
        // drawing.
        const bool sideways = c.expectedDegrees == 90 || c.expectedDegrees == 270;
        expectRect(copy->bounds,
                   sideways ? SDL_FRect{180, 796, 40, 80} : SDL_FRect{160, 816, 80, 40}, c.name);
    }
}

TEST(RectCopy, TurnsOffTheAxesAndShearedQuadsAreLeftToTriangles) {
    EXPECT_FALSE(copyOf(placedQuad({200, 300}, {80, 40}, 45)).has_value());
    // Even half a degree puts the ends of the 80 pixel edge about 0.7 of a pixel apart, too far to
    // pass as upright.
    EXPECT_FALSE(copyOf(placedQuad({200, 300}, {80, 40}, 0.5f)).has_value());
    TexturedQuad sheared = placedQuad({200, 300}, {80, 40});
    // Moving two corners alike keeps opposite sides parallel but loses the right angles. Moving
    // just one, as further down, breaks the parallel sides too.
    sheared.corners[2].x += 10;
    sheared.corners[3].x += 10;
    EXPECT_FALSE(copyOf(sheared).has_value());
    TexturedQuad notParallel = placedQuad({200, 300}, {80, 40});
    notParallel.corners[2].x += 10;
    EXPECT_FALSE(copyOf(notParallel).has_value());
    TexturedQuad noWidth = placedQuad({200, 300}, {80, 40});
    // Both sides show the same column of the image, so there is no width to copy.
    noWidth.u1 = noWidth.u0;
    EXPECT_FALSE(copyOf(noWidth).has_value());
}

TEST(RectCopy, EdgesRoundToWholePixelsSoNeighboursMeet) {
    // Window 450 x 710: design x scales by 0.625. Two cells side by side, 60 design units wide.
    const Size window{450, 710};
    // The shared edge at design x 151 falls on 94.375 and rounds to 94 for both cells. The left
    // one then spans 57 to 94 and the right one 94 to 132, so their widths differ by a pixel.
    // Rounding the width of 37.5 instead would leave a gap or an overlap.
    const auto left = copyOf(placedQuad({121, 500}, {60, 60}), window);
    const auto right = copyOf(placedQuad({181, 500}, {60, 60}), window);
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(left->bounds.x + left->bounds.w, right->bounds.x);
    for (const SDL_FRect& r : {left->bounds, right->bounds, left->destination}) {
        EXPECT_FLOAT_EQ(r.x, std::round(r.x));
        EXPECT_FLOAT_EQ(r.w, std::round(r.w));
        EXPECT_FLOAT_EQ(r.y, std::round(r.y));
        EXPECT_FLOAT_EQ(r.h, std::round(r.h));
    }
    // Scaled separately, a quarter-turned square stays a rectangle copy.
    const auto turned = copyOf(placedQuad({360, 568}, {100, 100}, 90), window);
    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(turned->degrees, 90);
    // 100 * 0.625 is 62.5, and whole-pixel edges can move that by up to one.
    EXPECT_NEAR(turned->bounds.w, 62.5f, 1);
    EXPECT_NEAR(turned->bounds.h, 62.5f, 1);
}

TEST(RectCopy, PartOfAnImageMapsToItsPixels) {
    TexturedQuad quad = placedQuad({200, 300}, {40, 40});
    quad.u0 = 0.75f;  // mirrored, showing the middle half across
    quad.u1 = 0.25f;
    quad.v0 = 0.5f;  // the top half of the image
    quad.v1 = 0.0f;
    const auto copy = copyOf(quad);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->flip, SDL_FLIP_HORIZONTAL);
    // Across, 0.25 to 0.75 of 80 pixels is 20 to 60; down, 0 to 0.5 of 60 is 0 to 30. The mirror
    // lives in the flip alone, so the source keeps a positive width. An upright quad has v0 at its
    // lower edge, which is why v0 above v1 adds no vertical flip.
    const SDL_Rect source = sourcePixels(*copy, 80, 60);
    EXPECT_EQ(source.x, 20);
    EXPECT_EQ(source.y, 0);
    EXPECT_EQ(source.w, 40);
    EXPECT_EQ(source.h, 30);
}

}  // namespace
}  // namespace lark
