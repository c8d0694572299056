/*
 * Decides whether a line is well-formed UTF-8 and exactly one flat JSON object. The encoding is
 * checked over the whole line first, so Reader can then go byte by byte and let non-ASCII bytes
 * through inside strings. Reader moves one position forward through the text. take and word leave
 * it alone when they don't match, so another form can be tried; a failure in the other steps ends
 * the parse.
 */
#include "tests/support/JsonLine.h"

#include <cctype>
#include <cstddef>

namespace larktest {

bool isWellFormedUtf8(std::string_view bytes) {
    // The well-formed byte sequences as Unicode lists them: the second byte's range depends on
    // the first, every later byte is 80..BF.
    struct Row {
        unsigned char firstLow, firstHigh, secondLow, secondHigh;
        int length;
    };
    // The first-byte ranges don't overlap, so one row matches at most. Bytes 00, 80 to C1 and F5
    // to FF are in no row and are refused as a first byte. An encoded surrogate such as ED A0 80
    // fails on its second byte, since A0 is above 9F.
    static constexpr Row kRows[] = {
        {0x01, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (std::size_t i = 0; i < bytes.size();) {
        const Row* row = nullptr;
        for (const Row& r : kRows) {
            if (at(i) >= r.firstLow && at(i) <= r.firstHigh)
                row = &r;
        }
        // The length is checked before the later bytes are read, which keeps at() inside the view
        // when a sequence is cut short.
        if (row == nullptr || i + static_cast<std::size_t>(row->length) > bytes.size())
            return false;
        for (int k = 1; k < row->length; ++k) {
            const unsigned char b = at(i + static_cast<std::size_t>(k));
            const unsigned char low = k == 1 ? row->secondLow : 0x80;
            const unsigned char high = k == 1 ? row->secondHigh : 0xBF;
            if (b < low || b > high)
                return false;
        }
        i += static_cast<std::size_t>(row->length);
    }
    return true;
}

namespace {

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool object() {
        if (!take('{'))
            return false;
        // The empty object needs its own way out, because the loop below demands a key each time
        // round. For the same reason a comma before the closing brace fails.
        if (take('}'))
            return atEnd();
        do {
            // Whitespace is not skipped anywhere, so {"a":1} passes and {"a": 1} fails when
            // value() meets the space.
            if (!string() || !take(':') || !value())
                return false;
        } while (take(','));
        return take('}') && atEnd();
    }

  private:
    bool atEnd() const { return pos_ == text_.size(); }
    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        // substr cuts its length at the end of the text, so a remainder that is too short simply
        // compares unequal.
        if (text_.substr(pos_, w.size()) != w)
            return false;
        pos_ += w.size();
        return true;
    }
    bool string() {
        if (!take('"'))
            return false;
        while (pos_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            // escape() also consumes the character after the backslash, so an escaped quote
            // doesn't end the string.
            if (c == '\\' && !escape())
                return false;
        }
        return false;
    }
    bool escape() {
        if (pos_ >= text_.size())
            return false;
        const char c = text_[pos_++];
        if (c != 'u')
            return std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos;
        for (int k = 0; k < 4; ++k) {
            if (pos_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_++])))
                return false;
        }
        return true;
    }
    // Takes an optional minus, then digits and dots, and must end on a digit: "-" and "5." fail.
    // An exponent is left unread, so the object fails at the letter.
    bool number() {
        const std::size_t start = pos_;
        take('-');
        while (pos_ < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        return pos_ > start && std::isdigit(static_cast<unsigned char>(text_[pos_ - 1]));
    }
    bool value() {
        if (pos_ >= text_.size())
            return false;
        if (text_[pos_] == '"')
            return string();
        // Arrays and nested objects match none of these forms, which is what keeps the object
        // flat.
        return word("true") || word("false") || word("null") || number();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

bool isJsonObjectLine(std::string_view line) {
    return isWellFormedUtf8(line) && Reader(line).object();
}

}  // namespace larktest
