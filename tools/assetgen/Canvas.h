#pragma once

/// A small RGBA raster canvas with anti-aliased shapes, drawn by signed distance.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/common/Rgba.h"

namespace lark::art {

using tools::Rgba;

/// Mixes two colours: t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, float t);
/// The colour with its RGB scaled by f (darker below 1, lighter towards white above 1).
Rgba shade(Rgba c, float f);
/// The colour with a different alpha.
Rgba withAlpha(Rgba c, std::uint8_t a);

/// Colour at a pixel centre, for gradients and patterns.
using Paint = std::function<Rgba(float x, float y)>;
/// A shape: signed distance from a point to its edge (negative inside) and a bounding box.
struct Sdf {
    std::function<float(float x, float y)> dist;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float operator()(float x, float y) const { return dist(x, y); }
};

/// A solid paint.
Paint solid(Rgba c);
/// A vertical gradient from top colour at y0 to bottom colour at y1.
Paint vertical(Rgba top, Rgba bottom, float y0, float y1);

/// Rounded box distance; (x, y, w, h) in pixels, corner radius r.
Sdf roundRect(float x, float y, float w, float h, float r);
/// Ellipse distance (close to the true one near the edge, which is all filling needs).
Sdf ellipse(float cx, float cy, float rx, float ry);
/// Circle distance.
Sdf circle(float cx, float cy, float r);
/// Thick line segment with round caps.
Sdf capsule(float x0, float y0, float x1, float y1, float halfWidth);
/// Closed polygon, points in order.
Sdf polygon(std::vector<float> xy);
/// Five-pointed star, point up.
Sdf star(float cx, float cy, float outer, float inner);
/// Ring of the given half thickness around a shape's edge.
Sdf ring(Sdf shape, float halfWidth);
/// Union and subtraction of shapes.
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);

class Canvas {
  public:
    /// A canvas of w x h pixels, filled with the colour (transparent by default).
    Canvas(int w, int h, Rgba fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    Rgba at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void set(int x, int y, Rgba c) { px_[static_cast<size_t>(y) * w_ + x] = c; }
    /// Raw pixels, rows top to bottom, RGBA.
    const std::vector<Rgba>& pixels() const { return px_; }

    /// Blends c over the pixel with extra coverage 0..1.
    void blend(int x, int y, Rgba c, float coverage);
    /// Fills a shape, anti-aliased, scanning only its bounding box.
    void fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Sdf& shape, Rgba c, float opacity = 1.0f) { fill(shape, solid(c), opacity); }
    /// Fills the whole canvas with a paint (blended).
    void fillAll(const Paint& paint);
    /// Draws another canvas with its top-left at (x, y), blended, scaled by opacity.
    void draw(const Canvas& src, int x, int y, float opacity = 1.0f);
    /// Draws another canvas scaled to fit the box, bilinear.
    void drawScaled(const Canvas& src, float x, float y, float w, float h);

    /// Fills a shape with a soft drop shadow offset below it.
    void shadow(const Sdf& shape, float dy, float blur, std::uint8_t alpha);

    /// Restricts later fills to a rectangle (x0, y0, x1, y1); clearClip lifts it.
    void clip(int x0, int y0, int x1, int y1);
    void clearClip();

  private:
    int w_, h_;
    int cx0_, cy0_, cx1_, cy1_;
    std::vector<Rgba> px_;
};

}  // namespace lark::art
