#include "engine/backends/sdl/RectCopy.h"

#include <algorithm>
#include <cmath>

namespace lark {

namespace {

// Far below a pixel, far above float noise at window sizes.
constexpr float kSame = 1e-3f;

struct Dir {
    float x, y;
};

Dir between(const SDL_FPoint& from, const SDL_FPoint& to) {
    return {to.x - from.x, to.y - from.y};
}

bool isZero(float value) {
    return std::fabs(value) < kSame;
}

// Clockwise turn (y down) taking the window's +x onto `d`, when `d` runs along an axis.
std::optional<double> axisTurn(Dir d) {
    if (isZero(d.y) && d.x > kSame)
        return 0.0;
    if (isZero(d.x) && d.y > kSame)
        return 90.0;
    if (isZero(d.y) && d.x < -kSame)
        return 180.0;
    if (isZero(d.x) && d.y < -kSame)
        return 270.0;
    return std::nullopt;
}

// Where the image's downward axis points after a clockwise turn (y down).
Dir downAfterTurn(double degrees) {
    if (degrees == 0)
        return {0, 1};
    if (degrees == 90)
        return {-1, 0};
    if (degrees == 180)
        return {0, -1};
    return {1, 0};
}

}  // namespace

std::optional<RectCopy> rectCopyFor(const std::array<SDL_Vertex, 4>& vertices) {
    const SDL_FPoint& bottomLeft = vertices[0].position;
    const SDL_FPoint& bottomRight = vertices[1].position;
    const SDL_FPoint& topLeft = vertices[3].position;
    const Dir across = between(topLeft, vertices[2].position);
    const Dir down = between(topLeft, bottomLeft);
    // An affine transform keeps a parallelogram; anything else is left to triangles.
    if (!isZero(bottomLeft.x + across.x - bottomRight.x) ||
        !isZero(bottomLeft.y + across.y - bottomRight.y))
        return std::nullopt;

    // Which way the texture's own axes run in the window (a flip swaps the coordinates).
    const float du = vertices[2].tex_coord.x - vertices[3].tex_coord.x;
    const float dv = vertices[0].tex_coord.y - vertices[3].tex_coord.y;
    if (du == 0 || dv == 0)
        return std::nullopt;
    const Dir textureX = du > 0 ? across : Dir{-across.x, -across.y};
    const Dir textureY = dv > 0 ? down : Dir{-down.x, -down.y};

    const std::optional<double> turn = axisTurn(textureX);
    if (!turn)
        return std::nullopt;
    const Dir expectedDown = downAfterTurn(*turn);
    const float along = textureY.x * expectedDown.x + textureY.y * expectedDown.y;
    const float aside = textureY.x * expectedDown.y - textureY.y * expectedDown.x;
    if (!isZero(aside) || isZero(along))
        return std::nullopt;

    RectCopy copy;
    copy.degrees = *turn;
    if (along < 0) {
        // A mirrored image: flipping vertically then turning equals flipping horizontally
        // then turning half a turn further, so no copy needs more than a quarter turn.
        if (copy.degrees >= 180) {
            copy.degrees -= 180;
            copy.flip = SDL_FLIP_HORIZONTAL;
        } else {
            copy.flip = SDL_FLIP_VERTICAL;
        }
    }

    // SDL copies whole pixels; rounding each edge keeps neighbouring quads seamless.
    float minX = bottomLeft.x, maxX = bottomLeft.x, minY = bottomLeft.y, maxY = bottomLeft.y;
    for (const SDL_Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    const float x0 = std::round(minX), x1 = std::round(maxX);
    const float y0 = std::round(minY), y1 = std::round(maxY);
    copy.bounds = {x0, y0, x1 - x0, y1 - y0};
    const bool sideways = copy.degrees == 90 || copy.degrees == 270;
    const float width = sideways ? y1 - y0 : x1 - x0;
    const float height = sideways ? x1 - x0 : y1 - y0;
    const float centreX = (x0 + x1) / 2;
    const float centreY = (y0 + y1) / 2;
    copy.destination = {std::floor(centreX - width / 2), std::floor(centreY - height / 2), width,
                        height};

    const float u0 = vertices[3].tex_coord.x, u1 = vertices[2].tex_coord.x;
    const float v0 = vertices[3].tex_coord.y, v1 = vertices[0].tex_coord.y;
    copy.left = std::min(u0, u1);
    copy.right = std::max(u0, u1);
    copy.top = std::min(v0, v1);
    copy.bottom = std::max(v0, v1);
    return copy;
}

SDL_Rect sourcePixels(const RectCopy& copy, int textureWidth, int textureHeight) {
    const auto at = [](float t, int size) {
        return static_cast<int>(std::lround(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    const int x0 = at(copy.left, textureWidth);
    const int y0 = at(copy.top, textureHeight);
    return {x0, y0, at(copy.right, textureWidth) - x0, at(copy.bottom, textureHeight) - y0};
}

}  // namespace lark
