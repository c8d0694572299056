#pragma once

/// Finds installed fonts through fontconfig, so a text in any of our languages gets a font
/// that has every one of its characters (no missing-glyph boxes). A web page has no
/// installed fonts: there the list is the fonts the page ships (fonts/ among the assets).

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <string>
#include <tuple>
#include <vector>

namespace lark {

/// One face inside a font file (a .ttc holds several).
struct FontFace {
    std::string file;
    int index = 0;
    // Spelt out: the web build's C++ library has no three-way comparison of strings.
    friend bool operator==(const FontFace&, const FontFace&) = default;
    friend bool operator<(const FontFace& a, const FontFace& b) {
        return std::tie(a.file, a.index) < std::tie(b.file, b.index);
    }
};

/// The system's sans-serif fallback list, in fontconfig's order of preference; colour
/// (emoji) fonts are left to the emoji fallback.
class SystemFonts {
  public:
    SystemFonts();
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    /// The most preferred face covering every code point, else the one covering most; an
    /// empty file name when fontconfig knows no scalable font at all.
    FontFace faceFor(const std::vector<char32_t>& codePoints) const;
    /// True when `face` is in the list and has every code point.
    bool covers(const FontFace& face, const std::vector<char32_t>& codePoints) const;

  private:
#ifdef __EMSCRIPTEN__
    using CharSet = std::vector<char32_t>;  // sorted
#else
    using CharSet = FcCharSet*;
#endif
    struct Entry {
        FontFace face;
        CharSet charset{};
    };
    static int countCovered(const CharSet& charset, const std::vector<char32_t>& codePoints);
    std::vector<Entry> entries_;
};

}  // namespace lark
