/*
 * Plots difficulty against stage number on a fixed-size canvas. plotDifficulty first finds the
 * highest value to set the scale, then paints in layers: grid and labels, axes, and last the
 * curves with their legend, since later strokes cover earlier ones. Two small lambdas turn stage
 * and value into pixels, and drawText writes labels out of filled blocks.
 */
#include "Plot.h"

#include <algorithm>
#include <cstdint>

#include "Canvas.h"
#include "Figures.h"

namespace stagegen {

namespace {

constexpr int kStages = 100;  // the x axis

// Text in the stage font, each font cell a scale x scale block.
void drawText(Canvas& canvas, int x, int y, const std::string& text, int scale,
              std::uint32_t color) {
    for (const char ch : text) {
        const std::vector<std::string>* art = figures::glyph(ch);
        if (art == nullptr) {
            // A character without a glyph, such as a blank might be, just moves the pen on by two
            // font cells.
            x += 2 * scale;
            continue;
        }
        for (std::size_t r = 0; r < art->size(); ++r) {
            for (std::size_t c = 0; c < (*art)[r].size(); ++c) {
                if ((*art)[r][c] != '#')
                    continue;
                const int px = x + static_cast<int>(c) * scale;
                const int py = y + static_cast<int>(r) * scale;
                canvas.fill(px, py, px + scale - 1, py + scale - 1, color);
            }
        }
        // One empty font column separates letters: a glyph 5 wide at scale 2 moves x by 12.
        x += (static_cast<int>((*art)[0].size()) + 1) * scale;
    }
}

}  // namespace

// Difficulty per stage, one line per zone (green, orange, red), on a light grid.
std::string plotDifficulty(const std::vector<std::vector<double>>& all) {
    constexpr int kWidth = 900, kHeight = 440, kLeft = 50, kRight = 20, kTop = 20, kBottom = 40;
    double top = 1;
    for (const auto& stages : all) {
        for (const double d : stages)
            top = std::max(top, d);
    }
    // Goes to the next ten above the maximum, so 37 gives 40 and 40 gives 50. It is at least 10,
    // which keeps py from dividing by zero.
    top = (static_cast<int>(top / 10) + 1) * 10.0;
    Canvas canvas(kWidth, kHeight, 0xFFFFFF);
    const int plotW = kWidth - kLeft - kRight;
    const int plotH = kHeight - kTop - kBottom;
    // Stage 1 falls on x 50 and stage 100 on x 880.
    auto px = [&](double stage) {
        return kLeft + static_cast<int>((stage - 1) / (kStages - 1) * plotW);
    };
    // Pixel rows grow downwards, so the value is subtracted: 0 lies at y 400 and top at y 20.
    auto py = [&](double value) { return kTop + plotH - static_cast<int>(value / top * plotH); };
    for (int s = 1; s <= kStages; s += 20)
        canvas.line(px(s), kTop, px(s), kTop + plotH, 0xE0E0E0);
    for (int v = 0; v <= top; v += 10) {
        canvas.line(kLeft, py(v), kLeft + plotW, py(v), 0xE0E0E0);
        drawText(canvas, 8, py(v) - 5, std::to_string(v), 2, 0x404040);
    }
    for (int s = 20; s <= kStages; s += 20)
        drawText(canvas, px(s) - 10, kTop + plotH + 10, std::to_string(s), 2, 0x404040);
    canvas.line(kLeft, kTop, kLeft, kTop + plotH, 0x404040, 2);
    canvas.line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, 0x404040, 2);
    const std::uint32_t colors[] = {0x2E9E44, 0xE08A1E, 0xC83232};
    for (std::size_t z = 0; z < all.size(); ++z) {
        // Joins stage i to stage i + 1, whose values sit at i - 1 and i. A zone with fewer than
        // two values gets no curve.
        for (std::size_t i = 1; i < all[z].size(); ++i) {
            canvas.line(px(static_cast<double>(i)), py(all[z][i - 1]),
                        px(static_cast<double>(i + 1)), py(all[z][i]), colors[z % 3], 3);
        }
        const int legendY = kTop + 8 + static_cast<int>(z) * 18;
        canvas.fill(kLeft + 12, legendY, kLeft + 32, legendY + 9, colors[z % 3]);
        drawText(canvas, kLeft + 40, legendY,
                 z == 0   ? "EASY"
                 : z == 1 ? "NORMAL"
                          : "HARD",
                 2, 0x404040);
    }
    return canvas.png();
}

}  // namespace stagegen
