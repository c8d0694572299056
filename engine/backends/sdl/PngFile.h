#pragma once

/// Reads and writes PNG files as ARGB8888 SDL surfaces through libpng's simple API, so the
/// program needs no general image library (and none of the codecs it would bring).

#include <SDL.h>

#include <string>

namespace lark {

/// The picture decoded into a new ARGB8888 surface, or null when it cannot be read. When
/// `opaque` is given it says whether every pixel is fully opaque.
SDL_Surface* readPng(const std::string& path, bool* opaque = nullptr);

/// The picture decoded as ARGB8888 into `pixels` (`pitch` bytes a row), which must hold
/// `width` x `height`; false, with the pixels undefined, when the file cannot be read or is
/// of another size. `opaque` as for readPng.
bool readPngInto(const std::string& path, int width, int height, void* pixels, int pitch,
                 bool* opaque = nullptr);

/// Writes the surface (any format) as an RGBA PNG; false when it cannot be written.
bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace lark
