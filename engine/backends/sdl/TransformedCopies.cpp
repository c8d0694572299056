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
    SDL_Texture* made = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (made == nullptr)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, made) != 0) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    // The picture's own pixels, alpha and all; tint and blending come at each copy.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_FRect to{copy.destination.x - copy.bounds.x, copy.destination.y - copy.bounds.y,
                       copy.destination.w, copy.destination.h};
    SDL_RenderCopyExF(renderer_, texture, &source, &to, copy.degrees, nullptr, copy.flip);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    entries_.emplace(key, Entry{made, frames_});
    return made;
}

void TransformedCopies::forget(TextureId id) {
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
