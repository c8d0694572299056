/*
 * Finds a colour emoji font, opens it lazily and turns emoji sequences into surfaces that fit a
 * line of another font. Every query goes through font(), which does the lookup and opening at most
 * once and remembers failure as well as success. Both width and render take their factor from
 * scaleFor, so the space a label reserves matches the picture it gets.
 */
#include "engine/backends/sdl/EmojiFont.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backends/sdl/ScaledPicture.h"
#include "engine/services/Log.h"

namespace lark {

namespace {

// The size of the font's one bitmap strike; SDL_ttf takes the nearest strike whatever
// size is asked, so the pictures come at this size and are scaled afterwards.
constexpr int kStrikeSize = 109;

}  // namespace

// Asks fontconfig for the best match to a colour emoji pattern and accepts it only if it is marked
// as a colour font. Every failure gives an empty string.
std::string EmojiFont::systemFile() {
#ifdef __EMSCRIPTEN__
    return {};  // a page has no installed fonts
#else
    if (!FcInit())
        return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("emoji:color=true"));
    if (!pattern)
        return {};
    // Both substitutions complete the pattern and have to come before the match, which relies on
    // them.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return {};
    // fontconfig always matches something: only a colour font will do.
    std::string file;
    FcBool color = FcFalse;
    FcChar8* path = nullptr;
    // The path points into the match's own storage, so it is copied to `file` before the match is
    // destroyed.
    if (FcPatternGetBool(match, FC_COLOR, 0, &color) == FcResultMatch && color &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
    return file;
#endif
}

// Even an empty name sets file_, which keeps font() from falling back to the system's font.
EmojiFont::EmojiFont(std::string file) : file_(std::move(file)) {}

// SDL_ttf must still be initialised here, so this object has to go before TTF_Quit.
EmojiFont::~EmojiFont() {
    if (font_)
        TTF_CloseFont(font_);
}

TTF_Font* EmojiFont::font() {
    if (!tried_) {
        // Set before anything can fail, so a missing font is looked up and logged once, not for
        // every label.
        tried_ = true;
        if (!file_)
            file_ = systemFile();
        if (!file_->empty())
            font_ = TTF_OpenFont(file_->c_str(), kStrikeSize);
        if (!font_) {
            log("text", file_->empty() ? "no colour emoji font: emoji a label's font lacks "
                                         "show as its boxes"
                                       : "cannot open the colour emoji font " + *file_);
        }
        // Only SDL_ttf built with HarfBuzz takes a script, and only it joins sequences.
        shapes_ = font_ && TTF_SetFontScriptName(font_, "Zyyy") == 0;
    }
    return font_;
}

bool EmojiFont::has(char32_t codePoint) {
    TTF_Font* emoji = font();
    return emoji && TTF_GlyphIsProvided32(emoji, codePoint) != 0;
}

bool EmojiFont::shapes() {
    // Called for its effect: shapes_ is only settled once opening has been tried.
    font();
    return shapes_;
}

double EmojiFont::scaleFor(TTF_Font* lineFont) {
    return static_cast<double>(TTF_FontHeight(lineFont)) / std::max(1, TTF_FontHeight(font()));
}

int EmojiFont::width(const std::string& sequence, TTF_Font* lineFont) {
    int w = 0;
    int h = 0;
    if (!font() || TTF_SizeUTF8(font_, sequence.c_str(), &w, &h) != 0 || w <= 0)
        return 0;
    // 0 means the sequence cannot be drawn, so a drawable one is at least 1 wide. A picture 136
    // wide at scale 0.25 takes 34.
    return std::max(1, static_cast<int>(std::lround(w * scaleFor(lineFont))));
}

SDL_Surface* EmojiFont::render(const std::string& sequence, TTF_Font* lineFont) {
    // A positive width also proves that font_ is open, so it is used directly below.
    const int w = width(sequence, lineFont);
    if (w <= 0)
        return nullptr;
    SDL_Surface* picture = TTF_RenderUTF8_Blended(font_, sequence.c_str(), {255, 255, 255, 255});
    if (!picture)
        return nullptr;
    if (picture->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(picture);
        picture = converted;
    }
    const double scale = scaleFor(lineFont);
    const int height = std::max(1, static_cast<int>(std::lround(picture->h * scale)));
    SDL_Surface* scaled = picture ? scaledCopy(*picture, w, height) : nullptr;
    SDL_FreeSurface(picture);
    // The surface starts fully transparent and has the line's height, not the picture's.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, TTF_FontHeight(lineFont), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (scaled && out) {
        // Baselines meet; whatever reaches past the line's box is cut off.
        const int top =
            TTF_FontAscent(lineFont) - static_cast<int>(std::lround(TTF_FontAscent(font_) * scale));
        SDL_Rect at{0, top, w, height};
        // Without blending the blit copies alpha as it is, so soft edges keep their colour and
        // transparency.
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(scaled, nullptr, out, &at);
    }
    SDL_FreeSurface(scaled);
    return out;
}

}  // namespace lark
