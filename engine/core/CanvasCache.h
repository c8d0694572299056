#pragma once

/// One canvas of a renderer holding a drawing that rarely changes: drawn again only when it
/// is stale, was drawn under another transform, or the output changed; copied otherwise.

#include <cstdint>
#include <functional>

#include "engine/backends/Backend.h"

namespace lark {

class CanvasCache {
  public:
    CanvasCache() = default;
    ~CanvasCache();
    CanvasCache(const CanvasCache&) = delete;
    CanvasCache& operator=(const CanvasCache&) = delete;

    /// Puts `drawing` on the frame of the director's renderer: from the canvas, after drawing it
    /// there when needed, or straight onto the frame when the renderer has no canvas for it (or one
    /// is open). True when the drawing ran into the canvas, so what it showed is now kept.
    bool draw(Renderer* renderer, const AffineTransform& world, bool stale, bool opaque,
              const std::function<void()>& drawing);
    /// Times the drawing was made in the canvas.
    int redraws() const { return redraws_; }

  private:
    void release();

    TextureId canvas_ = 0;
    std::uint64_t generation_ = 0;  // of the renderer that made the canvas
    AffineTransform drawnUnder_;
    bool drawn_ = false;
    int redraws_ = 0;
};

}  // namespace lark
