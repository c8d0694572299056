#include "engine/backends/sdl/FrameDamage.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/QuadVertices.h"

namespace lark {

namespace {

bool same(const FrameDraw& a, const FrameDraw& b) {
    if (a.texture != b.texture || a.canvas != b.canvas || a.opaque != b.opaque)
        return false;
    if (a.canvas)
        return true;
    const TexturedQuad& p = a.quad;
    const TexturedQuad& q = b.quad;
    for (int i = 0; i < 4; ++i) {
        if (!(p.corners[i] == q.corners[i]))
            return false;
    }
    return p.u0 == q.u0 && p.v0 == q.v0 && p.u1 == q.u1 && p.v1 == q.v1 && p.color.r == q.color.r &&
           p.color.g == q.color.g && p.color.b == q.color.b && p.color.a == q.color.a &&
           p.opaque == q.opaque;
}

// The window pixels a draw may touch, a pixel wider all round for rounding.
SDL_Rect pixelsOf(const FrameDraw& draw, const ViewTransform& view, const SDL_Rect& window) {
    if (draw.canvas)
        return window;
    const auto vertices = quadVertices(draw.quad, view);
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    const SDL_Rect box{static_cast<int>(std::floor(minX)) - 1,
                       static_cast<int>(std::floor(minY)) - 1,
                       static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2,
                       static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2};
    SDL_Rect inside{};
    return SDL_IntersectRect(&box, &window, &inside) == SDL_TRUE ? inside : SDL_Rect{};
}

void add(SDL_Rect& damage, const SDL_Rect& more) {
    if (more.w <= 0 || more.h <= 0)
        return;
    if (damage.w <= 0 || damage.h <= 0) {
        damage = more;
        return;
    }
    SDL_Rect both{};
    SDL_UnionRect(&damage, &more, &both);
    damage = both;
}

}  // namespace

SDL_Rect changedPixels(const std::vector<FrameDraw>& before, const std::vector<FrameDraw>& after,
                       const ViewTransform& view) {
    const Size size = view.windowSize();
    const SDL_Rect window{0, 0, static_cast<int>(size.width), static_cast<int>(size.height)};
    SDL_Rect damage{};
    const std::size_t count = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool inBoth = i < before.size() && i < after.size();
        if (inBoth && same(before[i], after[i]))
            continue;
        if (i < before.size())
            add(damage, pixelsOf(before[i], view, window));
        if (i < after.size())
            add(damage, pixelsOf(after[i], view, window));
    }
    return damage;
}

}  // namespace lark
