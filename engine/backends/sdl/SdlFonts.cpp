/*
 * Measures text and renders it into ARGB surfaces with SDL_ttf, taking emoji from a font of their
 * own. Measuring and rendering both begin with the same layout, which picks a face, opens it
 * through a cache and breaks the text into lines, so a measured size matches the picture. Each
 * line is then split into text and emoji runs that are drawn side by side. The font lookup and the
 * emoji font are made at first need and then kept.
 */
#include "engine/backends/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/Utf8.h"
#include "engine/services/TextLines.h"

namespace lark {

namespace {

/// The width of a text in one font as SDL_ttf renders it; 0 for an empty one.
int fontWidth(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Takes over the surface: it comes back as it is or is freed once converted. Null passes through,
// so a failed render can be handed straight in.
SDL_Surface* inArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

SdlFonts::SdlFonts() : ready_(TTF_Init() == 0) {}

SdlFonts::SdlFonts(std::string emojiFile)
    : ready_(TTF_Init() == 0), emoji_(std::make_unique<EmojiFont>(std::move(emojiFile))) {}

SdlFonts::~SdlFonts() {
    emoji_.reset();  // its font closes before SDL_ttf does
    for (auto& [key, font] : fonts_) {
        if (font)
            TTF_CloseFont(font);
    }
    // SDL_ttf counts its starts, so only a start that succeeded is undone.
    if (ready_)
        TTF_Quit();
}

// Call this before the first text: an emoji font already made from an earlier lookup is kept.
void SdlFonts::lookUpWith(std::shared_ptr<FontLookup> lookup) {
    lookup_ = std::move(lookup);
}

FontLookup& SdlFonts::lookup() {
    if (!lookup_)
        lookup_ = std::make_shared<FontLookup>();
    return *lookup_;
}

const SystemFonts& SdlFonts::systemFonts() {
    return lookup().systemFonts();
}

EmojiFont& SdlFonts::emoji() {
    if (!emoji_)
        emoji_ = std::make_unique<EmojiFont>(lookup().emojiFile());
    return *emoji_;
}

// Tries for a face that covers the whole text, and only then leaves the emoji out. If no face
// covers "Hi" followed by a smiley, the second choice is made for "Hi" alone.
FontFace SdlFonts::systemFaceFor(const std::string& text) {
    std::vector<char32_t> codePoints = decodeUtf8(text);
    FontFace face = systemFonts().faceFor(codePoints);
    if (systemFonts().covers(face, codePoints))
        return face;
    // What the emoji font draws need not be in the label's font: the face is chosen for the
    // rest (the emoji font's digits and spaces still count).
    std::erase_if(codePoints, [this](char32_t c) { return c > 0xFF && emoji().has(c); });
    return systemFonts().faceFor(codePoints);
}

std::vector<TextRun> SdlFonts::runsOf(TTF_Font* font, std::string_view line) {
    return splitRuns(
        line, [font](char32_t c) { return TTF_GlyphIsProvided32(font, c) != 0; },
        [this](char32_t c) { return emoji().has(c); }, emoji().shapes());
}

int SdlFonts::lineWidth(TTF_Font* font, std::string_view line) {
    int width = 0;
    for (const TextRun& run : runsOf(font, line))
        width += run.emoji ? emoji().width(run.text, font) : fontWidth(font, run.text);
    return width;
}

// The caller frees the result, which is null when there is nothing to draw or a surface cannot be
// made. A line that is one text run skips the copying.
SDL_Surface* SdlFonts::renderLine(TTF_Font* font, const std::string& line, SDL_Color ink) {
    const std::vector<TextRun> runs = runsOf(font, line);
    if (runs.empty())
        return nullptr;
    if (runs.size() == 1 && !runs.front().emoji)
        return inArgb(TTF_RenderUTF8_Blended(font, runs.front().text.c_str(), ink));
    // Run by run, side by side, each copied as it is (runs never overlap).
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
        0, lineWidth(font, line), TTF_FontHeight(font), 32, SDL_PIXELFORMAT_ARGB8888);
    int left = 0;
    for (const TextRun& run : runs) {
        if (!out)
            break;
        SDL_Surface* part =
            run.emoji
                ? emoji().render(run.text, font)
                : (run.text.empty() ? nullptr
                                    : inArgb(TTF_RenderUTF8_Blended(font, run.text.c_str(), ink)));
        // The step to the next run is the measured width, not the surface's, so runs stay where
        // lineWidth counted them even when one fails to render.
        const int width = run.emoji ? emoji().width(run.text, font) : fontWidth(font, run.text);
        if (part) {
            SDL_Rect at{left, 0, part->w, part->h};
            // Copies alpha along with colour. Blended onto the clear surface, a white edge pixel
            // of alpha 128 would have its colour darkened to about 128.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(part, nullptr, out, &at);
            SDL_FreeSurface(part);
        }
        left += width;
    }
    return out;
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
    // A font file named by the caller is used even for letters it lacks; only an empty name starts
    // the search by coverage.
    const FontFace face = fontFile.empty() ? systemFaceFor(text) : FontFace{fontFile, 0};
    if (face.file.empty())
        return out;
    // SDL_ttf takes whole sizes: 17.5 opens at 18, and 0.3 rounds to 0 but opens at 1.
    out.font = open(face, std::max(1, static_cast<int>(std::lround(size))));
    if (!out.font)
        return out;
    TTF_Font* font = out.font;
    out.text = breakLines(
        text, layout.wrapWidth, layout.maxLines,
        [this, font](std::string_view line) { return static_cast<float>(lineWidth(font, line)); });
    // Some fonts give a line skip smaller than their height; the larger of the two keeps lines
    // from overlapping.
    out.step = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    for (std::size_t i = 0; i < out.text.size(); ++i) {
        const int width = lineWidth(font, out.text[i]);
        out.widths.push_back(width);
        out.width = std::max(out.width, width);
        // The last line adds its height, not a full step: three lines with step 24 and height 22
        // make 2 * 24 + 22 = 70.
        out.height = std::max(out.height, static_cast<int>(i) * out.step + TTF_FontHeight(font));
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
        return renderLine(lines.font, lines.text.front(), ink);
    // Line by line into one picture, each copied as it is (the lines never overlap).
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, lines.width, lines.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // An empty or failed line is skipped but keeps its space, as each line's top comes from its
    // index.
    for (std::size_t i = 0; out && i < lines.text.size(); ++i) {
        if (lines.text[i].empty())
            continue;
        SDL_Surface* line = renderLine(lines.font, lines.text[i], ink);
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
