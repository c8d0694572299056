#include "tools/assetgen/PieceArt.h"

#include <algorithm>
#include <cmath>

#include "game/rules/CubeShapes.h"
#include "tools/assetgen/Palette.h"

namespace lark::art {
namespace {

constexpr float kOutline = 4.0f;
constexpr float kCorner = 9.0f;
constexpr float kBevel = 8.0f;
// A hint's outline, by depth into its shape: dark to kHintBand, then a light line to kHintLine.
constexpr float kHintBand = 11.0f;
constexpr float kHintLine = 15.0f;

// Bright, friendly hues with enough spread that neighbouring families differ.
constexpr Rgba kHues[] = {
    {255, 99, 88},   {255, 160, 60},  {255, 214, 64},  {150, 214, 72},
    {72, 196, 120},  {48, 196, 196},  {80, 168, 250},  {110, 126, 240},
    {168, 110, 234}, {236, 104, 200}, {255, 128, 160}, {200, 170, 110},
};

// Smallest number of the piece's turning family: the family's name.
int familyOf(int pieceNo) {
    if (!cubeHasShape(pieceNo)) {
        return 0;
    }
    int smallest = pieceNo;
    for (int n = kCubeTurnedOnce[pieceNo - 1]; n != pieceNo && n > 0; n = kCubeTurnedOnce[n - 1]) {
        smallest = std::min(smallest, n);
    }
    return smallest;
}

int familyIndex(int pieceNo) {
    const int family = familyOf(pieceNo);
    int index = 0;
    for (int n = 1; n < family; ++n) {
        if (familyOf(n) == n) {
            ++index;
        }
    }
    return index;
}

// Corner radii of one cell's box: top-left, top-right, bottom-left, bottom-right.
struct Corners {
    float tl = 0, tr = 0, bl = 0, br = 0;
};

// Distance to a box with its own radius per corner (y grows downwards).
float boxDistance(float x0, float y0, float x1, float y1, const Corners& radii, float px,
                  float py) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const bool right = px > cx, top = py < cy;
    const float r = top ? (right ? radii.tr : radii.tl) : (right ? radii.br : radii.bl);
    const float qx = std::abs(px - cx) - ((x1 - x0) / 2 - r);
    const float qy = std::abs(py - cy) - ((y1 - y0) / 2 - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Distance to the union of the piece's cells. Only the shape's outer corners are rounded,
// so inner corners stay crisp; cells reach into filled neighbours to close the seams.
float shapeDistance(const PieceCells& cells, float x, float y) {
    auto has = [&](int rr, int cc) {
        return rr >= 0 && cc >= 0 && rr < cells.rows && cc < cells.columns && cells.filled[rr][cc];
    };
    float best = 1e9f;
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.columns; ++c) {
            if (!cells.filled[r][c]) {
                continue;
            }
            const bool left = has(r, c - 1), right = has(r, c + 1);
            const bool up = has(r - 1, c), down = has(r + 1, c);
            auto round = [](bool open) { return open ? kCorner : 0.f; };
            const Corners radii{round(!left && !up), round(!right && !up), round(!left && !down),
                                round(!right && !down)};
            // Reaching along one axis at a time keeps the empty diagonal neighbours clear.
            const float reach = kCorner + 1;
            const auto x0 = static_cast<float>(c * kCellPx), x1 = x0 + kCellPx;
            const auto y0 = static_cast<float>(r * kCellPx), y1 = y0 + kCellPx;
            best = std::min(best, boxDistance(x0 - (left ? reach : 0), y0, x1 + (right ? reach : 0),
                                              y1, radii, x, y));
            best = std::min(best, boxDistance(x0, y0 - (up ? reach : 0), x1,
                                              y1 + (down ? reach : 0), radii, x, y));
            // Where four cells meet, reach into the block's middle too, or it shows a dot.
            for (const int dx : {-1, 1}) {
                for (const int dy : {-1, 1}) {
                    if (has(r, c + dx) && has(r + dy, c) && has(r + dy, c + dx)) {
                        best = std::min(
                            best, boxDistance(x0 - (dx < 0 ? reach : 0), y0 - (dy < 0 ? reach : 0),
                                              x1 + (dx > 0 ? reach : 0), y1 + (dy > 0 ? reach : 0),
                                              Corners{}, x, y));
                    }
                }
            }
        }
    }
    return best;
}

Sdf pieceShape(const PieceCells& cells) {
    return {[cells](float x, float y) { return shapeDistance(cells, x, y); }, 0, 0,
            static_cast<float>(cells.columns * kCellPx), static_cast<float>(cells.rows * kCellPx)};
}

// Colour of a cell's face at (u, v) inside the cell: bevel light top-left, dark bottom-right.
Rgba cellFace(Rgba base, float u, float v) {
    const float left = u, top = v, right = kCellPx - u, bottom = kCellPx - v;
    const float edge = std::min({left, top, right, bottom});
    if (edge < kBevel) {
        const bool lit = std::min(left, top) <= std::min(right, bottom);
        return shade(base, lit ? 1.38f : 0.72f);
    }
    Rgba face = shade(base, 1.06f - 0.12f * v / kCellPx);
    const float gloss = std::hypot(u - 22, (v - 19) * 1.3f);
    if (gloss < 8) {
        face = mix(face, palette::kWhite, 0.55f * std::clamp(8 - gloss, 0.f, 1.f));
    }
    return face;
}

}  // namespace

