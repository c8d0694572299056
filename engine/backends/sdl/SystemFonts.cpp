#include "engine/backends/sdl/SystemFonts.h"

#include <algorithm>

namespace lark {

// The page's own fonts stand in for these on the web (SystemFontsWeb.cpp).
#ifndef __EMSCRIPTEN__
namespace {

const char* text(const FcChar8* s) {
    return reinterpret_cast<const char*>(s);
}

}  // namespace

SystemFonts::SystemFonts() {
    if (!FcInit())
        return;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern)
        return;
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimmed: a font that adds no characters over the better ones is left out.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted)
        return;
    for (int i = 0; i < sorted->nfont; ++i) {
        const FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        FcCharSet* charset = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) {
            continue;
        }
        // A colour font's pictures come at one size: it is the emoji fallback, never a
        // label's own font.
        FcBool color = FcFalse;
        if (FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color)
            continue;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        entries_.push_back({{text(file), index}, FcCharSetCopy(charset)});
    }
    FcFontSetDestroy(sorted);
}

SystemFonts::~SystemFonts() {
    for (Entry& entry : entries_)
        FcCharSetDestroy(entry.charset);
}

int SystemFonts::countCovered(const CharSet& charset, const std::vector<char32_t>& codePoints) {
    return static_cast<int>(std::count_if(codePoints.begin(), codePoints.end(), [&](char32_t cp) {
        // Line breaks and other controls are layout, not glyphs.
        return cp < 0x20 || FcCharSetHasChar(charset, cp) == FcTrue;
    }));
}

#endif  // __EMSCRIPTEN__

FontFace SystemFonts::faceFor(const std::vector<char32_t>& codePoints) const {
    const Entry* best = nullptr;
    int bestCount = -1;
    const int wanted = static_cast<int>(codePoints.size());
    for (const Entry& entry : entries_) {
        const int count = countCovered(entry.charset, codePoints);
        if (count == wanted)
            return entry.face;
        if (count > bestCount) {
            best = &entry;
            bestCount = count;
        }
    }
    return best ? best->face : FontFace{};
}

bool SystemFonts::covers(const FontFace& face, const std::vector<char32_t>& codePoints) const {
    for (const Entry& entry : entries_) {
        if (entry.face == face) {
            return countCovered(entry.charset, codePoints) == static_cast<int>(codePoints.size());
        }
    }
    return false;
}

}  // namespace lark
