/*
 * Draws into a buffer of three bytes a pixel, row by row from the top. Lines are made of filled
 * squares and rectangles of single pixels, so everything ends in set, whose bounds test clips
 * shapes that reach over the edge. png adds full opacity and hands the pixels to the shared
 * encoder.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

#include "tools/common/PngEncoder.h"

namespace stagegen {

Canvas::Canvas(int width, int height, std::uint32_t background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 3)) {
    fill(0, 0, width - 1, height - 1, background);
}

void Canvas::set(int x, int y, std::uint32_t color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          3;
    pixels_[i] = static_cast<std::uint8_t>(color >> 16);
    pixels_[i + 1] = static_cast<std::uint8_t>(color >> 8);
    pixels_[i + 2] = static_cast<std::uint8_t>(color);
}

// Both corners are included and may come in either order.
void Canvas::fill(int x0, int y0, int x1, int y1, std::uint32_t color) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            set(x, y, color);
    }
}

// Bresenham's line: err tells which axis to step next, and both may step at once. From (0,0) to
// (3,1) it visits (0,0), (1,0), (2,1) and (3,1).
void Canvas::line(int x0, int y0, int x1, int y1, std::uint32_t color, int thickness) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    const int half = thickness / 2;
    for (;;) {
        fill(x0 - half, y0 - half, x0 - half + thickness - 1, y0 - half + thickness - 1, color);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

std::string Canvas::png() const {
    std::vector<lark::tools::Rgba> rgba;
    rgba.reserve(pixels_.size() / 3);
    for (std::size_t i = 0; i < pixels_.size(); i += 3) {
        rgba.push_back({pixels_[i], pixels_[i + 1], pixels_[i + 2], 255});
    }
    return lark::tools::encodePng(width_, height_, rgba);
}

}  // namespace stagegen
