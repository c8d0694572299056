#pragma once

/// Pictures kept ready at the size and turn they are shown at, for the software renderer:
/// a scaled or turned copy costs it several times an upright one of the same pixels, and
/// pieces, buttons and labels are shown the same way frame after frame.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/backends/Backend.h"
#include "engine/backends/sdl/RectCopy.h"

namespace lark {

class TransformedCopies {
  public:
    explicit TransformedCopies(SDL_Renderer* renderer);
    ~TransformedCopies();
    TransformedCopies(const TransformedCopies&) = delete;
    TransformedCopies& operator=(const TransformedCopies&) = delete;

    /// A texture of `copy.bounds`' size holding `source` of `texture` as `copy` shows it,
    /// made on first use; null when the copy is upright and unscaled, or on failure. It
    /// leaves the render target as it found it.
    SDL_Texture* get(TextureId id, SDL_Texture* texture, const SDL_Rect& source,
                     const RectCopy& copy);
    /// Forgets the copies of a texture that is gone.
    void forget(TextureId id);
    /// Forgets every copy (their pixels were lost).
    void clear();
    /// Counts a finished frame; copies unused for a few seconds of frames are dropped.
    void frameDone();

  private:
    using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
    SDL_Texture* make(SDL_Texture* texture, const SDL_Rect& source, const RectCopy& copy);
    // A render target holding the source scaled to w x h, used as the copy itself when the
    // copy is upright: the software renderer's targets are plain pixels. Null on failure.
    SDL_Texture* scaledTarget(SDL_Texture* texture, const SDL_Rect& source, int w, int h);
    // The source scaled to w x h, read back; null on failure. Leaves the target as it was.
    SurfacePtr scaledUpright(SDL_Texture* texture, const SDL_Rect& source, int w, int h);

    struct Key {
        TextureId texture;
        int sx, sy, sw, sh, w, h, degrees, flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t frames_ = 0;
};

}  // namespace lark
