#pragma once

/// UTF-8 checked once where a text comes in from outside (the host, a script, a file), so
/// that what is shown and logged is always valid and of a size the game can lay out.

#include <cstddef>
#include <string>
#include <string_view>

namespace lark {

/// What stands for a byte that does not start a valid sequence, and for a NUL.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes the sequence at `pos` and moves past it. A byte that does not start a valid
/// sequence (a stray continuation, an overlong form, a surrogate, a value past U+10FFFF, a
/// sequence cut short) yields U+FFFD and moves one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

/// Appends one code point in UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

/// True when every byte belongs to a valid sequence and none is a NUL.
bool isValidUtf8(std::string_view text);

/// The text with each bad byte and each NUL as U+FFFD; a valid text comes back unchanged.
std::string validUtf8(std::string_view text);

/// Valid as above and at most `most` code points: a longer text keeps its first `most` and
/// ends with an ellipsis. Reads no further than it keeps.
std::string boundedUtf8(std::string_view text, std::size_t most);

}  // namespace lark
