#pragma once

/// Reads and writes PNG files as ARGB8888 SDL surfaces through libpng's simple API, so the
/// program needs no general image library (and none of the codecs it would bring).

#include <SDL.h>

#include <string>

namespace lark {

/// The picture decoded into a new ARGB8888 surface, or null when it cannot be read. When
/// `opaque` is given it says whether every pixel is fully opaque.
SDL_Surface* readPng(const std::string& path, bool* opaque = nullptr);

/// Writes the surface (any format) as an RGBA PNG; false when it cannot be written.
bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace lark
