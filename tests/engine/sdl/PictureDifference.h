#pragma once

/// How far one drawing of a picture lies from another: how many pixels differ, by how much,
/// and whether each differing pixel could come from the other drawing within one pixel.

#include <SDL.h>

#include <cstdint>

namespace lark {

struct PictureDifference {
    /// Pixels either drawing changed from the backdrop.
    int footprint = 0;
    /// Pixels of the footprint that are not the same.
    int differing = 0;
    /// Differing pixels with some channel outside what the first drawing has within one
    /// pixel of it (by more than 2 of 255).
    int farOff = 0;
    /// Mean absolute difference of a channel over the footprint, of 255.
    double meanAbsolute = 0;

    double farOffShare() const {
        return footprint > 0 ? static_cast<double>(farOff) / footprint : 0;
    }
    double differingShare() const {
        return footprint > 0 ? static_cast<double>(differing) / footprint : 0;
    }
};

/// Compares two ARGB8888 pictures of the same size, over the pixels where either is not
/// `backdrop` (its alpha ignored).
PictureDifference comparePictures(const SDL_Surface& before, const SDL_Surface& after,
                                  std::uint32_t backdrop);

}  // namespace lark
