#pragma once

/// Recognises quads turned off the window's axes that are still rectangles (a turn, a
/// scale along the picture's own axes, a move), which the software renderer draws as one
/// turned copy several times faster than as two triangles.

#include <SDL.h>

#include <array>
#include <optional>

namespace lark {

/// One SDL_RenderCopyEx call of a picture already scaled to `destination`'s size.
struct TurnedCopy {
    /// Window pixels of the picture before the turn.
    SDL_Rect destination{};
    /// What the picture turns about, from `destination`'s top-left corner.
    SDL_FPoint centre{};
    /// Clockwise.
    double degrees = 0;
    /// Mirror applied before the turn; at most one of the two.
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    /// Part of the image shown, in texture coordinates: left < right, top < bottom.
    float left = 0, top = 0, right = 1, bottom = 1;
};

/// The turned copy that draws these window-space vertices (bottom-left, bottom-right,
/// top-right, top-left of the image) of a texture of this size where two triangles would
/// put it, or nothing when they are skewed or have no size.
std::optional<TurnedCopy> turnedCopyFor(const std::array<SDL_Vertex, 4>& vertices, int textureWidth,
                                        int textureHeight);

}  // namespace lark
