#include "engine/backends/sdl/ScaledPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lark {

namespace {

/// The source pixels one pixel of the result covers along an axis, each with the part of it
/// covered, and their sum.
struct Footprint {
    int first = 0;
    std::vector<float> weights;
    float total = 0;
};

/// For each of `to` pixels along one axis, the part of `from` pixels under it.
std::vector<Footprint> footprints(int from, int to) {
    std::vector<Footprint> out(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = std::min(static_cast<double>(from), begin + step);
        Footprint& f = out[static_cast<std::size_t>(i)];
        f.first = std::min(from - 1, static_cast<int>(begin));
        for (int s = f.first; s < end && s < from; ++s) {
            const double cover = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            f.weights.push_back(static_cast<float>(std::max(0.0, cover)));
            f.total += f.weights.back();
        }
    }
    return out;
}

/// Alpha and the colours weighted by it, so that clear pixels lend no colour.
using Premultiplied = std::array<float, 4>;

std::vector<Premultiplied> premultiplied(SDL_Surface& source) {
    std::vector<Premultiplied> out(static_cast<std::size_t>(source.w) * source.h);
    SDL_LockSurface(&source);
    for (int y = 0; y < source.h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source.pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * source.pitch);
        for (int x = 0; x < source.w; ++x) {
            const std::uint32_t p = row[x];
            const float a = static_cast<float>(p >> 24);
            out[static_cast<std::size_t>(y) * source.w + x] = {
                a, a * static_cast<float>((p >> 16) & 0xFF),
                a * static_cast<float>((p >> 8) & 0xFF), a * static_cast<float>(p & 0xFF)};
        }
    }
    SDL_UnlockSurface(&source);
    return out;
}

/// Where pixels lie in a buffer: lines start `line` apart, a line's pixels are `pixel` apart.
struct Strides {
    std::size_t line = 0;
    std::size_t pixel = 0;
};

/// One pass of the separable filter: each of `lines` lines of `in` averaged, under `feet`,
/// into a line of `out`.
void averageAlong(const std::vector<Premultiplied>& in, std::size_t lines, Strides from,
                  const std::vector<Footprint>& feet, std::vector<Premultiplied>& out, Strides to) {
    for (std::size_t line = 0; line < lines; ++line) {
        for (std::size_t i = 0; i < feet.size(); ++i) {
            const Footprint& f = feet[i];
            const std::size_t first =
                line * from.line + static_cast<std::size_t>(f.first) * from.pixel;
            Premultiplied sum{};
            for (std::size_t k = 0; k < f.weights.size(); ++k) {
                const Premultiplied& p = in[first + k * from.pixel];
                for (std::size_t c = 0; c < 4; ++c)
                    sum[c] += f.weights[k] * p[c];
            }
            for (float& c : sum)
                c /= f.total;
            out[line * to.line + i * to.pixel] = sum;
        }
    }
}

std::uint32_t byte(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace

SDL_Surface* scaledCopy(SDL_Surface& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.w <= 0 || source.h <= 0 ||
        source.format->format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out)
        return nullptr;
    const std::vector<Premultiplied> pixels = premultiplied(source);
    // Across each source row first, then down each new column.
    const auto w = static_cast<std::size_t>(width);
    const auto sourceWidth = static_cast<std::size_t>(source.w);
    std::vector<Premultiplied> across(w * static_cast<std::size_t>(source.h));
    averageAlong(pixels, static_cast<std::size_t>(source.h), {sourceWidth, 1},
                 footprints(source.w, width), across, {w, 1});
    std::vector<Premultiplied> both(w * static_cast<std::size_t>(height));
    averageAlong(across, w, {1, w}, footprints(source.h, height), both, {1, w});
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < width; ++x) {
            const Premultiplied& p = both[static_cast<std::size_t>(y) * width + x];
            row[x] = p[0] <= 0 ? 0
                               : byte(p[0]) << 24 | byte(p[1] / p[0]) << 16 |
                                     byte(p[2] / p[0]) << 8 | byte(p[3] / p[0]);
        }
    }
    return out;
}

}  // namespace lark
