#pragma once

/// Recognises quads SDL can draw as one rectangle copy. The software renderer copies
/// rectangles, quarter turns and mirrors many times faster than it fills triangles.

#include <SDL.h>

#include <array>
#include <optional>

namespace lark {

/// One SDL_RenderCopyEx call: an upright destination turned about its centre.
struct RectCopy {
    /// Window pixels before the turn, on whole pixels.
    SDL_FRect destination{};
    /// Window pixels covered after the turn.
    SDL_FRect bounds{};
    /// Clockwise: 0, 90, 180 or 270.
    double degrees = 0;
    /// Mirror applied before the turn; at most one of the two.
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    /// Part of the image shown, in texture coordinates: left < right, top < bottom.
    float left = 0, top = 0, right = 1, bottom = 1;
};

/// The copy that draws these window-space vertices (bottom-left, bottom-right, top-right,
/// top-left of the image), or nothing when their edges do not run along the window's axes.
std::optional<RectCopy> rectCopyFor(const std::array<SDL_Vertex, 4>& vertices);

/// The pixels of `copy`'s image part in a texture of this size.
SDL_Rect sourcePixels(const RectCopy& copy, int textureWidth, int textureHeight);

}  // namespace lark
