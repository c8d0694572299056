/*
 * Scans two pictures in step, skipping pixels where both show the backdrop, and sums up how the
 * rest differ. Every pixel is cut to its low 24 bits first, so alpha never counts. A differing
 * pixel is then held against the 3 x 3 block around it in the first picture, which tells a small
 * shift of an edge from a new colour.
 */
#include "PictureDifference.h"

#include <algorithm>
#include <cstdlib>

namespace lark {

namespace {

std::uint32_t rgbAt(const SDL_Surface& s, int x, int y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
    return row[x] & 0xFFFFFFu;
}

int channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

// True when each channel of `value` lies within 2 of the range `picture` has around (x, y).
bool withinOnePixel(const SDL_Surface& picture, int x, int y, std::uint32_t value) {
    // Each channel has its own range, so red may match one neighbour and blue another. With reds
    // of 10 to 50 nearby, 8 to 52 passes.
    for (int shift = 0; shift < 24; shift += 8) {
        int low = 255, high = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(picture.h - 1, y + 1); ++ny) {
            for (int nx = std::max(0, x - 1); nx <= std::min(picture.w - 1, x + 1); ++nx) {
                const int v = channel(rgbAt(picture, nx, ny), shift);
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        const int v = channel(value, shift);
        if (v < low - 2 || v > high + 2)
            return false;
    }
    return true;
}

}  // namespace

PictureDifference comparePictures(const SDL_Surface& before, const SDL_Surface& after,
                                  std::uint32_t backdrop) {
    PictureDifference d;
    if (before.w != after.w || before.h != after.h)
        return d;
    backdrop &= 0xFFFFFFu;
    long long sum = 0;
    for (int y = 0; y < before.h; ++y) {
        for (int x = 0; x < before.w; ++x) {
            const std::uint32_t b = rgbAt(before, x, y);
            const std::uint32_t a = rgbAt(after, x, y);
            if (b == backdrop && a == backdrop)
                continue;
            ++d.footprint;
            if (a == b)
                continue;
            ++d.differing;
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(channel(a, shift) - channel(b, shift));
            if (!withinOnePixel(before, x, y, a))
                ++d.farOff;
        }
    }
    // Three channels a pixel: one footprint pixel off by 30 in red alone gives 10.
    d.meanAbsolute = d.footprint > 0 ? static_cast<double>(sum) / (3.0 * d.footprint) : 0;
    return d;
}

}  // namespace lark
