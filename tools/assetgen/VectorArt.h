#pragma once

/// A drawing kept as flat parts in painting order, so that it paints on a canvas at any
/// size and writes as SVG: a picture and its scalable form are one drawing.

#include <string>
#include <variant>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace lark::art {

struct EllipsePart {
    float cx, cy, rx, ry;
};
struct CirclePart {
    float cx, cy, r;
};
struct RoundRectPart {
    float x, y, w, h, r;
};
/// A thick segment with round caps.
struct CapsulePart {
    float x0, y0, x1, y1, halfWidth;
};
/// An ellipse with another cut out of it (a smile).
struct CutEllipsePart {
    EllipsePart kept, cut;
};
using PartShape = std::variant<EllipsePart, CirclePart, RoundRectPart, CapsulePart, CutEllipsePart>;

/// A vertical gradient: the top colour at y0 to the bottom colour at y1, flat beyond.
struct Gradient {
    Rgba top, bottom;
    float y0, y1;
};
using PartPaint = std::variant<Rgba, Gradient>;

/// What of a shape is filled: the shape, the shape grown by the part's width (a rim, with
/// the shape itself painted over it next), or a band of that half width along its edge.
enum class PartStyle { Shape, Grown, Edge };

struct Part {
    PartShape shape;
    PartPaint paint;
    PartStyle style = PartStyle::Shape;
    float width = 0;
};

using Drawing = std::vector<Part>;

/// Adds the shape with a rim of `rimColour` `rim` wide around it.
void addRimmed(Drawing& drawing, const PartShape& shape, const PartPaint& paint, float rim,
               Rgba rimColour);

/// The drawing with every length multiplied by `k` (about the origin).
Drawing scaled(const Drawing& drawing, float k);

/// Paints the parts in order, as the canvas fills shapes.
void paint(Canvas& c, const Drawing& drawing);

/// The drawing as an SVG document of `width` x `height` user units.
std::string toSvg(const Drawing& drawing, int width, int height);

}  // namespace lark::art
