#include "engine/backends/sdl/PngFile.h"

#include <png.h>

#include <cstddef>
#include <cstring>

namespace lark {

namespace {

// ARGB8888 as a 32-bit value is B, G, R, A in memory on a little-endian machine, and
// A, R, G, B on a big-endian one.
constexpr png_uint_32 kSurfaceLayout =
    SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// True when no pixel lets anything show through. Each row is AND-ed whole (which
// vectorises) and checked once.
bool isFullyOpaque(const void* pixels, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * pitch);
        Uint32 all = 0xFFFFFFFFu;
        for (int x = 0; x < width; ++x)
            all &= row[x];
        if ((all >> 24) != 0xFF)
            return false;
    }
    return true;
}

bool beginRead(const std::string& path, png_image& image) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return png_image_begin_read_from_file(&image, path.c_str()) != 0;
}

// Decodes a begun image into the pixels and frees it.
bool finishRead(png_image& image, void* pixels, int pitch, bool* opaque) {
    // A picture without an alpha channel or a transparent colour is opaque without a look.
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = kSurfaceLayout;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    const bool read = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
    png_image_free(&image);
    if (read && opaque)
        *opaque = !hasAlpha || isFullyOpaque(pixels, width, height, pitch);
    return read;
}

}  // namespace

SDL_Surface* readPng(const std::string& path, bool* opaque) {
    png_image image;
    if (!beginRead(path, image))
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    if (!finishRead(image, surface->pixels, surface->pitch, opaque)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool readPngInto(const std::string& path, int width, int height, void* pixels, int pitch,
                 bool* opaque) {
    png_image image;
    if (!beginRead(path, image))
        return false;
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        png_image_free(&image);
        return false;
    }
    return finishRead(image, pixels, pitch, opaque);
}

bool writePng(SDL_Surface* surface, const std::string& path) {
    if (!surface)
        return false;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        return false;
    const bool locked = SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) == 0;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(argb->w);
    image.height = static_cast<png_uint_32>(argb->h);
    image.format = kSurfaceLayout;
    const int written =
        png_image_write_to_file(&image, path.c_str(), 0, argb->pixels, argb->pitch, nullptr);
    png_image_free(&image);
    if (locked)
        SDL_UnlockSurface(argb);
    if (argb != surface)
        SDL_FreeSurface(argb);
    return written != 0;
}

}  // namespace lark
