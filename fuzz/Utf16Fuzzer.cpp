// Feeds arbitrary bytes to the host-string conversion, read both as UTF-8 and as UTF-16, and
// checks the results against a plain reading of the two encodings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/jni/Utf16.h"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0; by the table of well-formed
// byte sequences rather than by decoding.
std::size_t wellFormedLength(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto inRange = [&](std::size_t i, unsigned low, unsigned high) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned lead = byte(at);
    if (lead <= 0x7F)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return inRange(at + 1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(at + 1, low, high) && inRange(at + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(at + 1, low, high) && inRange(at + 2, 0x80, 0xBF) &&
                       inRange(at + 3, 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

bool isWellFormedUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = wellFormedLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// UTF-16 with every unpaired surrogate replaced by U+FFFD.
std::u16string withPairsOnly(std::u16string_view units) {
    std::u16string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += unit;
            out += units[++i];
        } else {
            out += isSurrogate(unit) ? u'\uFFFD' : unit;
        }
    }
    return out;
}

bool hasUnpairedSurrogate(std::u16string_view units) {
    return withPairsOnly(units) != units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As UTF-8 from the game: well-formed text survives the round trip unchanged; anything
    // else becomes well-formed UTF-16 that reads back as well-formed UTF-8.
    const std::u16string units = lark::utf8ToUtf16(bytes);
    require(!hasUnpairedSurrogate(units));
    require(units.size() <= bytes.size());
    const std::string back = lark::utf16ToUtf8(units);
    require(isWellFormedUtf8(back));
    if (isWellFormedUtf8(bytes))
        require(back == bytes);
    require(lark::utf8ToUtf16(back) == units);

    // As UTF-16 from Java: pairs survive, lone surrogates become U+FFFD.
    std::u16string java(size / 2, u'\0');
    for (std::size_t i = 0; i < java.size(); ++i)
        java[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string text = lark::utf16ToUtf8(java);
    require(isWellFormedUtf8(text));
    require(text.size() <= 3 * java.size());
    require(lark::utf8ToUtf16(text) == withPairsOnly(java));
    return 0;
}
