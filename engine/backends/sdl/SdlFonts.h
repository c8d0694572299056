#pragma once

/// Text to pixels with SDL_ttf: opened fonts cached per file and size, system fonts chosen to
/// cover each text, and colour emoji where the font has none.

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backends/Backend.h"
#include "engine/backends/sdl/EmojiFont.h"
#include "engine/backends/sdl/FontLookup.h"
#include "engine/backends/sdl/SystemFonts.h"
#include "engine/backends/sdl/TextRuns.h"
#include "engine/math/Color.h"

namespace lark {

class SdlFonts {
  public:
    /// With the system's colour emoji font.
    SdlFonts();
    /// With this emoji font file; an empty or missing one means none.
    explicit SdlFonts(std::string emojiFile);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    /// Renders a UTF-8 text, laid out in lines, to an ARGB surface the caller frees. An empty
    /// `fontFile` means a system font that covers the whole text. Null for an empty text or a
    /// font that cannot be opened.
    SDL_Surface* render(const std::string& text, const std::string& fontFile, float size,
                        Color3B color, const TextLayout& layout = {});
    /// The size render would give the text; 0 lines where it would give null.
    TextExtent measure(const std::string& text, const std::string& fontFile, float size,
                       const TextLayout& layout);
    /// The face an empty font file resolves to for this text.
    FontFace systemFaceFor(const std::string& text);
    /// The system font list, looked up at first need unless a lookup was handed over.
    const SystemFonts& systemFonts();
    /// Takes the system's fonts (and emoji font, unless a file was given) from a lookup
    /// started ahead; before the first text.
    void lookUpWith(std::shared_ptr<FontLookup> lookup);

  private:
    /// A text's font and its lines with their widths, laid out once for measuring and
    /// rendering alike.
    struct Lines {
        TTF_Font* font = nullptr;
        std::vector<std::string> text;
        std::vector<int> widths;
        int width = 0;
        int height = 0;
        int step = 0;  // from one line's top to the next
    };
    Lines layOut(const std::string& text, const std::string& fontFile, float size,
                 const TextLayout& layout);
    TTF_Font* open(const FontFace& face, int pointSize);
    /// The width of one line as it is drawn: runs of the font and of emoji side by side.
    int lineWidth(TTF_Font* font, std::string_view line);
    SDL_Surface* renderLine(TTF_Font* font, const std::string& line, SDL_Color ink);
    std::vector<TextRun> runsOf(TTF_Font* font, std::string_view line);
    /// The emoji font, the system's made when first asked for.
    EmojiFont& emoji();

    FontLookup& lookup();

    std::shared_ptr<FontLookup> lookup_;
    bool ready_ = false;
    std::unique_ptr<EmojiFont> emoji_;
    std::map<std::pair<FontFace, int>, TTF_Font*> fonts_;
};

}  // namespace lark
