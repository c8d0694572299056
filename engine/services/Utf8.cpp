/*
 * Decodes and encodes UTF-8 one code point at a time, and builds its checks and repairs on that.
 * nextCodePoint alone judges what is well formed: the validity test walks a text with it, and the
 * two repairing functions share a loop that also replaces NUL and re-encodes what comes out. Each
 * decode moves at least one byte, so these loops end.
 */
#include "engine/services/Utf8.h"

#include <cstdint>

namespace lark {

namespace {

// Length of the sequence a lead byte starts, or 0 for a byte that cannot lead.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The smallest value each length may carry: anything less is an overlong form.
constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

// Hands over the code points in order until `keep` returns false.
template <class Keep>
void eachCodePoint(std::string_view text, Keep keep) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = nextCodePoint(text, pos);
        if (c == 0)
            c = kReplacementCharacter;
        if (!keep(c))
            return;
    }
}

}  // namespace

// `pos` must lie inside the text, since the lead byte is read unchecked.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = sequenceLength(lead);
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    char32_t c = lead & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[pos + k]);
        if (!isContinuation(byte)) {
            // Skipping only the lead lets the byte that broke the sequence be decoded afresh: E2
            // 41 42 gives U+FFFD, then A and B.
            ++pos;
            return kReplacementCharacter;
        }
        c = (c << 6) | (byte & 0x3F);
    }
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = nextCodePoint(text, pos);
        // A real U+FFFD in the text takes three bytes, so only one that moved a single byte marks
        // a bad byte.
        if (c == 0 || (c == kReplacementCharacter && pos - start == 1))
            return false;
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    eachCodePoint(text, [&out](char32_t c) {
        appendUtf8(out, c);
        return true;
    });
    return out;
}

std::string boundedUtf8(std::string_view text, std::size_t most) {
    std::string out;
    std::size_t kept = 0;
    bool cut = false;
    eachCodePoint(text, [&](char32_t c) {
        // Tested before appending, so a text of exactly `most` code points is not cut: with 3,
        // "abc" stays whole and "abcd" becomes "abc" plus the ellipsis.
        if (kept == most) {
            cut = true;
            return false;
        }
        appendUtf8(out, c);
        ++kept;
        return true;
    });
    if (cut)
        out += "\u2026";
    return out;
}

}  // namespace lark
