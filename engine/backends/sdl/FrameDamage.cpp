#include "engine/backends/sdl/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/backends/sdl/QuadVertices.h"

namespace lark {

namespace {

// Two areas are joined when their joint bounds hold at most this many pixels more than the
// two do apart: drawing a few more pixels is cheaper than going over the draws again.
constexpr std::int64_t kJoinSlackPixels = 48 * 48;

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

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

std::int64_t area(const SDL_Rect& r) {
    return static_cast<std::int64_t>(r.w) * r.h;
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// Pixels the joint bounds hold beyond the two rectangles (overlap counted once).
std::int64_t waste(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect overlap{};
    const std::int64_t shared = SDL_IntersectRect(&a, &b, &overlap) == SDL_TRUE ? area(overlap) : 0;
    return area(joined(a, b)) - (area(a) + area(b) - shared);
}

// True when the two touch or overlap (sharing an edge counts).
bool touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Joins every pair that touches or wastes little until none is left, then the least wasteful
// pairs until at most kMaxChangedAreas remain. Joining can make a rectangle reach another,
// so each join starts the search over; the lists are short.
void joinNear(std::vector<SDL_Rect>& areas) {
    for (bool joinedOne = true; joinedOne;) {
        joinedOne = false;
        for (std::size_t i = 0; i < areas.size() && !joinedOne; ++i) {
            for (std::size_t j = i + 1; j < areas.size() && !joinedOne; ++j) {
                if (touch(areas[i], areas[j]) || waste(areas[i], areas[j]) <= kJoinSlackPixels) {
                    areas[i] = joined(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    joinedOne = true;
                }
            }
        }
        if (!joinedOne && areas.size() > kMaxChangedAreas) {
            std::size_t bestI = 0;
            std::size_t bestJ = 1;
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            for (std::size_t i = 0; i < areas.size(); ++i) {
                for (std::size_t j = i + 1; j < areas.size(); ++j) {
                    if (const std::int64_t w = waste(areas[i], areas[j]); w < best) {
                        best = w;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            areas[bestI] = joined(areas[bestI], areas[bestJ]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestJ));
            joinedOne = true;
        }
    }
}

// Calls `visit` with the pixels of every draw that differs between the frames.
template <class Visit>
void forEachChange(const std::vector<FrameDraw>& before, const std::vector<FrameDraw>& after,
                   const ViewTransform& view, Visit visit) {
    const std::size_t count = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool inBoth = i < before.size() && i < after.size();
        if (inBoth && same(before[i], after[i]))
            continue;
        if (i < before.size())
            visit(pixelsOf(before[i], view));
        if (i < after.size())
            visit(pixelsOf(after[i], view));
    }
}

}  // namespace

SDL_Rect pixelsOf(const FrameDraw& draw, const ViewTransform& view) {
    const Size size = view.windowSize();
    const SDL_Rect window{0, 0, static_cast<int>(size.width), static_cast<int>(size.height)};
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

SDL_Rect changedPixels(const std::vector<FrameDraw>& before, const std::vector<FrameDraw>& after,
                       const ViewTransform& view) {
    SDL_Rect damage{};
    forEachChange(before, after, view, [&](const SDL_Rect& more) {
        if (empty(more))
            return;
        damage = empty(damage) ? more : joined(damage, more);
    });
    return damage;
}

std::vector<SDL_Rect> changedAreas(const std::vector<FrameDraw>& before,
                                   const std::vector<FrameDraw>& after, const ViewTransform& view) {
    std::vector<SDL_Rect> areas;
    forEachChange(before, after, view, [&](const SDL_Rect& more) {
        if (empty(more))
            return;
        // Joined as they come, so a frame with many changed draws keeps a short list.
        areas.push_back(more);
        if (areas.size() > 2 * kMaxChangedAreas)
            joinNear(areas);
    });
    joinNear(areas);
    return areas;
}

}  // namespace lark
