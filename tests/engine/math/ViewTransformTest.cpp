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

TEST(ViewTransform, MinimisedWindowStaysInvertible) {
    const ViewTransform view({0, 0});
    const Vec2 p = view.toDesign({0, 0});
    EXPECT_FALSE(std::isnan(p.x));
    EXPECT_FALSE(std::isinf(p.y));
}

}  // namespace
}  // namespace lark
