/*
 * Caches textures that already hold part of a source texture at its shown size, quarter turn and
 * mirror, so that drawing it again needs only a plain copy. A request goes through get, which
 * looks up the key and on a miss has make build the copy by way of scaledTarget and, for a turn or
 * mirror, scaledUpright. The cache owns the textures it hands out: forget, clear, frameDone and
 * the destructor destroy them, so a returned pointer must not be kept past those calls. The
 * renderer must outlive this object.
 */
#include "engine/backends/sdl/TransformedCopies.h"

#include <functional>

namespace lark {

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// Frames a copy may go unused before it is dropped, and how often that is looked at.
constexpr std::uint64_t kKeptFrames = 180;
constexpr std::uint64_t kSweepEvery = 60;
}  // namespace

std::size_t TransformedCopies::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<TextureId>()(k.texture);
    // Multiplying before each xor makes the order of the fields count, so that sizes such as 20 x
    // 40 and 40 x 20 tend to hash apart.
    for (const int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.degrees, k.flip})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

TransformedCopies::TransformedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

TransformedCopies::~TransformedCopies() {
    clear();
}

SDL_Texture* TransformedCopies::get(TextureId id, SDL_Texture* texture, const SDL_Rect& source,
                                    const RectCopy& copy) {
    const int w = static_cast<int>(copy.bounds.w);
    const int h = static_cast<int>(copy.bounds.h);
    const bool upright = copy.degrees == 0 && copy.flip == SDL_FLIP_NONE;
    if (w <= 0 || h <= 0 || (upright && w == source.w && h == source.h))
        return nullptr;
    // The key holds the id, not the texture pointer or its pixels, so a picture changed under the
    // same id keeps showing its old copies until forget is called.
    const Key key{id,
                  source.x,
                  source.y,
                  source.w,
                  source.h,
                  w,
                  h,
                  static_cast<int>(copy.degrees),
                  static_cast<int>(copy.flip)};
    if (const auto found = entries_.find(key); found != entries_.end()) {
        found->second.lastUsed = frames_;
        return found->second.texture;
    }
    // A failure is not stored, so the next request for the same key tries again.
    SDL_Texture* made = make(texture, source, copy);
    if (made == nullptr)
        return nullptr;
    entries_.emplace(key, Entry{made, frames_});
    return made;
}

SDL_Texture* TransformedCopies::make(SDL_Texture* texture, const SDL_Rect& source,
                                     const RectCopy& copy) {
    // SDL scales it upright into a target; the turn and the mirror are done here pixel by
    // pixel, since SDL places a turned copy of odd size half a pixel off its bounds.
    const int uw = static_cast<int>(copy.destination.w);
    const int uh = static_cast<int>(copy.destination.h);
    if (copy.degrees == 0 && copy.flip == SDL_FLIP_NONE)
        return scaledTarget(texture, source, uw, uh);
    SurfacePtr upright = scaledUpright(texture, source, uw, uh);
    const int w = static_cast<int>(copy.bounds.w);
    const int h = static_cast<int>(copy.bounds.h);
    const bool sideways = copy.degrees == 90 || copy.degrees == 270;
    // A quarter turn swaps the sides: a 40 x 20 picture turned by 90 must have bounds of 20 x 40.
    // Other sizes are refused, since the loop below would read outside the upright pixels.
    if (!upright || (sideways ? uh != w || uw != h : uw != w || uh != h))
        return nullptr;
    SurfacePtr shown(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat), SDL_FreeSurface);
    if (!shown)
        return nullptr;
    const auto pixel = [](SDL_Surface& s, int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch)[x];
    };
    const int degrees = static_cast<int>(copy.degrees);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Back from the shown pixel through the clockwise turn to the mirrored picture.
            int u = x;
            int v = y;
            // With a 3 x 2 upright picture turned by 90, shown pixel (0, 0) reads (0, 1), the
            // bottom-left corner, and (1, 0) reads (0, 0), the top-left one.
            if (degrees == 90) {
                u = y;
                v = uh - 1 - x;
            } else if (degrees == 180) {
                u = uw - 1 - x;
                v = uh - 1 - y;
            } else if (degrees == 270) {
                u = uw - 1 - y;
                v = x;
            }
            // The mirror comes before the turn in the finished picture, so on the way back it is
            // undone last.
            if (copy.flip == SDL_FLIP_HORIZONTAL)
                u = uw - 1 - u;
            if (copy.flip == SDL_FLIP_VERTICAL)
                v = uh - 1 - v;
            pixel(*shown, x, y) = pixel(*upright, u, v);
        }
    }
    return SDL_CreateTextureFromSurface(renderer_, shown.get());
}

SDL_Texture* TransformedCopies::scaledTarget(SDL_Texture* texture, const SDL_Rect& source, int w,
                                             int h) {
    if (w <= 0 || h <= 0)
        return nullptr;
    SDL_Texture* target = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        // The picture's own pixels, alpha and all; tint and blending come at each copy.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // These three settings stay on the source texture afterwards, so later draws of it must
        // set their own.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        ok = SDL_RenderCopy(renderer_, texture, &source, nullptr) == 0;
        SDL_SetRenderTarget(renderer_, previous);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (!ok) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    return target;
}

TransformedCopies::SurfacePtr TransformedCopies::scaledUpright(SDL_Texture* texture,
                                                               const SDL_Rect& source, int w,
                                                               int h) {
    SurfacePtr none(nullptr, SDL_FreeSurface);
    SDL_Texture* target = scaledTarget(texture, source, w, h);
    if (target == nullptr)
        return none;
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat), SDL_FreeSurface);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const bool ok =
        pixels && SDL_SetRenderTarget(renderer_, target) == 0 &&
        SDL_RenderReadPixels(renderer_, nullptr, kFormat, pixels->pixels, pixels->pitch) == 0;
    // SDL reads pixels from the current target, hence the switch above. It is undone after a
    // failure too, and before the target is destroyed.
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(target);
    return ok ? std::move(pixels) : std::move(none);
}

void TransformedCopies::forget(TextureId id) {
    // Entries hold plain pointers, so each texture has to be destroyed as its entry is erased.
    std::erase_if(entries_, [id](auto& entry) {
        if (entry.first.texture != id)
            return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void TransformedCopies::clear() {
    for (auto& [key, entry] : entries_)
        SDL_DestroyTexture(entry.texture);
    entries_.clear();
}

void TransformedCopies::frameDone() {
    ++frames_;
    // Sweeping only on multiples of 60 means a copy goes after 181 to 240 unused frames: one last
    // used at frame 10 survives the sweep at 180 (10 + 180 >= 180) and is dropped at 240.
    if (frames_ % kSweepEvery != 0)
        return;
    std::erase_if(entries_, [this](auto& entry) {
        if (entry.second.lastUsed + kKeptFrames >= frames_)
            return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

}  // namespace lark
