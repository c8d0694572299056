#include "engine/math/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lark {
namespace {

struct WindowCase {
    float width;
    float height;
};

// Odd sizes, sizes narrower and wider than the design, and a high-DPI drawable.
constexpr WindowCase kWindows[] = {{720, 1136}, {451, 711}, {449, 713},  {1, 1},
                                   {1137, 721}, {333, 999}, {1440, 2272}};

class ViewTransformOnWindows : public testing::TestWithParam<WindowCase> {};

TEST_P(ViewTransformOnWindows, DesignCornersFillTheWholeWindow) {
    const WindowCase w = GetParam();
    const ViewTransform view({w.width, w.height});
    const auto near = [](Vec2 a, Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    };
    // Design bottom-left is the window's bottom-left pixel corner (y down in the window).
    near(view.toWindow({0, 0}), {0, w.height});
    near(view.toWindow({720, 1136}), {w.width, 0});
    near(view.toWindow({720, 0}), {w.width, w.height});
    near(view.toWindow({360, 568}), {w.width / 2, w.height / 2});
}

TEST_P(ViewTransformOnWindows, WindowToDesignUndoesDesignToWindow) {
    const WindowCase w = GetParam();
    const ViewTransform view({w.width, w.height});
    for (const Vec2 p : {Vec2{0, 0}, Vec2{12.5f, 1000}, Vec2{719, 3}, Vec2{360, 568}}) {
        const Vec2 back = view.toDesign(view.toWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
}

TEST_P(ViewTransformOnWindows, ScalesEachAxisOnItsOwn) {
    const WindowCase w = GetParam();
    const ViewTransform view({w.width, w.height});
    EXPECT_FLOAT_EQ(view.scaleX(), w.width / 720);
    EXPECT_FLOAT_EQ(view.scaleY(), w.height / 1136);
}

INSTANTIATE_TEST_SUITE_P(OddSizes, ViewTransformOnWindows, testing::ValuesIn(kWindows));

// With bars the design keeps its shape on any window: one scale, centred, and input maps
// back through the same numbers, so a press on a bar lands outside the design.
class BarsOnWindows : public testing::TestWithParam<WindowCase> {};

TEST_P(BarsOnWindows, DesignKeepsItsShapeCentredBetweenBars) {
    const WindowCase w = GetParam();
    const ViewTransform view({w.width, w.height}, ViewTransform::kDesignSize, ViewFit::Bars);
    const Vec2 origin = view.pictureOrigin();
    const Size picture = view.pictureSize();
    // The picture fills the window one way and whole pixels the other, centred to a pixel.
    EXPECT_TRUE(picture.width == w.width || picture.height == w.height);
    EXPECT_LE(picture.width, w.width);
    EXPECT_LE(picture.height, w.height);
    EXPECT_EQ(origin.x, std::floor(origin.x));
    EXPECT_EQ(origin.y, std::floor(origin.y));
    EXPECT_NEAR(origin.x, w.width - picture.width - origin.x, 1.0f);
    EXPECT_NEAR(origin.y, w.height - picture.height - origin.y, 1.0f);
    // Its shape is the design's to within a pixel.
    EXPECT_NEAR(picture.width, picture.height * 720 / 1136, 1.0f);
    const Vec2 bottomLeft = view.toWindow({0, 0});
    const Vec2 topRight = view.toWindow({720, 1136});
    EXPECT_NEAR(bottomLeft.x, origin.x, 1e-3f);
    EXPECT_NEAR(bottomLeft.y, origin.y + picture.height, 1e-3f);
    EXPECT_NEAR(topRight.x, origin.x + picture.width, 1e-3f);
    EXPECT_NEAR(topRight.y, origin.y, 1e-3f);
}

TEST_P(BarsOnWindows, InputMapsBackThroughTheSameBars) {
    const WindowCase w = GetParam();
    const ViewTransform view({w.width, w.height}, ViewTransform::kDesignSize, ViewFit::Bars);
    for (const Vec2 p : {Vec2{0, 0}, Vec2{12.5f, 1000}, Vec2{719, 3}, Vec2{360, 568}}) {
        const Vec2 back = view.toDesign(view.toWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    const Vec2 origin = view.pictureOrigin();
    if (origin.x >= 1) {
        EXPECT_LT(view.toDesign({origin.x / 2, w.height / 2}).x, 0);
        EXPECT_GT(view.toDesign({w.width - origin.x / 2, w.height / 2}).x, 720);
    }
    if (origin.y >= 1) {
        EXPECT_GT(view.toDesign({w.width / 2, origin.y / 2}).y, 1136);
        EXPECT_LT(view.toDesign({w.width / 2, w.height - origin.y / 2}).y, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(OddSizes, BarsOnWindows, testing::ValuesIn(kWindows));

TEST(ViewTransform, BarsGoWhereTheWindowIsTooWideOrTooTall) {
    struct Case {
        Size window;
        Vec2 origin;
        Size picture;
    };
    const Case cases[] = {
        {{720, 1136}, {0, 0}, {720, 1136}},     // the design's own shape: no bars
        {{451, 711}, {0, 0}, {451, 711}},       // within a pixel of it: none either
        {{1920, 1080}, {617, 0}, {685, 1080}},  // full screen on a wide monitor: left and right
        {{1137, 721}, {340, 0}, {457, 721}},
        {{720, 2000}, {0, 432}, {720, 1136}},  // a tall window: above and below
        {{333, 999}, {0, 237}, {333, 525}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        const ViewTransform view(c.window, ViewTransform::kDesignSize, ViewFit::Bars);
        EXPECT_EQ(view.pictureOrigin(), c.origin);
        EXPECT_EQ(view.pictureSize(), c.picture);
    }
}

TEST(ViewTransform, MinimisedWindowStaysInvertible) {
    const ViewTransform view({0, 0});
    const Vec2 p = view.toDesign({0, 0});
    EXPECT_FALSE(std::isnan(p.x));
    EXPECT_FALSE(std::isinf(p.y));
}

}  // namespace
}  // namespace lark
