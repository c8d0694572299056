#pragma once

/// What a window renderer keeps of a frame's draws, and which window pixels two frames'
/// draws leave different: a software-rendered window keeps its pixels between frames, so
/// only those need drawing again.

#include <SDL.h>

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

/// The window pixels (y down) covered by every draw that moved, changed, came or went
/// between the two frames, as one rectangle; empty when the draws are the same.
SDL_Rect changedPixels(const std::vector<FrameDraw>& before, const std::vector<FrameDraw>& after,
                       const ViewTransform& view);

}  // namespace lark
