#include "engine/backends/sdl/PngFile.h"

#include <png.h>

#include <cstring>

namespace lark {

namespace {

// ARGB8888 as a 32-bit value is B, G, R, A in memory on a little-endian machine, and
// A, R, G, B on a big-endian one.
constexpr png_uint_32 kSurfaceLayout =
    SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// True when no pixel lets anything show through. Each row is AND-ed whole (which
// vectorises) and checked once.
bool isFullyOpaque(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        Uint32 all = 0xFFFFFFFFu;
        for (int x = 0; x < surface.w; ++x)
            all &= row[x];
        if ((all >> 24) != 0xFF)
            return false;
    }
    return true;
}

}  // namespace

SDL_Surface* readPng(const std::string& path, bool* opaque) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return nullptr;
    // A picture without an alpha channel or a transparent colour is opaque without a look.
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = kSurfaceLayout;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    if (png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) == 0) {
        png_image_free(&image);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (opaque)
        *opaque = !hasAlpha || isFullyOpaque(*surface);
    return surface;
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
