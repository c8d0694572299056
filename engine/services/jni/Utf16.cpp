/*
 * Converts strings between UTF-16 and UTF-8 one code point at a time, joining surrogate pairs on
 * the way out of UTF-16 and splitting them on the way in, with malformed input replaced instead of
 * failing.
 */
#include "engine/services/jni/Utf16.h"

#include <cstdint>

#include "engine/services/Utf8.h"

namespace lark {

namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    // The 20 bits left after the subtraction are split in two halves of ten: U+1F600 leaves
    // 0xF600, which gives 0xD83D and then 0xDE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

}  // namespace

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // The bound is checked before the next unit is read, so a high surrogate at the very end
        // falls through to the replacement branch.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            const char32_t low = text[++i];
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        appendUtf16(out, nextCodePoint(text, pos));
    }
    return out;
}

}  // namespace lark
