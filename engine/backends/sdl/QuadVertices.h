#pragma once

/// Turns one design-space quad into the window-space vertices SDL_RenderGeometry draws.

#include <SDL.h>

#include <array>

#include "engine/backends/Backend.h"
#include "engine/math/ViewTransform.h"

namespace lark {

/// Two triangles sharing the bottom-left to top-right diagonal. SDL's software renderer
/// recognises this shape as a rectangle copy when the quad is upright.
inline constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

/// The four corners of `quad` in window pixels, with their texture coordinates and tint.
std::array<SDL_Vertex, 4> quadVertices(const TexturedQuad& quad, const ViewTransform& view);

/// True for an upright quad whose image runs sideways (a quarter or three-quarter turn).
/// SDL 2.26's software renderer copies such a quad as an unturned rectangle, mirroring it
/// across the diagonal, so it must be drawn as two unrelated triangles instead.
bool isQuarterTurned(const std::array<SDL_Vertex, 4>& vertices);

}  // namespace lark
