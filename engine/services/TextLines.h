#pragma once

/// Breaks a text into the lines it is shown in, with any font: the backends measure, this
/// decides where lines break and where a text too long for its lines is cut.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lark {

/// The width one line of text takes in the font being laid out.
using LineWidth = std::function<float(std::string_view line)>;

/// The ellipsis that ends a line where the text is cut.
inline constexpr std::string_view kEllipsis = "\u2026";

/// The lines of a UTF-8 text: it breaks at its own line breaks and, for a width above 0, where
/// a line would run past it: after spaces (which the break drops), between any two CJK
/// characters (never before closing or after opening punctuation), and inside a word longer
/// than a line. With maxLines above 0 only that many are kept: the last one kept then takes
/// as much of the rest of its paragraph as fits before an ellipsis.
std::vector<std::string> breakLines(std::string_view text, float width, int maxLines,
                                    const LineWidth& widthOf);

/// True for characters set in a full square (CJK ideographs, kana, hangul, full-width forms),
/// between which a line may break.
bool isWideCharacter(char32_t codePoint);

}  // namespace lark
