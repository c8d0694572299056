/*
 * Works out where nodes lie in world space and which text the null renderer last drew for a label.
 * Label and drawing are matched by position alone, so the label must not have moved since that
 * frame.
 */
#include "tests/support/ShownText.h"

#include <algorithm>
#include <cmath>

namespace larktest {

lark::Rect worldRect(const lark::Node& node) {
    const lark::Size size = node.getContentSize();
    const lark::Vec2 a = node.convertToWorldSpace({0, 0});
    const lark::Vec2 b = node.convertToWorldSpace({size.width, size.height});
    // Taking the minimum and the absolute difference keeps the size positive for a mirrored node:
    // corners at x 10 and 4 give origin 4 and width 6.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

bool contains(const lark::Rect& outer, const lark::Rect& inner) {
    // Within a thousandth of a pixel, for positions made of halves and sums.
    constexpr float kSlack = 1e-3f;
    return inner.origin.x >= outer.origin.x - kSlack && inner.origin.y >= outer.origin.y - kSlack &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + kSlack &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + kSlack;
}

std::string shownText(const lark::NullRenderer& renderer, const lark::Node& label) {
    const lark::Vec2 corner = label.convertToWorldSpace({0, 0});
    for (const lark::NullRenderer::Draw& draw : renderer.lastFrame()) {
        const std::string path = renderer.pathOf(draw.texture);
        const lark::Vec2 drawn = draw.quad.corners[0];
        // A text drawing is known by its "text:" prefix, whose five characters are cut off below.
        // If two labels share a corner, the first one drawn is returned.
        if (path.starts_with("text:") && std::abs(drawn.x - corner.x) < 0.01f &&
            std::abs(drawn.y - corner.y) < 0.01f) {
            return path.substr(5);
        }
    }
    return "";
}

}  // namespace larktest
