#pragma once

/// The one mapping between design space and a window's pixels, shared by drawing and input.

#include <algorithm>

#include "engine/math/Geometry.h"

namespace lark {

/// Exact-fit scaling of the design space onto a window: x and y scale separately, so the
/// whole window is covered with no bars. Design space has y up from the bottom-left; the
/// window has y down from the top-left.
class ViewTransform {
  public:
    /// The design size every scene is laid out in.
    static constexpr Size kDesignSize{720, 1136};

    /// A window of `window` pixels showing `design`. A zero-sized (minimised) window is
    /// treated as one pixel, so the mapping stays invertible.
    explicit ViewTransform(Size window = kDesignSize, Size design = kDesignSize)
        : window_{std::max(window.width, 1.0f), std::max(window.height, 1.0f)},
          design_(design),
          scaleX_(window_.width / design.width),
          scaleY_(window_.height / design.height) {}

    /// Window pixel coordinates (y down) of a design point.
    Vec2 toWindow(Vec2 design) const {
        return {design.x * scaleX_, (design_.height - design.y) * scaleY_};
    }
    /// Design point of window pixel coordinates (y down).
    Vec2 toDesign(Vec2 window) const {
        return {window.x / scaleX_, design_.height - window.y / scaleY_};
    }

    /// Window size in pixels.
    Size windowSize() const { return window_; }
    /// Design size.
    Size designSize() const { return design_; }
    /// Window pixels per design unit across.
    float scaleX() const { return scaleX_; }
    /// Window pixels per design unit up.
    float scaleY() const { return scaleY_; }

  private:
    Size window_;
    Size design_;
    float scaleX_;
    float scaleY_;
};

}  // namespace lark
