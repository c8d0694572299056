#pragma once

/// What a window renderer keeps of a frame's draws, and which window pixels two frames'
/// draws leave different: a window whose pixels are kept between frames (its own, or a
/// texture's) needs only those drawn again.

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/backends/Backend.h"
#include "engine/math/ViewTransform.h"

namespace lark {

/// One draw of a frame: a quad of a texture, or the copy of a canvas over the window.
struct FrameDraw {
    TextureId texture = 0;
    TexturedQuad quad;
    bool canvas = false;
    bool opaque = false;  // for a canvas: copied without blending
};

/// At most this many areas are drawn again in a frame; more are joined.
inline constexpr std::size_t kMaxChangedAreas = 6;

/// The window pixels (y down) a draw may touch, a pixel wider all round for rounding; the
/// whole window for a canvas, empty where the draw lies outside the window.
SDL_Rect pixelsOf(const FrameDraw& draw, const ViewTransform& view);

/// The window pixels (y down) covered by every draw that moved, changed, came or went
/// between the two frames, as one rectangle; empty when the draws are the same.
SDL_Rect changedPixels(const std::vector<FrameDraw>& before, const std::vector<FrameDraw>& after,
                       const ViewTransform& view);

/// The same pixels as a few rectangles that do not overlap, so changes far apart (a light at
/// the top, heads at the bottom) do not draw everything between them again. Rectangles
/// that touch or overlap are joined, and so are two whose joint bounds waste little; past
/// kMaxChangedAreas the pair that wastes least is joined. Empty when nothing changed.
std::vector<SDL_Rect> changedAreas(const std::vector<FrameDraw>& before,
                                   const std::vector<FrameDraw>& after, const ViewTransform& view);

}  // namespace lark
