/*
 * Turns a list of flat parts into either canvas pixels or SVG text. For the canvas, paint()
 * converts each part's shape to a signed distance function and its paint to a canvas paint, then
 * fills them in list order. For SVG, toSvg() feeds the same list to a writer that gathers gradient
 * and mask definitions apart from the elements and joins the two at the end. Later parts cover
 * earlier ones on both routes, and a shape, paint or style must be handled alike in both for the
 * pictures to agree. scaled() gives a resized copy that can take either route.
 */
#include "tools/assetgen/VectorArt.h"

#include <cmath>
#include <cstdio>

namespace lark::art {
namespace {

// Inherits from a set of lambdas and merges their call operators into one overload set, so
// std::visit picks the lambda by the alternative held. An alternative without a matching lambda
// fails to compile, which flags the places to extend when PartShape or PartPaint grows.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas; C++17 does not deduce them for an
// aggregate by itself.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

EllipsePart scaledEllipse(const EllipsePart& e, float k) {
    return {e.cx * k, e.cy * k, e.rx * k, e.ry * k};
}

// Each lambda names PartShape as its return type because std::visit needs one common result type,
// while the lambdas build different alternatives.
PartShape scaledShape(const PartShape& shape, float k) {
    return std::visit(
        Overloaded{
            [k](const EllipsePart& e) -> PartShape { return scaledEllipse(e, k); },
            [k](const CirclePart& c) -> PartShape {
                return CirclePart{c.cx * k, c.cy * k, c.r * k};
            },
            [k](const RoundRectPart& r) -> PartShape {
                return RoundRectPart{r.x * k, r.y * k, r.w * k, r.h * k, r.r * k};
            },
            [k](const CapsulePart& c) -> PartShape {
                return CapsulePart{c.x0 * k, c.y0 * k, c.x1 * k, c.y1 * k, c.halfWidth * k};
            },
            [k](const CutEllipsePart& c) -> PartShape {
                return CutEllipsePart{scaledEllipse(c.kept, k), scaledEllipse(c.cut, k)};
            },
        },
        shape);
}

Sdf ellipseSdf(const EllipsePart& e) {
    return ellipse(e.cx, e.cy, e.rx, e.ry);
}

Sdf sdfOf(const PartShape& shape) {
    return std::visit(
        Overloaded{
            [](const EllipsePart& e) { return ellipseSdf(e); },
            [](const CirclePart& c) { return circle(c.cx, c.cy, c.r); },
            [](const RoundRectPart& r) { return roundRect(r.x, r.y, r.w, r.h, r.r); },
            [](const CapsulePart& c) { return capsule(c.x0, c.y0, c.x1, c.y1, c.halfWidth); },
            [](const CutEllipsePart& c) { return subtract(ellipseSdf(c.kept), ellipseSdf(c.cut)); },
        },
        shape);
}

Paint paintOf(const PartPaint& paint) {
    return std::visit(Overloaded{
                          [](Rgba c) { return solid(c); },
                          [](const Gradient& g) { return vertical(g.top, g.bottom, g.y0, g.y1); },
                      },
                      paint);
}

// Numbers as SVG takes them: at most three decimals, no trailing zeros.
std::string num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string out = text;
    // Stripping stops at the decimal point, so zeros of the whole part survive: 10.000 becomes
    // "10." here and "10" below, and 2.500 becomes "2.5".
    while (!out.empty() && out.back() == '0') {
        out.pop_back();
    }
    if (!out.empty() && out.back() == '.') {
        out.pop_back();
    }
    // A tiny negative such as -0.0004 prints as "-0.000" and is stripped to "-0", so the sign is
    // dropped here.
    return out == "-0" ? "0" : out;
}

std::string hex(Rgba c) {
    // Exactly '#', six hex digits and the terminator. Alpha is left out; opacity() carries it in a
    // separate attribute.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// Writes the SVG of a drawing: definitions (gradients, cut-outs) first, then the parts.
class SvgWriter {
  public:
    SvgWriter(int width, int height) : width_(width), height_(height) {}

    // shapeElement() returns a tag that is still open, so the style's attributes can be appended
    // before "/>" closes it. Gradients and masks met on the way go into defs_, not into the
    // element.
    void add(const Part& part) {
        const SvgPaint paint = svgPaint(part.paint);
        std::string element = shapeElement(part.shape);
        switch (part.style) {
            case PartStyle::Shape:
                element += fill(paint);
                break;
            case PartStyle::Grown:
                // SVG centres a stroke on the outline, so half of it falls outside. A rim of 4
                // needs a stroke of 8: 4 units grow the shape and the inner 4 lie over its own
                // fill. Edge uses the same doubling without a fill, which gives a band of `width`
                // on either side of the edge.
                element += fill(paint) + stroke(paint, 2 * part.width);
                break;
            case PartStyle::Edge:
                element += " fill=\"none\"" + stroke(paint, 2 * part.width);
                break;
        }
        body_ += "  " + element + "/>\n";
    }

    // Reads what add() has gathered, so it is called after the last part. The viewBox equals the
    // document size, which makes one drawing unit one SVG user unit.
    std::string document() const {
        const std::string w = std::to_string(width_), h = std::to_string(height_);
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
               w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n" +
               (defs_.empty() ? "" : "  <defs>\n" + defs_ + "  </defs>\n") + body_ + "</svg>\n";
    }

  private:
    static std::string ellipseAttributes(const EllipsePart& e) {
        return "cx=\"" + num(e.cx) + "\" cy=\"" + num(e.cy) + "\" rx=\"" + num(e.rx) + "\" ry=\"" +
               num(e.ry) + "\"";
    }

    // A capsule's outline: along one side, round the far cap, back along the other side.
    static std::string capsulePath(const CapsulePart& c) {
        const float dx = c.x1 - c.x0, dy = c.y1 - c.y0, length = std::hypot(dx, dy);
        const float r = c.halfWidth;
        // A segment with no length has no direction to divide by, so it is written as the circle
        // its two caps would form.
        if (length < 1e-6f) {
            return "<circle cx=\"" + num(c.x0) + "\" cy=\"" + num(c.y0) + "\" r=\"" + num(r) + "\"";
        }
        // The normal to the segment, scaled to the half width. From (0,0) to (10,0) with half
        // width 2 it is (0,2), and the path runs from (0,2) to (10,2), round to (10,-2), back to
        // (0,-2) and round to the start. Sweep flag 0 makes both arcs bulge outwards for this
        // direction of travel; flipping the normal's sign would need the other flag.
        const float nx = -dy / length * r, ny = dx / length * r;
        const std::string arc = " A" + num(r) + " " + num(r) + " 0 0 0 ";
        return "<path d=\"M" + num(c.x0 + nx) + " " + num(c.y0 + ny) + " L" + num(c.x1 + nx) + " " +
               num(c.y1 + ny) + arc + num(c.x1 - nx) + " " + num(c.y1 - ny) + " L" +
               num(c.x0 - nx) + " " + num(c.y0 - ny) + arc + num(c.x0 + nx) + " " + num(c.y0 + ny) +
               " Z\"";
    }

    std::string shapeElement(const PartShape& shape) {
        return std::visit(
            Overloaded{
                [](const EllipsePart& e) { return "<ellipse " + ellipseAttributes(e); },
                [](const CirclePart& c) {
                    return "<circle cx=\"" + num(c.cx) + "\" cy=\"" + num(c.cy) + "\" r=\"" +
                           num(c.r) + "\"";
                },
                [](const RoundRectPart& r) {
                    return "<rect x=\"" + num(r.x) + "\" y=\"" + num(r.y) + "\" width=\"" +
                           num(r.w) + "\" height=\"" + num(r.h) + "\" rx=\"" + num(r.r) + "\"";
                },
                [](const CapsulePart& c) { return capsulePath(c); },
                [this](const CutEllipsePart& c) {
                    // The counter is raised before use, so ids run cut1, cut2 and so on, unique
                    // within one writer.
                    const std::string id = "cut" + std::to_string(++cuts_);
                    const std::string w = std::to_string(width_), h = std::to_string(height_);
                    // White keeps and black hides, so the mask shows the whole document except the
                    // cut ellipse. userSpaceOnUse puts the mask in drawing units instead of
                    // fractions of the element's bounding box.
                    defs_ += "    <mask id=\"" + id +
                             "\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"" + w +
                             "\" height=\"" + h + "\">\n      <rect width=\"" + w + "\" height=\"" +
                             h + "\" fill=\"#ffffff\"/>\n      <ellipse " +
                             ellipseAttributes(c.cut) + " fill=\"#000000\"/>\n    </mask>\n";
                    return "<ellipse " + ellipseAttributes(c.kept) + " mask=\"url(#" + id + ")\"";
                },
            },
            shape);
    }

    // A paint as SVG names it, and its opacity ("" when opaque).
    struct SvgPaint {
        std::string value;
        std::string opacity;
    };

    static std::string fill(const SvgPaint& paint) {
        return " fill=\"" + paint.value + "\"" +
               (paint.opacity.empty() ? "" : " fill-opacity=\"" + paint.opacity + "\"");
    }

    static std::string stroke(const SvgPaint& paint, float width) {
        return " stroke=\"" + paint.value + "\"" +
               (paint.opacity.empty() ? "" : " stroke-opacity=\"" + paint.opacity + "\"") +
               " stroke-width=\"" + num(width) + "\"";
    }

    // 255 gives "" and the callers then omit the attribute; 51 gives "0.2".
    static std::string opacity(Rgba c) { return c.a == 255 ? "" : num(c.a / 255.f); }

    SvgPaint svgPaint(const PartPaint& paint) {
        if (const auto* colour = std::get_if<Rgba>(&paint)) {
            return {hex(*colour), opacity(*colour)};
        }
        // PartPaint has two alternatives, so what is not a colour is a gradient.
        const auto& g = std::get<Gradient>(paint);
        const std::string id = "shade" + std::to_string(++gradients_);
        const auto stop = [](const char* offset, Rgba c) {
            const std::string alpha = opacity(c);
            return "      <stop offset=\"" + std::string(offset) + "\" stop-color=\"" + hex(c) +
                   "\"" + (alpha.empty() ? "" : " stop-opacity=\"" + alpha + "\"") + "/>\n";
        };
        // With x1 equal to x2 the gradient runs straight down, and userSpaceOnUse ties y0 and y1
        // to the drawing, not to the shape that uses it. SVG's default spread extends the end
        // colours, matching a Gradient that is flat beyond its ends.
        defs_ += "    <linearGradient id=\"" + id +
                 "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + num(g.y0) +
                 "\" x2=\"0\" y2=\"" + num(g.y1) + "\">\n" + stop("0", g.top) +
                 stop("1", g.bottom) + "    </linearGradient>\n";
        // The opacity stays empty because each stop already carries its own alpha; setting it here
        // too would apply transparency twice.
        return {"url(#" + id + ")", ""};
    }

    int width_;
    int height_;
    int cuts_ = 0;
    int gradients_ = 0;
    std::string defs_;
    std::string body_;
};

}  // namespace

void addRimmed(Drawing& drawing, const PartShape& shape, const PartPaint& paint, float rim,
               Rgba rimColour) {
    // The rim goes in first because it is the whole grown shape, not a ring. A circle of radius 10
    // with a rim of 3 is laid down at radius 13, then covered up to 10 by the second part.
    drawing.push_back({shape, rimColour, PartStyle::Grown, rim});
    drawing.push_back({shape, paint});
}

Drawing scaled(const Drawing& drawing, float k) {
    Drawing out;
    out.reserve(drawing.size());
    for (const Part& part : drawing) {
        // A copy, so the gradient's ends can move with the shape while the input drawing stays
        // unchanged. Left unscaled, the colours would slide off the shape.
        PartPaint paint = part.paint;
        if (auto* g = std::get_if<Gradient>(&paint)) {
            g->y0 *= k;
            g->y1 *= k;
        }
        // The width scales as well, so rims and edges keep their proportion to the shape. Radii
        // are multiplied by k too, so k has to be positive.
        out.push_back({scaledShape(part.shape, k), paint, part.style, part.width * k});
    }
    return out;
}

void paint(Canvas& c, const Drawing& drawing) {
    for (const Part& part : drawing) {
        Sdf shape = sdfOf(part.shape);
        const float w = part.width;
        switch (part.style) {
            case PartStyle::Shape:
                c.fill(shape, paintOf(part.paint));
                break;
            case PartStyle::Grown:
                // Taking w off the distance moves the zero line outwards by w, and the bounds
                // widen equally to enclose it. The lambda refers to the local `shape`, so it is
                // only valid within this iteration.
                c.fill(Sdf{[&shape, w](float x, float y) { return shape(x, y) - w; }, shape.x0 - w,
                           shape.y0 - w, shape.x1 + w, shape.y1 + w},
                       paintOf(part.paint));
                break;
            case PartStyle::Edge:
                // `shape` is moved from here and must not be used afterwards in this iteration.
                c.fill(ring(std::move(shape), w), paintOf(part.paint));
                break;
        }
    }
}

// Width and height size the document only and do not stretch the parts; for another size, pass the
// drawing through scaled() first.
std::string toSvg(const Drawing& drawing, int width, int height) {
    SvgWriter writer(width, height);
    for (const Part& part : drawing) {
        writer.add(part);
    }
    return writer.document();
}

}  // namespace lark::art
