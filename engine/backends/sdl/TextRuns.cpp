#include "engine/backends/sdl/TextRuns.h"

#include <algorithm>

#include "engine/backends/sdl/Utf8.h"
#include "engine/services/Utf8.h"

namespace lark {

namespace {

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kEmojiSelector = 0xFE0F;

bool isSelector(char32_t c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isFlagLetter(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

/// Skin tones, the keycap and tag letters: marks that belong to the character before them.
bool isMark(char32_t c) {
    return (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
}

/// True when a joiner at `at` joins the character after it to the sequence.
bool joinsNext(const std::vector<char32_t>& cps, std::size_t at) {
    if (cps[at] != kJoiner || at + 1 >= cps.size())
        return false;
    const char32_t next = cps[at + 1];
    return next > ' ' && next != kJoiner && !isSelector(next);
}

/// A character with the marks and joined characters that make one picture; joiners are kept
/// in `parts` where they stood, selectors are not.
struct Sequence {
    std::vector<char32_t> parts;
    bool asksEmoji = false;
};

std::vector<Sequence> sequencesOf(const std::vector<char32_t>& cps) {
    std::vector<Sequence> out;
    for (std::size_t at = 0; at < cps.size();) {
        if (isSelector(cps[at]) || cps[at] == kJoiner) {
            ++at;  // one that belongs to nothing
            continue;
        }
        Sequence sequence{{cps[at]}, false};
        const bool flag = isFlagLetter(cps[at]);
        ++at;
        if (flag && at < cps.size() && isFlagLetter(cps[at]))
            sequence.parts.push_back(cps[at++]);
        while (at < cps.size()) {
            if (isSelector(cps[at])) {
                sequence.asksEmoji = sequence.asksEmoji || cps[at] == kEmojiSelector;
                ++at;
            } else if (isMark(cps[at])) {
                sequence.parts.push_back(cps[at++]);
            } else if (joinsNext(cps, at)) {
                sequence.parts.push_back(cps[at++]);
                sequence.parts.push_back(cps[at++]);
            } else {
                break;
            }
        }
        out.push_back(std::move(sequence));
    }
    return out;
}

/// True for a line of the label's font alone, with nothing that joins or marks: most lines,
/// taken whole without being cut into sequences.
template <class FontHas>
bool isPlain(std::string_view line, const FontHas& fontHas) {
    for (std::size_t at = 0; at < line.size();) {
        const char32_t c = nextCodePoint(line, at);
        if (isSelector(c) || isMark(c) || isFlagLetter(c) || c == kJoiner || !fontHas(c))
            return false;
    }
    return true;
}

/// Collects runs, merging neighbours in the label's font.
class Runs {
  public:
    explicit Runs(bool shapes) : shapes_(shapes) {}

    void addToFont(const std::vector<char32_t>& parts) {
        if (out_.empty() || out_.back().emoji)
            out_.push_back({});
        for (const char32_t c : parts) {
            if (c != kJoiner)
                appendUtf8(out_.back().text, c);
        }
    }

    void addToEmoji(const std::vector<char32_t>& parts) {
        if (shapes_) {
            out_.push_back({"", true});
            for (const char32_t c : parts)
                appendUtf8(out_.back().text, c);
            return;
        }
        for (const char32_t c : parts) {
            if (c == kJoiner)
                continue;
            out_.push_back({"", true});
            appendUtf8(out_.back().text, c);
        }
    }

    std::vector<TextRun> take() { return std::move(out_); }

  private:
    bool shapes_;
    std::vector<TextRun> out_;
};

}  // namespace

std::vector<TextRun> splitRuns(std::string_view line, const HasGlyph& inFont,
                               const HasGlyph& inEmoji, bool shapes) {
    // Line breaks, tabs and such are layout, whichever font has them.
    const auto fontHas = [&](char32_t c) { return c < ' ' || inFont(c); };
    if (isPlain(line, fontHas))
        return line.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{std::string(line)}};
    Runs runs(shapes);
    const auto drawn = [](char32_t c) { return c != kJoiner; };
    for (const Sequence& sequence : sequencesOf(decodeUtf8(line))) {
        std::vector<char32_t> parts;
        std::copy_if(sequence.parts.begin(), sequence.parts.end(), std::back_inserter(parts),
                     drawn);
        const bool fontLacks = !std::all_of(parts.begin(), parts.end(), fontHas);
        const bool wantsEmoji = fontLacks || sequence.asksEmoji || parts.size() > 1;
        // The emoji font is asked only about what it may draw, so plain text never opens it.
        if (wantsEmoji && std::all_of(parts.begin(), parts.end(), inEmoji)) {
            runs.addToEmoji(sequence.parts);
            continue;
        }
        // A sequence the emoji font cannot draw whole: each character where it is found.
        for (const char32_t c : parts) {
            if (!fontHas(c) && inEmoji(c)) {
                runs.addToEmoji({c});
            } else {
                runs.addToFont({c});
            }
        }
    }
    return runs.take();
}

}  // namespace lark
