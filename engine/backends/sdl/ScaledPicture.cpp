#include "engine/backends/sdl/ScaledPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lark {

namespace {

/// The source pixels a span of the result covers, each with the part of it covered.
struct Footprint {
    int first = 0;
    std::vector<double> weights;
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
            f.weights.push_back(std::max(0.0, cover));
        }
    }
    return out;
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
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
    const std::vector<Footprint> across = footprints(source.w, width);
    const std::vector<Footprint> down = footprints(source.h, height);
    SDL_LockSurface(&source);
    const auto* from = static_cast<const std::uint8_t*>(source.pixels);
    auto* to = static_cast<std::uint8_t*>(out->pixels);
    for (int y = 0; y < height; ++y) {
        const Footprint& rows = down[static_cast<std::size_t>(y)];
        auto* line =
            reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < width; ++x) {
            const Footprint& columns = across[static_cast<std::size_t>(x)];
            // Colours are summed weighted by their alpha, so clear pixels add no black.
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (std::size_t j = 0; j < rows.weights.size(); ++j) {
                const auto* src = reinterpret_cast<const std::uint32_t*>(
                    from +
                    static_cast<std::ptrdiff_t>(rows.first + static_cast<int>(j)) * source.pitch);
                for (std::size_t i = 0; i < columns.weights.size(); ++i) {
                    const std::uint32_t p = src[columns.first + static_cast<int>(i)];
                    const double w = rows.weights[j] * columns.weights[i];
                    const double alpha = w * channel(p, 24);
                    a += alpha;
                    r += alpha * channel(p, 16);
                    g += alpha * channel(p, 8);
                    b += alpha * channel(p, 0);
                    area += w;
                }
            }
            const auto byte = [](double v) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            line[x] =
                a <= 0 ? 0
                       : byte(a / area) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
        }
    }
    SDL_UnlockSurface(&source);
    return out;
}

}  // namespace lark
