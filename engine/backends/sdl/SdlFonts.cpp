#include "engine/backends/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/Utf8.h"
#include "engine/services/TextLines.h"

namespace lark {

namespace {

/// The size of one line as SDL_ttf renders it; empty for an empty line.
SDL_Rect lineSize(TTF_Font* font, const std::string& line) {
    SDL_Rect size{0, 0, 0, TTF_FontHeight(font)};
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &size.w, &size.h) != 0)
        size = {0, 0, 0, TTF_FontHeight(font)};
    return size;
}

SDL_Surface* inArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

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

SdlFonts::Lines SdlFonts::layOut(const std::string& text, const std::string& fontFile, float size,
                                 const TextLayout& layout) {
    Lines out;
    if (!ready_ || text.empty())
        return out;
    const FontFace face = fontFile.empty() ? systemFaceFor(text) : FontFace{fontFile, 0};
    if (face.file.empty())
        return out;
    out.font = open(face, std::max(1, static_cast<int>(std::lround(size))));
    if (!out.font)
        return out;
    TTF_Font* font = out.font;
    out.text = breakLines(text, layout.wrapWidth, layout.maxLines, [font](std::string_view line) {
        return static_cast<float>(lineSize(font, std::string(line)).w);
    });
    out.step = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    for (std::size_t i = 0; i < out.text.size(); ++i) {
        const SDL_Rect extent = lineSize(font, out.text[i]);
        out.widths.push_back(extent.w);
        out.width = std::max(out.width, extent.w);
        out.height = std::max(out.height, static_cast<int>(i) * out.step + extent.h);
    }
    return out;
}

TextExtent SdlFonts::measure(const std::string& text, const std::string& fontFile, float size,
                             const TextLayout& layout) {
    const Lines lines = layOut(text, fontFile, size, layout);
    if (!lines.font || lines.width == 0)
        return {};
    return {{static_cast<float>(lines.width), static_cast<float>(lines.height)},
            static_cast<int>(lines.text.size())};
}

SDL_Surface* SdlFonts::render(const std::string& text, const std::string& fontFile, float size,
                              Color3B color, const TextLayout& layout) {
    const Lines lines = layOut(text, fontFile, size, layout);
    if (!lines.font || lines.width == 0)
        return nullptr;
    const SDL_Color ink{color.r, color.g, color.b, 255};
    if (lines.text.size() == 1)
        return inArgb(TTF_RenderUTF8_Blended(lines.font, lines.text.front().c_str(), ink));
    // Line by line into one picture, each copied as it is (the lines never overlap).
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, lines.width, lines.height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (std::size_t i = 0; out && i < lines.text.size(); ++i) {
        if (lines.text[i].empty())
            continue;
        SDL_Surface* line = inArgb(TTF_RenderUTF8_Blended(lines.font, lines.text[i].c_str(), ink));
        if (!line)
            continue;
        const int left =
            layout.align == TextAlign::Centre ? (lines.width - lines.widths[i]) / 2 : 0;
        SDL_Rect at{left, static_cast<int>(i) * lines.step, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, out, &at);
        SDL_FreeSurface(line);
    }
    return out;
}

}  // namespace lark