PieceCells pieceCells(int pieceNo) {
    PieceCells cells;
    if (!cubeHasShape(pieceNo)) {
        cells.filled[0][0] = true;
        return cells;
    }
    const int count = cubeCellCount(pieceNo);
    int up = 0, right = 0;
    for (int slot = 0; slot < count; ++slot) {
        const int code = kCubeShapeTable[pieceNo - 1][0][slot];
        up = std::max(up, code / 10);
        right = std::max(right, code % 10);
    }
    cells.rows = up + 1;
    cells.columns = right + 1;
    for (int slot = 0; slot < count; ++slot) {
        const int code = kCubeShapeTable[pieceNo - 1][0][slot];
        // Codes count rows up from the bottom; the picture counts rows down from the top.
        cells.filled[cells.rows - 1 - code / 10][code % 10] = true;
    }
    return cells;
}

Rgba pieceColour(int pieceNo) {
    if (!cubeHasShape(pieceNo)) {
        return {176, 182, 196};
    }
    return kHues[static_cast<size_t>(familyIndex(pieceNo)) % std::size(kHues)];
}

Canvas drawPiece(int pieceNo) {
    const PieceCells cells = pieceCells(pieceNo);
    const Rgba base = pieceColour(pieceNo);
    const Rgba rim = shade(base, 0.32f);
    Canvas canvas(cells.columns * kCellPx, cells.rows * kCellPx);
    canvas.fill(pieceShape(cells), [&](float x, float y) {
        const float depth = -shapeDistance(cells, x, y);
        const float u = std::fmod(x, static_cast<float>(kCellPx));
        const float v = std::fmod(y, static_cast<float>(kCellPx));
        return mix(rim, cellFace(base, u, v), std::clamp(depth - kOutline + 0.5f, 0.f, 1.f));
    });
    return canvas;
}

Canvas drawHint(int pieceNo) {
    const PieceCells cells = pieceCells(pieceNo);
    const Rgba base = pieceColour(pieceNo);
    const Rgba face = withAlpha(mix(base, palette::kWhite, 0.15f), 240);
    const Rgba seam = shade(base, 0.55f);
    Canvas canvas(cells.columns * kCellPx, cells.rows * kCellPx);
    canvas.fill(pieceShape(cells), [&](float x, float y) {
        // The target's rim hides the shape's outer few pixels, so the dark band reaches past
        // it; the light line inside parts it from the face whatever the piece's colour.
        const float depth = -shapeDistance(cells, x, y);
        const float u = std::fmod(x, static_cast<float>(kCellPx));
        const float v = std::fmod(y, static_cast<float>(kCellPx));
        const float edge = std::min({u, v, kCellPx - u, kCellPx - v});
        const Rgba inside = edge < 2.5f ? withAlpha(seam, 150) : face;
        const Rgba line =
            mix(palette::kWhite, inside, std::clamp(depth - kHintLine + 0.5f, 0.f, 1.f));
        return mix(palette::kInk, line, std::clamp(depth - kHintBand + 0.5f, 0.f, 1.f));
    });
    return canvas;
}

Canvas drawTargetCell() {
    Canvas canvas(kCellPx, kCellPx);
    const Rgba deep = palette::kTarget;
    const Sdf cell = roundRect(1, 1, kCellPx - 2, kCellPx - 2, 8);
    canvas.fill(cell, [&](float x, float y) {
        const float depth = -cell(x, y);
        if (depth < 4.5f) {
            return withAlpha(deep, 240);
        }
        // A darker top band makes the cell read as a socket waiting for a piece.
        const float shadowBand = std::clamp((16 - y) / 12, 0.f, 1.f);
        const bool stripe = std::fmod(x - y + 140, 14.f) < 2.f;
        Rgba c = withAlpha(deep, static_cast<std::uint8_t>(105 + 60 * shadowBand));
        if (stripe) {
            c = withAlpha(shade(deep, 1.5f), 170);
        }
        return c;
    });
    return canvas;
}

}  // namespace lark::art
