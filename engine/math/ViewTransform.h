#pragma once

/// The one mapping between design space and a window's pixels, shared by drawing and input.

#include <algorithm>
#include <cmath>

#include "engine/math/Geometry.h"

namespace lark {

/// How the design space is fitted onto a window.
enum class ViewFit {
    /// x and y scale separately, so the whole window is covered with no bars (the phone).
    Stretch,
    /// One scale for both axes, the design centred with bars beside or above and below it
    /// (a desktop window of any shape).
    Bars,
};

/// Design space has y up from the bottom-left; the window has y down from the top-left.
/// With bars, the picture covers whole pixels: a window within a pixel of the design's
/// shape gets no bars at all.
class ViewTransform {
  public:
    /// The design size every scene is laid out in.
    static constexpr Size kDesignSize{720, 1136};

    /// A window of `window` pixels showing `design`. A zero-sized (minimised) window is
    /// treated as one pixel, so the mapping stays invertible.
    explicit ViewTransform(Size window = kDesignSize, Size design = kDesignSize,
                           ViewFit fit = ViewFit::Stretch)
        : window_{std::max(window.width, 1.0f), std::max(window.height, 1.0f)},
          design_(design),
          picture_(window_) {
        if (fit == ViewFit::Bars) {
            const float scale =
                std::min(window_.width / design.width, window_.height / design.height);
            picture_ = {std::clamp(std::round(design.width * scale), 1.0f, window_.width),
                        std::clamp(std::round(design.height * scale), 1.0f, window_.height)};
            offset_ = {std::floor((window_.width - picture_.width) / 2),
                       std::floor((window_.height - picture_.height) / 2)};
        }
        scaleX_ = picture_.width / design.width;
        scaleY_ = picture_.height / design.height;
    }

    /// Window pixel coordinates (y down) of a design point.
    Vec2 toWindow(Vec2 design) const {
        return {offset_.x + design.x * scaleX_, offset_.y + (design_.height - design.y) * scaleY_};
    }
    /// Design point of window pixel coordinates (y down); outside the design in a bar.
    Vec2 toDesign(Vec2 window) const {
        return {(window.x - offset_.x) / scaleX_,
                design_.height - (window.y - offset_.y) / scaleY_};
    }

    /// Window size in pixels.
    Size windowSize() const { return window_; }
    /// Design size.
    Size designSize() const { return design_; }
    /// Where the design shows, in window pixels (y down from the top-left): the whole
    /// window unless there are bars.
    Vec2 pictureOrigin() const { return offset_; }
    Size pictureSize() const { return picture_; }
    /// Window pixels per design unit across.
    float scaleX() const { return scaleX_; }
    /// Window pixels per design unit up.
    float scaleY() const { return scaleY_; }

  private:
    Size window_;
    Size design_;
    Size picture_;
    Vec2 offset_;
    float scaleX_ = 1;
    float scaleY_ = 1;
};

}  // namespace lark
