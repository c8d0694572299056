/*
 * Turns the text of an event log into Event values, line by line. A small parser moves one cursor
 * through a line, putting the frame and type in their own members and everything else in the field
 * map as text. Both readers, from a file and from memory, drop an unfinished last line and skip
 * lines that do not parse.
 */
#include "bench/proofs/EventFile.h"

#include <cstdlib>
#include <fstream>

namespace proofs {

namespace {

/// Reads the flat objects the event log writes: string keys, scalar values.
class FlatJson {
  public:
    // Keeps a reference, so the text must outlive the parser.
    explicit FlatJson(const std::string& text) : s_(text) {}

    // On failure `out` may be partly filled. Text after the closing brace also makes the line
    // fail.
    bool object(Event& out) {
        if (!take('{'))
            return false;
        if (take('}'))
            return atEnd();
        do {
            std::string key, value;
            if (!string(key) || !take(':') || !scalar(value))
                return false;
            if (key == "frame") {
                // A frame that is not a number becomes 0 and does not fail the line.
                out.frame = std::strtoull(value.c_str(), nullptr, 10);
            } else if (key == "type") {
                out.type = value;
            } else {
                out.fields[key] = value;
            }
        } while (take(','));
        return take('}') && atEnd();
    }

  private:
    void blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r'))
            ++i_;
    }
    // Moves past the character only on a match, so after a failed attempt the caller can try
    // another one.
    bool take(char c) {
        blanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool atEnd() {
        blanks();
        return i_ == s_.size();
    }
    // Appends to `out`, so callers pass an empty string. Returns false if the text ends before the
    // closing quote.
    bool string(std::string& out) {
        if (!take('"'))
            return false;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size())
                return false;
            const char e = s_[i_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'u':
                    // Only control bytes are written this way.
                    if (i_ + 4 > s_.size())
                        return false;
                    out += static_cast<char>(std::strtol(s_.substr(i_, 4).c_str(), nullptr, 16));
                    i_ += 4;
                    break;
                default:
                    // Covers the quote, the backslash and the slash, which stand for themselves.
                    out += e;
            }
        }
        return false;
    }
    bool scalar(std::string& out) {
        blanks();
        if (i_ < s_.size() && s_[i_] == '"')
            return string(out);
        // A bare value such as 12 or true runs up to a comma, a closing brace or a space, and must
        // not be empty.
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ' ')
            ++i_;
        out = s_.substr(start, i_ - start);
        return !out.empty();
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

}  // namespace

// An absent field and an empty one look the same to the caller.
std::string Event::field(const std::string& key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

bool parseEventLine(const std::string& line, Event& out) {
    // The readers reuse one Event for all lines, so fields of the previous line must be cleared
    // here.
    out = Event{};
    return FlatJson(line).object(out);
}

std::vector<Event> readEventFile(const std::string& path) {
    std::vector<Event> events;
    std::ifstream in(path);
    std::string line;
    Event event;
    while (std::getline(in, line)) {
        // A line without its newline was cut by the kill: it was never written whole.
        if (in.eof())
            break;
        if (parseEventLine(line, event))
            events.push_back(event);
    }
    return events;
}

std::vector<Event> parseEventText(std::string_view text) {
    std::vector<Event> events;
    Event event;
    // "a\nb\nc" yields a and b; c has no newline after it, so the loop ends before reaching it.
    for (std::size_t at = 0, end = text.find('\n'); end != std::string_view::npos;
         at = end + 1, end = text.find('\n', at)) {
        if (parseEventLine(std::string(text.substr(at, end - at)), event))
            events.push_back(event);
    }
    return events;
}

}  // namespace proofs
