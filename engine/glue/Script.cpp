#include "engine/glue/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <string_view>

#include "engine/services/FloatText.h"
#include "engine/services/Utf8.h"

namespace lark {

namespace {

enum class Takes { Numbers, Text, Key };

// What a command takes: one letter per number argument, 'r' for a real number (a
// coordinate, seconds) and 'i' for a whole one (a count, coins), of which the first
// `required` must be given; or free text; or one key with its modifiers.
struct Shape {
    std::string_view numbers;
    std::size_t required;
    Takes takes;
};

constexpr Shape kNone{"", 0, Takes::Numbers};
constexpr Shape kPoint{"rr", 2, Takes::Numbers};
constexpr Shape kText{"", 0, Takes::Text};

// The longest wait and the most steps of a drag a script may ask for: more would run for
// days without anyone watching.
constexpr double kLongestWait = 24 * 60 * 60;
constexpr double kMostDragSteps = 100000;

// The longest line a script may have, and how much of a bad word an error quotes.
constexpr std::size_t kLongestLine = 64 * 1024;
constexpr std::size_t kQuotedPrefix = 80;

// A word as an error quotes it: a short prefix at most, valid for a terminal.
std::string quote(std::string_view word) {
    return "'" + boundedUtf8(word, kQuotedPrefix) + "'";
}

const std::map<std::string, Shape, std::less<>>& shapes() {
    static const std::map<std::string, Shape, std::less<>> table = {
        {"wait", {"r", 1, Takes::Numbers}},
        {"frames", {"i", 1, Takes::Numbers}},
        {"tap", kPoint},
        {"rtap", kPoint},                       // the right button
        {"wheel", {"rrr", 3, Takes::Numbers}},  // at x y, the steps turned
        {"down", kPoint},
        {"move", kPoint},
        {"up", kPoint},
        {"cancel", kNone},
        {"drag", {"rrrri", 4, Takes::Numbers}},  // from x y, to x y, and the number of steps
        {"key", {"", 0, Takes::Key}},
        {"back", kNone},
        {"ok", kNone},
        {"background", kNone},
        {"foreground", kNone},
        {"pay", {"i", 1, Takes::Numbers}},
        {"message", kText},
        {"dump", kText},
        {"shot", kText},
        {"quit", kNone},
        {"press", kText},  // a tap where a picture shows
    };
    return table;
}

// Reads a whole word as a number of the given kind; on failure says why.
std::optional<double> parseNumber(const std::string& word, char kind, std::string& why) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (kind == 'i') {
        int whole = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, whole);
        if (ec == std::errc() && ptr == end)
            return whole;
        if (ec == std::errc::result_out_of_range && ptr == end) {
            why = quote(word) + " is out of range (-2147483648 to 2147483647)";
            return std::nullopt;
        }
        float real = 0;
        const auto [realEnd, realEc] = floatFromChars(begin, end, real);
        why = quote(word) + " is not " +
              (realEc != std::errc::invalid_argument && realEnd == end ? "a whole number"
                                                                       : "a number");
        return std::nullopt;
    }
    // A float's range, so the value fits every coordinate and time it becomes.
    float real = 0;
    const auto [ptr, ec] = floatFromChars(begin, end, real);
    if (ptr != end || ec == std::errc::invalid_argument) {
        why = quote(word) + " is not a number";
    } else if (ec == std::errc::result_out_of_range || !std::isfinite(real)) {
        why = quote(word) + " is not a finite number within ±3.4e38";
    } else {
        return real;
    }
    return std::nullopt;
}

// What separates words; the same set is trimmed from both ends of a line.
constexpr const char* kBlanks = " \t\v\f\r";

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(kBlanks) - first + 1));
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    for (auto start = line.find_first_not_of(kBlanks); start != std::string::npos;) {
        const auto end = line.find_first_of(kBlanks, start);
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Checks the command has between `least` and `most` words after its name.
bool countArguments(const ScriptCommand& command, std::size_t least, std::size_t most,
                    std::string& why) {
    const std::size_t count = command.args.size();
    if (count >= least && count <= most)
        return true;
    why = "wrong number of arguments for " + command.name;
    for (const auto& word : command.args) {
        if (word.starts_with('#'))
            why += " (a comment takes a line of its own)";
    }
    return false;
}

// Refuses what could not be run to its end: a wait longer than a day, a drag of too many
// steps.
bool withinBounds(const ScriptCommand& command, std::string& why) {
    if (command.name == "wait" && command.numbers[0] > kLongestWait) {
        why = "wait " + command.args[0] + " is longer than a day (86400 s)";
        return false;
    }
    if (command.name == "drag" && command.numbers.size() > 4 &&
        command.numbers[4] > kMostDragSteps) {
        why = "a drag of " + command.args[4] + " steps is more than 100000";
        return false;
    }
    return true;
}

// Checks and reads the number arguments; on failure says why.
bool readNumbers(const Shape& shape, ScriptCommand& command, std::string& why) {
    if (!countArguments(command, shape.required, shape.numbers.size(), why))
        return false;
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        const auto value = parseNumber(command.args[i], shape.numbers[i], why);
        if (!value)
            return false;
        command.numbers.push_back(*value);
    }
    return withinBounds(command, why);
}

