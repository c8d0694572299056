/*
 * Rasterises shapes into an RGBA buffer by measuring, at pixel centres, the distance to a shape's
 * edge. The builders return an Sdf whose box limits the scan and whose function gives the
 * distance; ring, unite and subtract wrap the functions of other shapes. Filling turns distance
 * into coverage, asks the Paint for a colour and hands both to blend. Shadows and canvas copies
 * end in blend too, so the clip rectangle and the alpha compositing are applied in that one place.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lark::art {
namespace {

// Rounds before clamping, so 254.6 becomes 255 and -3 becomes 0 instead of wrapping round.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// A ramp one pixel wide centred on the edge: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives
// 0.
float coverageOf(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

}  // namespace

Rgba mix(Rgba a, Rgba b, float t) {
    auto m = [t](std::uint8_t p, std::uint8_t q) { return toByte(p + (q - p) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Darkening multiplies, while lightening moves towards white by f - 1: at f = 1.25 a channel of
// 100 becomes 139, and from f = 2 on the result is white. Alpha is kept.
Rgba shade(Rgba c, float f) {
    if (f <= 1.0f) {
        return {toByte(c.r * f), toByte(c.g * f), toByte(c.b * f), c.a};
    }
    return mix(c, {255, 255, 255, c.a}, std::min(f - 1.0f, 1.0f));
}

Rgba withAlpha(Rgba c, std::uint8_t a) {
    return {c.r, c.g, c.b, a};
}

Paint solid(Rgba c) {
    return [c](float, float) { return c; };
}

Paint vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) {
        // The clamp holds the end colours above y0 and below y1. The two must differ, as their
        // difference is the divisor.
        return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f));
    };
}

Sdf roundRect(float x, float y, float w, float h, float r) {
    // hx and hy are the half sizes of the box left after taking r off each side, for example 40
    // for a width of 100 and a radius of 10. Distance is measured to that inner box and then
    // reduced by r, which rounds the corners.
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    return {[=](float px, float py) {
                const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
                const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
                return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
            },
            x - 1, y - 1, x + w + 1, y + h + 1};
}

Sdf ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                // Measures in the space of a unit circle and scales back by the smaller radius.
                // With radii 40 and 20, a point one pixel beyond the long end gives (1.025 - 1) *
                // 20 = 0.5. Both radii must be non-zero.
                return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
            },
            cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1};
}

Sdf circle(float cx, float cy, float r) {
    return {[=](float px, float py) { return std::hypot(px - cx, py - cy) - r; }, cx - r - 1,
            cy - r - 1, cx + r + 1, cy + r + 1};
}

Sdf capsule(float x0, float y0, float x1, float y1, float halfWidth) {
    // The floor on the squared length keeps a zero-length segment from dividing by zero; t is then
    // 0 and the shape is a circle.
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return {[=](float px, float py) {
                const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.f, 1.f);
                return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - halfWidth;
            },
            std::min(x0, x1) - halfWidth - 1, std::min(y0, y1) - halfWidth - 1,
            std::max(x0, x1) + halfWidth + 1, std::max(y0, y1) + halfWidth + 1};
}

Sdf polygon(std::vector<float> xy) {
    Sdf s;
    // The box starts inverted so that the first point sets it. With no points it stays inverted,
    // and a fill visits no pixel.
    s.x0 = s.y0 = 1e9f;
    s.x1 = s.y1 = -1e9f;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        s.x0 = std::min(s.x0, xy[i] - 1);
        s.x1 = std::max(s.x1, xy[i] + 1);
        s.y0 = std::min(s.y0, xy[i + 1] - 1);
        s.y1 = std::max(s.y1, xy[i + 1] + 1);
    }
    // The points move into the function here, so the box has to be computed before this.
    s.dist = [pts = std::move(xy)](float px, float py) {
        const size_t n = pts.size() / 2;
        float best = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the first edge handled is the one that
        // closes the outline.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float ax = pts[2 * j], ay = pts[2 * j + 1], bx = pts[2 * i], by = pts[2 * i + 1];
            const float ex = bx - ax, ey = by - ay;
            const float t = std::clamp(
                ((px - ax) * ex + (py - ay) * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.f, 1.f);
            best = std::min(best, std::hypot(px - (ax + t * ex), py - (ay + t * ey)));
            // Even-odd test: an edge crossing the horizontal line through the point, to its right,
            // flips the state. The first condition also rejects horizontal edges, which keeps ey
            // from being zero in the division.
            if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
    return s;
}

Sdf star(float cx, float cy, float outer, float inner) {
    std::vector<float> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        // Ten corners, 36 degrees apart, alternate between the two radii. Starting at -90 degrees
        // puts the first one at the top, because y grows downwards.
        const float a = static_cast<float>(M_PI) * (i / 5.0f) - static_cast<float>(M_PI) / 2;
        pts.push_back(cx + r * std::cos(a));
        pts.push_back(cy + r * std::sin(a));
    }
    return polygon(std::move(pts));
}

Sdf ring(Sdf shape, float halfWidth) {
    Sdf s{nullptr, shape.x0 - halfWidth, shape.y0 - halfWidth, shape.x1 + halfWidth,
          shape.y1 + halfWidth};
    s.dist = [d = std::move(shape.dist), halfWidth](float x, float y) {
        // The absolute value folds inside onto outside, so the band reaches halfWidth to both
        // sides of the original edge.
        return std::abs(d(x, y)) - halfWidth;
    };
    return s;
}

Sdf unite(Sdf a, Sdf b) {
    Sdf s{nullptr, std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
          std::max(a.y1, b.y1)};
    s.dist = [da = std::move(a.dist), db = std::move(b.dist)](float x, float y) {
        return std::min(da(x, y), db(x, y));
    };
    return s;
}

Sdf subtract(Sdf a, Sdf b) {
    // Cutting cannot enlarge a, so its box is enough. Negating b's distance swaps its inside and
    // outside, and the maximum keeps what lies in a and outside b.
    Sdf s{nullptr, a.x0, a.y0, a.x1, a.y1};
    s.dist = [da = std::move(a.dist), db = std::move(b.dist)](float x, float y) {
        return std::max(da(x, y), -db(x, y));
    };
    return s;
}

Canvas::Canvas(int w, int h, Rgba fill)
    : w_(w), h_(h), cx0_(0), cy0_(0), cx1_(w), cy1_(h), px_(static_cast<size_t>(w) * h, fill) {}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_) {
        return;
    }
    const float sa = c.a / 255.0f * coverage;
    // Besides saving work, this exit keeps oa above zero for the division below.
    if (sa <= 0.0f) {
        return;
    }
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    auto ch = [&](std::uint8_t s, std::uint8_t t) {
        // Colours are stored without alpha multiplied in, so they are weighted by alpha and
        // divided by the combined alpha. Red at half alpha over a transparent pixel stays 255 *
        // 0.5 / 0.5 = 255, with only its alpha halved.
        return toByte((s * sa + t * da * (1 - sa)) / oa);
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), toByte(oa * 255)};
}

void Canvas::fill(const Sdf& shape, const Paint& paint, float opacity) {
    const int x0 = std::max(cx0_, static_cast<int>(std::floor(shape.x0)));
    const int y0 = std::max(cy0_, static_cast<int>(std::floor(shape.y0)));
    // The upper bounds are exclusive, hence the extra one after rounding up.
    const int x1 = std::min(cx1_, static_cast<int>(std::ceil(shape.x1)) + 1);
    const int y1 = std::min(cy1_, static_cast<int>(std::ceil(shape.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float cov = coverageOf(shape(fx, fy));
            if (cov > 0) {
                blend(x, y, paint(fx, fy), cov * opacity);
            }
        }
    }
}

void Canvas::fillAll(const Paint& paint) {
    for (int y = cy0_; y < cy1_; ++y) {
        for (int x = cx0_; x < cx1_; ++x) {
            blend(x, y, paint(x + 0.5f, y + 0.5f), 1.0f);
        }
    }
}

void Canvas::draw(const Canvas& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height(); ++sy) {
        for (int sx = 0; sx < src.width(); ++sx) {
            blend(x + sx, y + sy, src.at(sx, sy), opacity);
        }
    }
}

void Canvas::drawScaled(const Canvas& src, float x, float y, float w, float h) {
    const float kx = src.width() / w, ky = src.height() / h;
    for (int dy = std::max(0, static_cast<int>(y)); dy < std::min(h_, static_cast<int>(y + h));
         ++dy) {
        for (int dx = std::max(0, static_cast<int>(x)); dx < std::min(w_, static_cast<int>(x + w));
             ++dx) {
            // Maps the centre of the target pixel back into the source. At half size with x = 0,
            // pixel 0 samples 0.5 * 2 - 0.5 = 0.5, midway between source pixels 0 and 1. The clamp
            // repeats the border pixels at the edges.
            const float sx = std::clamp((dx + 0.5f - x) * kx - 0.5f, 0.f, src.width() - 1.f);
            const float sy = std::clamp((dy + 0.5f - y) * ky - 0.5f, 0.f, src.height() - 1.f);
            const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
            const int jx = std::min(ix + 1, src.width() - 1),
                      jy = std::min(iy + 1, src.height() - 1);
            const float fx = sx - ix, fy = sy - iy;
            auto lerp = [&](Rgba a, Rgba b, float t) {
                // Weighted by alpha so transparent pixels do not darken edges.
                const float aa = a.a * (1 - t), ba = b.a * t, sum = aa + ba;
                if (sum <= 0) {
                    return Rgba{0, 0, 0, 0};
                }
                return Rgba{toByte((a.r * aa + b.r * ba) / sum),
                            toByte((a.g * aa + b.g * ba) / sum),
                            toByte((a.b * aa + b.b * ba) / sum), toByte(sum)};
            };
            const Rgba c = lerp(lerp(src.at(ix, iy), src.at(jx, iy), fx),
                                lerp(src.at(ix, jy), src.at(jx, jy), fx), fy);
            blend(dx, dy, c, 1.0f);
        }
    }
}

void Canvas::shadow(const Sdf& shape, float dy, float blur, std::uint8_t alpha) {
    // Sampling dy higher moves the shape down. The lambda holds a reference to the caller's shape,
    // which is sound because moved does not outlive this call.
    Sdf moved{[&shape, dy](float x, float y) { return shape(x, y - dy); }, shape.x0 - blur,
              shape.y0 + dy - blur, shape.x1 + blur, shape.y1 + dy + blur};
    const Rgba dark{0, 0, 0, alpha};
    const int x0 = std::max(cx0_, static_cast<int>(moved.x0));
    const int y0 = std::max(cy0_, static_cast<int>(moved.y0));
    const int x1 = std::min(cx1_, static_cast<int>(moved.x1) + 1);
    const int y1 = std::min(cy1_, static_cast<int>(moved.y1) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = moved(x + 0.5f, y + 0.5f);
            // The ramp is as wide as the blur, and squaring it thins the outer part: the shape's
            // edge gets 0.5 * 0.5 = 0.25 and half a blur outside gets 0.
            const float cov = std::clamp(0.5f - d / std::max(blur, 1.f), 0.f, 1.f);
            blend(x, y, dark, cov * cov);
        }
    }
}

// Replaces the previous clip instead of intersecting with it, so clips do not nest. Cutting to the
// canvas size matters, since blend relies on the clip rectangle alone to keep its index inside the
// buffer.
void Canvas::clip(int x0, int y0, int x1, int y1) {
    cx0_ = std::max(0, x0);
    cy0_ = std::max(0, y0);
    cx1_ = std::min(w_, x1);
    cy1_ = std::min(h_, y1);
}

void Canvas::clearClip() {
    cx0_ = cy0_ = 0;
    cx1_ = w_;
    cy1_ = h_;
}

}  // namespace lark::art
