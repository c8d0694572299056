#include "engine/backends/sdl/QuadVertices.h"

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

}  // namespace lark