// Key names as SDL spells them, in lower case; Escape and Backspace are both the phone's Back.
const std::map<std::string, KeyCode, std::less<>>& keyNames() {
    static const std::map<std::string, KeyCode, std::less<>> table = [] {
        std::map<std::string, KeyCode, std::less<>> names = {
            {"tab", KeyCode::Tab},     {"space", KeyCode::Space}, {"return", KeyCode::Enter},
            {"enter", KeyCode::Enter}, {"escape", KeyCode::Back}, {"backspace", KeyCode::Back},
            {"left", KeyCode::Left},   {"right", KeyCode::Right}, {"up", KeyCode::Up},
            {"down", KeyCode::Down},   {"menu", KeyCode::Menu},
        };
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            names[std::string(1, letter)] =
                static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (letter - 'a'));
        }
        return names;
    }();
    return table;
}

std::string lowerCase(std::string_view word) {
    std::string lower(word);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Sets the modifier a lower-case name stands for; false for a name that is none.
bool holdModifier(std::string_view name, KeyMods& mods) {
    if (name == "shift") {
        mods.shift = true;
    } else if (name == "ctrl" || name == "control") {
        mods.ctrl = true;
    } else if (name == "alt") {
        mods.alt = true;
    } else {
        return false;
    }
    return true;
}

// Reads "ctrl+shift+z": modifiers joined by '+', the key last, in any case.
bool readKey(ScriptCommand& command, std::string& why) {
    if (!countArguments(command, 1, 1, why))
        return false;
    const std::string& combo = command.args[0];
    const std::string where = combo.find('+') == std::string::npos ? "" : " in " + quote(combo);
    std::string_view rest = combo;
    for (auto plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
        const std::string_view name = rest.substr(0, plus);
        if (!holdModifier(lowerCase(name), command.mods)) {
            why = "unknown modifier " + quote(name) + where;
            return false;
        }
        rest.remove_prefix(plus + 1);
    }
    const auto key = keyNames().find(lowerCase(rest));
    if (key == keyNames().end()) {
        why = "unknown key " + quote(rest) + where;
        return false;
    }
    command.key = key->second;
    return true;
}

}  // namespace

std::optional<Script> parseScript(const std::string& text, std::string& error) {
    Script script;
    std::string_view rest = text;
    int number = 0;
    const auto fail = [&error, &number](const std::string& why) {
        error = std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (!rest.empty()) {
        ++number;
        const auto end = rest.find('\n');
        const std::string_view raw = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Refused before it is copied: a huge line would be split and kept several times over.
        if (raw.size() > kLongestLine) {
            return fail("the line is " + std::to_string(raw.size()) + " bytes long, more than " +
                        std::to_string(kLongestLine));
        }
        const std::string line = trim(raw);
        if (line.empty() || line.starts_with('#'))
            continue;
        std::vector<std::string> words = splitWords(line);
        ScriptCommand command;
        command.line = number;
        command.name = words.front();
        const auto shape = shapes().find(command.name);
        if (shape == shapes().end())
            return fail("unknown command " + quote(command.name));
        command.rest = trim(line.substr(command.name.size()));
        command.args.assign(std::make_move_iterator(words.begin() + 1),
                            std::make_move_iterator(words.end()));
        std::string why;
        switch (shape->second.takes) {
            case Takes::Text:
                if (command.rest.empty())
                    return fail(command.name + " needs an argument");
                break;
            case Takes::Key:
                if (!readKey(command, why))
                    return fail(why);
                break;
            case Takes::Numbers:
                if (!readNumbers(shape->second, command, why))
                    return fail(why);
                break;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace lark
