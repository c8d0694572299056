// Which window areas two frames' draws leave different.

#include <gtest/gtest.h>

#include <vector>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/FrameDamage.h"

namespace lark {
namespace {

using namespace testing_sdl;

// A design-sized window: design and window pixels match, y down in the window.
const ViewTransform kView(ViewTransform::kDesignSize);

// The default texture is 1, the same as the backdrop in the first test, so with the default two
// draws differ only by where their quads lie.
FrameDraw drawAt(Vec2 centre, Size size, TextureId texture = 1) {
    return {texture, placedQuad(centre, size)};
}

// True only when one single area holds the whole of r; a rectangle spread over two areas counts as
// not covered.
bool covers(const std::vector<SDL_Rect>& areas, const SDL_Rect& r) {
    // Every corner pixel of r lies in some area (the areas are rectangles that do not overlap,
    // so this is enough for the cases below, whose changes are each inside one area).
    for (const SDL_Rect& a : areas) {
        SDL_Rect inside{};
        // The overlap is r itself exactly when its size is still r's: an area of 100x100 at the
        // origin meets a 20x20 r at (90, 90) in only 10x10, so r is not covered. SDL reports no
        // intersection for an empty rectangle, so an empty r is never covered.
        if (SDL_IntersectRect(&a, &r, &inside) == SDL_TRUE && inside.w == r.w && inside.h == r.h)
            return true;
    }
    return false;
}

TEST(FrameDamage, ChangesFarApartStayApartAndNearOnesAreJoined) {
    // Fills the whole 720x1136 window and is the same in both frames, so it must add no area of
    // its own. Were it counted as changed, every case would come out as one window-sized area.
    const FrameDraw back{1, placedQuad({360, 568}, {720, 1136})};
    // In "a few pixels apart" the quads span x 250..350 and 354..454, so a gap of 4 still has to
    // be joined, while the two in "top and bottom" are about 900 apart and must stay separate.
    const struct {
        const char* name;
        std::vector<FrameDraw> before, after;
        std::size_t areas;
    } cases[] = {
        {"nothing changed",
         {back, drawAt({100, 100}, {50, 50})},
         {back, drawAt({100, 100}, {50, 50})},
         0},
        {"top and bottom",
         {back, drawAt({360, 1000}, {80, 80}), drawAt({100, 100}, {50, 50})},
         {back, drawAt({360, 1001}, {80, 80}), drawAt({100, 101}, {50, 50})},
         2},
        {"overlapping moves",
         {back, drawAt({300, 500}, {100, 100}), drawAt({340, 520}, {100, 100})},
         {back, drawAt({301, 500}, {100, 100}), drawAt({341, 520}, {100, 100})},
         1},
        {"a few pixels apart",
         {back, drawAt({300, 500}, {100, 100}), drawAt({404, 500}, {100, 100})},
         {back, drawAt({300, 501}, {100, 100}), drawAt({404, 501}, {100, 100})},
         1},
        {"a piece gone", {back, drawAt({600, 200}, {70, 70})}, {back}, 1},
    };
    for (const auto& c : cases) {
        const auto areas = changedAreas(c.before, c.after, kView);
        EXPECT_EQ(areas.size(), c.areas) << c.name;
        // Starts at 1 to skip the backdrop, which did not change and need not be covered. The old
        // place of each other draw must be, even for the piece that is gone, since what lay there
        // has to be painted over.
        for (std::size_t i = 1; i < c.before.size(); ++i)
            EXPECT_TRUE(areas.empty() || covers(areas, pixelsOf(c.before[i], kView))) << c.name;
    }
}

TEST(FrameDamage, ManyScatteredChangesBecomeAFewAreasThatDoNotOverlapAndHoldThemAll) {
    std::vector<FrameDraw> before;
    std::vector<FrameDraw> after;
    // The remainders scatter the quads without randomness: i = 5 gives 685 % 640 = 45 and 1255 %
    // 1050 = 205, so a centre at (85, 245). Centres stay within 40..679 and 40..1089, which keeps
    // each 20x20 quad inside the window even after its move by 2.
    for (int i = 0; i < 40; ++i) {
        const Vec2 at{40.0f + static_cast<float>((i * 137) % 640),
                      40.0f + static_cast<float>((i * 251) % 1050)};
        before.push_back(drawAt(at, {20, 20}));
        after.push_back(drawAt({at.x + 2, at.y}, {20, 20}));
    }
    const auto areas = changedAreas(before, after, kView);
    ASSERT_FALSE(areas.empty());
    EXPECT_LE(areas.size(), kMaxChangedAreas);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Each pair is compared once. Areas that only share an edge pass, as SDL does not count
        // touching as an intersection.
        for (std::size_t j = i + 1; j < areas.size(); ++j)
            EXPECT_FALSE(SDL_HasIntersection(&areas[i], &areas[j])) << i << " and " << j;
    }
    // Both places matter: the old one has to be cleared of the quad and the new one has to show
    // it.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(covers(areas, pixelsOf(before[i], kView))) << "before " << i;
        EXPECT_TRUE(covers(areas, pixelsOf(after[i], kView))) << "after " << i;
    }
}

TEST(FrameDamage, ACanvasChangedIsTheWholeWindowAndAnAreaNeverLeavesIt) {
    // The canvas draw gets no quad, only the flag, so the full-window area cannot come from its
    // geometry.
    FrameDraw canvas;
    canvas.texture = 5;
    canvas.canvas = true;
    const std::vector<FrameDraw> none;
    const auto areas = changedAreas(none, {canvas, drawAt({-100, -100}, {50, 50})}, kView);
    // Stops here on a wrong count, because the lines below index areas[0].
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 0);
    EXPECT_EQ(areas[0].y, 0);
    EXPECT_EQ(areas[0].w, 720);
    EXPECT_EQ(areas[0].h, 1136);
    // The quad spans -125..-75 on both axes, wholly outside the window, so alone it must give no
    // area at all.
    EXPECT_TRUE(changedAreas(none, {drawAt({-100, -100}, {50, 50})}, kView).empty());
}

}  // namespace
}  // namespace lark
