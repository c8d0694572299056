#include "engine/services/TextLines.h"

#include <algorithm>
#include <cstddef>

#include "engine/services/Utf8.h"

namespace lark {

namespace {

/// One character of the text and the bytes it takes.
struct Character {
    char32_t value = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// The characters of text[begin, end); a malformed byte stands alone as U+FFFD, so every
/// byte of the text stays in some character and lines are cut from the text unchanged.
std::vector<Character> charactersOf(std::string_view text, std::size_t begin, std::size_t end) {
    std::vector<Character> out;
    const std::string_view part = text.substr(0, end);
    for (std::size_t at = begin; at < end;) {
        const std::size_t from = at;
        const char32_t value = nextCodePoint(part, at);
        out.push_back({value, from, at});
    }
    return out;
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

bool isIn(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

// Closing punctuation stays with what it closes; opening punctuation with what it opens.
constexpr std::u32string_view kNoBreakBefore =
    U",.;:!?)]}%\u2019\u201D\u2026\u3001\u3002\u3009"
    U"\u300B\u300D\u300F\u3011\u30FC\uFF01\uFF09"
    U"\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F";
constexpr std::u32string_view kNoBreakAfter =
    U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\uFF08";

/// True when a line may break between these two neighbours.
bool breaksBetween(char32_t before, char32_t after) {
    if (isSpace(after))
        return false;  // the break comes after the spaces, which it drops
    if (isSpace(before))
        return true;
    if (isIn(after, kNoBreakBefore) || isIn(before, kNoBreakAfter))
        return false;
    return isWideCharacter(before) || isWideCharacter(after);
}

/// A line of the result as bytes of the text, and where its paragraph ends.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t paragraphEnd = 0;
};

/// Lays out one paragraph (a text between line breaks) at a time.
class Wrapper {
  public:
    Wrapper(std::string_view text, float width, const LineWidth& widthOf)
        : text_(text), width_(width), widthOf_(widthOf) {}

    /// Appends the paragraph's lines to `out` until it holds `limit`.
    void wrap(std::size_t begin, std::size_t end, std::size_t limit, std::vector<Line>& out) {
        chars_ = charactersOf(text_, begin, end);
        end_ = end;
        if (width_ <= 0 || chars_.empty()) {
            out.push_back({begin, end, end});
            return;
        }
        breaks_.clear();
        for (std::size_t at = 1; at <= chars_.size(); ++at) {
            if (at == chars_.size() || breaksBetween(chars_[at - 1].value, chars_[at].value))
                breaks_.push_back(at);
        }
        std::size_t start = 0;
        while (start < chars_.size() && out.size() < limit) {
            const std::size_t next = lineEnd(start);
            out.push_back({byteAt(start), byteAt(trimmed(start, next)), end});
            start = next;
            while (start < chars_.size() && isSpace(chars_[start].value))
                ++start;
        }
    }

    /// As much of text[begin, end) as fits before an ellipsis, with the ellipsis.
    std::string elide(std::size_t begin, std::size_t end) {
        chars_ = charactersOf(text_, begin, end);
        end_ = end;
        const auto withEllipsis = [&](std::size_t count) {
            std::string line(text_.substr(begin, byteAt(trimmed(0, count)) - begin));
            return line.append(kEllipsis);
        };
        if (width_ <= 0)
            return withEllipsis(chars_.size());
        // The widest cut that fits; the ellipsis alone when nothing does.
        std::size_t low = 0, high = chars_.size();
        while (low < high) {
            const std::size_t middle = (low + high + 1) / 2;
            if (widthOf_(withEllipsis(middle)) <= width_ + kSlack) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return withEllipsis(low);
    }

  private:
    // Widths are fractional; a line that fits in whole pixels must not break for rounding.
    static constexpr float kSlack = 0.01f;

    std::size_t byteAt(std::size_t index) const {
        return index < chars_.size() ? chars_[index].begin : end_;
    }

    std::size_t trimmed(std::size_t start, std::size_t end) const {
        while (end > start && isSpace(chars_[end - 1].value))
            --end;
        return end;
    }

    bool fits(std::size_t start, std::size_t end) const {
        const std::size_t from = byteAt(start);
        return widthOf_(text_.substr(from, byteAt(end) - from)) <= width_ + kSlack;
    }

    /// The last of `count` candidates for which `fits` holds, the first one holding: ahead
    /// in doubling steps, then halving back, so a line costs a few measures, not one a
    /// character (widths grow with the text).
    template <class Fits>
    static std::size_t lastFitting(std::size_t first, std::size_t count, const Fits& fits) {
        std::size_t low = first, high = first + 1, step = 1;
        while (high < count && fits(high)) {
            low = high;
            step *= 2;
            high = low + step;
        }
        high = std::min(high, count);
        while (high - low > 1) {
            const std::size_t middle = low + (high - low) / 2;
            (fits(middle) ? low : high) = middle;
        }
        return low;
    }

    /// Where the line that starts at `start` ends: its last break that fits, else as many
    /// characters of its first word as fit (one at least).
    std::size_t lineEnd(std::size_t start) const {
        const auto first = static_cast<std::size_t>(
            std::upper_bound(breaks_.begin(), breaks_.end(), start) - breaks_.begin());
        const auto breakFits = [&](std::size_t i) {
            return fits(start, trimmed(start, breaks_[i]));
        };
        if (first < breaks_.size() && breakFits(first))
            return breaks_[lastFitting(first, breaks_.size(), breakFits)];
        return lastFitting(start + 1, chars_.size() + 1,
                           [&](std::size_t end) { return fits(start, end); });
    }

    std::string_view text_;
    float width_;
    const LineWidth& widthOf_;
    std::vector<Character> chars_;
    std::vector<std::size_t> breaks_;  // where the paragraph's lines may end, in order
    std::size_t end_ = 0;
};

}  // namespace

bool isWideCharacter(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kWide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
        {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    };
    return std::any_of(std::begin(kWide), std::end(kWide),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

std::vector<std::string> breakLines(std::string_view text, float width, int maxLines,
                                    const LineWidth& widthOf) {
    Wrapper wrapper(text, width, widthOf);
    // One line past the last one kept tells that the text is cut; the rest is never laid out.
    const std::size_t limit =
        maxLines > 0 ? static_cast<std::size_t>(maxLines) + 1 : std::string_view::npos;
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (lines.size() < limit) {
        const std::size_t stop = std::min(text.find('\n', begin), text.size());
        const bool carriage = stop > begin && text[stop - 1] == '\r';
        wrapper.wrap(begin, carriage ? stop - 1 : stop, limit, lines);
        if (stop == text.size())
            break;
        begin = stop + 1;
    }
    const bool cut = maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines);
    if (cut)
        lines.resize(static_cast<std::size_t>(maxLines));
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const Line& line : lines)
        out.emplace_back(text.substr(line.begin, line.end - line.begin));
    if (cut)
        out.back() = wrapper.elide(lines.back().begin, lines.back().paragraphEnd);
    return out;
}

}  // namespace lark
