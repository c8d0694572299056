#include "engine/backends/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/Utf8.h"

namespace lark {

SdlFonts::SdlFonts() : ready_(TTF_Init() == 0) {}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : fonts_) {
        if (font)
            TTF_CloseFont(font);
    }
    if (ready_)
        TTF_Quit();
}

const SystemFonts& SdlFonts::systemFonts() {
    if (!systemFonts_)
        systemFonts_ = std::make_unique<SystemFonts>();
    return *systemFonts_;
}

FontFace SdlFonts::systemFaceFor(const std::string& text) {
    return systemFonts().faceFor(decodeUtf8(text));
}

TTF_Font* SdlFonts::open(const FontFace& face, int pointSize) {
    const auto key = std::make_pair(face, pointSize);
    const auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    // A font that failed stays null in the cache, so it is not retried every label.
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pointSize, face.index);
    fonts_.emplace(key, font);
    return font;
}

SDL_Surface* SdlFonts::render(const std::string& text, const std::string& fontFile, float size,
                              Color3B color) {
    if (!ready_ || text.empty())
        return nullptr;
    const FontFace face = fontFile.empty() ? systemFaceFor(text) : FontFace{fontFile, 0};
    if (face.file.empty())
        return nullptr;
    TTF_Font* font = open(face, std::max(1, static_cast<int>(std::lround(size))));
    if (!font)
        return nullptr;
    const SDL_Color ink{color.r, color.g, color.b, 255};
    // Wrapping at width 0 breaks only at the text's own line breaks.
    SDL_Surface* surface = text.find('\n') == std::string::npos
                               ? TTF_RenderUTF8_Blended(font, text.c_str(), ink)
                               : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ink, 0);
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace lark
