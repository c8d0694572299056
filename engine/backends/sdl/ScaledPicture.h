#pragma once

/// Resizes a picture by averaging the source area under each new pixel, weighted by alpha,
/// so that a large bitmap glyph shrinks smoothly and without dark fringes.

#include <SDL.h>

namespace lark {

/// A `width` x `height` ARGB8888 copy of an ARGB8888 surface; null when the sizes are not
/// positive or memory runs out. The caller frees it.
SDL_Surface* scaledCopy(SDL_Surface& source, int width, int height);

}  // namespace lark
