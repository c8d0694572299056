#pragma once

/// Finds installed fonts through fontconfig, so a text in any of our languages gets a font
/// that has every one of its characters (no missing-glyph boxes).

#include <fontconfig/fontconfig.h>

#include <compare>
#include <string>
#include <vector>

namespace lark {

/// One face inside a font file (a .ttc holds several).
struct FontFace {
    std::string file;
    int index = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): a false report on defaulted comparisons
    friend auto operator<=>(const FontFace&, const FontFace&) = default;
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
    struct Entry {
        FontFace face;
        FcCharSet* charset = nullptr;
    };
    static int countCovered(const FcCharSet* charset, const std::vector<char32_t>& codePoints);
    std::vector<Entry> entries_;
};

}  // namespace lark
