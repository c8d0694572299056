#include "engine/backends/sdl/QuadVertices.h"

#include <cmath>

namespace lark {

std::array<SDL_Vertex, 4> quadVertices(const TexturedQuad& quad, const ViewTransform& view) {
    const SDL_Color tint{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    // Corners run bottom-left, bottom-right, top-right, top-left.
    const SDL_FPoint uv[4] = {
        {quad.u0, quad.v0}, {quad.u1, quad.v0}, {quad.u1, quad.v1}, {quad.u0, quad.v1}};
    std::array<SDL_Vertex, 4> vertices{};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = view.toWindow(quad.corners[i]);
        vertices[i] = SDL_Vertex{{p.x, p.y}, tint, uv[i]};
    }
    return vertices;
}

bool isQuarterTurned(const std::array<SDL_Vertex, 4>& vertices) {
    constexpr float kSame = 1e-3f;
    // The image's bottom edge (corner 0 to 1) runs straight up or down the window.
    const bool bottomEdgeVertical =
        std::fabs(vertices[1].position.x - vertices[0].position.x) < kSame &&
        std::fabs(vertices[3].position.y - vertices[0].position.y) < kSame;
    return bottomEdgeVertical;
}

}  // namespace lark
