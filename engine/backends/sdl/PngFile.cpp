#include "engine/backends/sdl/PngFile.h"

#include <png.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef LARKSPAN_QUICK_PNG
#include "engine/backends/sdl/QuickPng.h"
#endif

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

// The whole file, read in one go: both decoders work from memory. Empty when unreadable.
std::vector<unsigned char> readFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::vector<unsigned char> bytes;
    if (error || !std::filesystem::is_regular_file(path, error))
        return bytes;
    bytes.resize(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        bytes.clear();
    return bytes;
}

bool beginRead(const std::vector<unsigned char>& file, png_image& image) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return !file.empty() && png_image_begin_read_from_memory(&image, file.data(), file.size()) != 0;
}

// Decodes a begun image into the pixels and frees it: the plain kinds quickly where that
// decoder is built, everything else (and anything it doubts) through libpng.
bool finishRead(const std::vector<unsigned char>& file, png_image& image, void* pixels, int pitch,
                bool* opaque) {
    // A picture without an alpha channel or a transparent colour is opaque without a look.
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    bool read = false;
#ifdef LARKSPAN_QUICK_PNG
    read = quickDecodePng(file, width, height, pixels, pitch, &hasAlpha) == QuickPng::Decoded;
#else
    (void)file;
#endif
    if (!read) {
        image.format = kSurfaceLayout;
        read = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
    }
    png_image_free(&image);
    if (read && opaque)
        *opaque = !hasAlpha || isFullyOpaque(pixels, width, height, pitch);
    return read;
}

}  // namespace

SDL_Surface* readPng(const std::string& path, bool* opaque) {
    const std::vector<unsigned char> file = readFile(path);
    png_image image;
    if (!beginRead(file, image))
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    if (!finishRead(file, image, surface->pixels, surface->pitch, opaque)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool readPngInto(const std::string& path, int width, int height, void* pixels, int pitch,
                 bool* opaque) {
    const std::vector<unsigned char> file = readFile(path);
    png_image image;
    if (!beginRead(file, image))
        return false;
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        png_image_free(&image);
        return false;
    }
    return finishRead(file, image, pixels, pitch, opaque);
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
