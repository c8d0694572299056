#include "engine/backends/sdl/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lark {

namespace {

struct Dir {
    double x, y;
};

Dir between(const SDL_FPoint& from, const SDL_FPoint& to) {
    return {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
}

double lengthOf(Dir d) {
    return std::hypot(d.x, d.y);
}

// A corner further off a true rectangle than this is left to the triangles.
constexpr double kMostSkew = 0.25;
// A turn centre further out than this would overflow SDL's fixed-point arithmetic.
constexpr double kFarthestCentre = 4096;

// Places a w x h copy turned by the angle of cosine c and sine s so that its middle shows
// at (centreX, centreY). SDL samples a turned copy half a pixel up and left of each pixel's
// centre, and turns it about a point of our choosing: that point makes up for both the half
// pixel and the whole-pixel place of the rectangle.
void place(TurnedCopy& copy, double centreX, double centreY, int w, int h, double c, double s) {
    const double restX = w / 2.0 + 0.5, restY = h / 2.0 + 0.5;
    const double x = std::round(centreX - restX), y = std::round(centreY - restY);
    const double gx = centreX - x - restX, gy = centreY - y - restY;
    // Solves (I - R) e = g, R the clockwise turn; near no turn at all e would run away, and
    // the copy is then at most half a pixel off.
    const double det = 2 - 2 * c;
    double ex = ((1 - c) * gx - s * gy) / det;
    double ey = (s * gx + (1 - c) * gy) / det;
    if (!std::isfinite(ex) || !std::isfinite(ey) || std::fabs(ex) > kFarthestCentre ||
        std::fabs(ey) > kFarthestCentre)
        ex = ey = 0;
    copy.destination = {static_cast<int>(x), static_cast<int>(y), w, h};
    copy.centre = {static_cast<float>(restX + ex), static_cast<float>(restY + ey)};
}

}  // namespace

std::optional<TurnedCopy> turnedCopyFor(const std::array<SDL_Vertex, 4>& vertices, int textureWidth,
                                        int textureHeight) {
    const SDL_FPoint& topLeft = vertices[3].position;
    const Dir across = between(topLeft, vertices[2].position);
    const Dir down = between(topLeft, vertices[0].position);
    const Dir opposite = between(vertices[0].position, vertices[1].position);
    const double width = lengthOf(across);
    const double height = lengthOf(down);
    if (width < 0.5 || height < 0.5)
        return std::nullopt;
    // A parallelogram whose edges meet square, within a fraction of a pixel at its corners.
    if (std::fabs(opposite.x - across.x) > kMostSkew ||
        std::fabs(opposite.y - across.y) > kMostSkew ||
        std::fabs(across.x * down.x + across.y * down.y) / std::max(width, height) > kMostSkew)
        return std::nullopt;

    // Which way the texture's own axes run in the window (a flip swaps the coordinates).
    const float du = vertices[2].tex_coord.x - vertices[3].tex_coord.x;
    const float dv = vertices[0].tex_coord.y - vertices[3].tex_coord.y;
    if (du == 0 || dv == 0)
        return std::nullopt;
    const Dir textureX = du > 0 ? across : Dir{-across.x, -across.y};
    const Dir textureY = dv > 0 ? down : Dir{-down.x, -down.y};
    const double radians = std::atan2(textureX.y, textureX.x);
    const double c = std::cos(radians);
    const double s = std::sin(radians);

    TurnedCopy copy;
    copy.degrees = radians * 180 / std::numbers::pi;
    // The image's downward axis points to (-s, c) after the turn unless it is mirrored.
    if (textureY.x * -s + textureY.y * c < 0)
        copy.flip = SDL_FLIP_VERTICAL;

    // Two triangles are drawn between the corners cut to whole pixels; the copy is centred
    // where they are.
    double centreX = 0, centreY = 0;
    for (const SDL_Vertex& v : vertices) {
        centreX += std::trunc(v.position.x) / 4;
        centreY += std::trunc(v.position.y) / 4;
    }
    // SDL's triangles stretch a texture of n pixels over n - 1 of them, so their picture lies
    // half a source pixel further along each of its axes.
    const double pixelsAcross = std::fabs(du) * textureWidth;
    const double pixelsDown = std::fabs(dv) * textureHeight;
    centreX += 0.5 * (textureX.x / pixelsAcross + textureY.x / pixelsDown);
    centreY += 0.5 * (textureX.y / pixelsAcross + textureY.y / pixelsDown);
    place(copy, centreX, centreY, static_cast<int>(std::lround(width)),
          static_cast<int>(std::lround(height)), c, s);

    const float u0 = vertices[3].tex_coord.x, u1 = vertices[2].tex_coord.x;
    const float v0 = vertices[3].tex_coord.y, v1 = vertices[0].tex_coord.y;
    copy.left = std::min(u0, u1);
    copy.right = std::max(u0, u1);
    copy.top = std::min(v0, v1);
    copy.bottom = std::max(v0, v1);
    return copy;
}

}  // namespace lark
