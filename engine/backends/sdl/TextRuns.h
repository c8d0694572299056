#pragma once

/// Splits a line of text between the label's font and the colour emoji font, character
/// sequence by sequence, so that measuring and drawing walk the same pieces.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lark {

/// A stretch of one line drawn in one font.
struct TextRun {
    std::string text;
    bool emoji = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Whether a font has a glyph for a character.
using HasGlyph = std::function<bool(char32_t)>;

/// The runs of a line. Variation selectors are dropped, and so is a zero-width joiner
/// outside an emoji sequence. A sequence (a character with its skin tone, keycap or tag
/// marks, joined by zero-width joiners, or a pair of flag letters) goes to the emoji font
/// when that font has all of its characters and the label's font lacks one, or the
/// sequence asks for emoji (a variation selector 16, several characters). With `shapes`
/// each sequence is one emoji run, drawn as one glyph where the font joins it; without,
/// each of its characters is a run of its own. Everything else stays in the label's font,
/// consecutive characters in one run.
std::vector<TextRun> splitRuns(std::string_view line, const HasGlyph& inFont,
                               const HasGlyph& inEmoji, bool shapes);

}  // namespace lark
