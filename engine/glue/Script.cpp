#include "engine/glue/Script.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>

namespace lark {

namespace {

// What a command takes: one letter per number argument, 'r' for a real number (a
// coordinate, seconds) and 'i' for a whole one (a count, coins), of which the first
// `required` must be given; or free text.
struct Shape {
    std::string_view numbers;
    std::size_t required;
    bool text;
};

constexpr Shape kNone{"", 0, false};
constexpr Shape kPoint{"rr", 2, false};
constexpr Shape kText{"", 0, true};

const std::map<std::string, Shape, std::less<>>& shapes() {
    static const std::map<std::string, Shape, std::less<>> table = {
        {"wait", {"r", 1, false}},
        {"frames", {"i", 1, false}},
        {"tap", kPoint},
        {"down", kPoint},
        {"move", kPoint},
        {"up", kPoint},
        {"cancel", kNone},
        {"drag", {"rrrri", 4, false}},  // from x y, to x y, and the number of steps
        {"back", kNone},
        {"ok", kNone},
        {"background", kNone},
        {"foreground", kNone},
        {"pay", {"i", 1, false}},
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
            why = "'" + word + "' is out of range (-2147483648 to 2147483647)";
            return std::nullopt;
        }
        float real = 0;
        const auto [realEnd, realEc] = std::from_chars(begin, end, real);
        why = "'" + word + "' is not " +
              (realEc != std::errc::invalid_argument && realEnd == end ? "a whole number"
                                                                       : "a number");
        return std::nullopt;
    }
    // A float's range, so the value fits every coordinate and time it becomes.
    float real = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, real);
    if (ptr != end || ec == std::errc::invalid_argument) {
        why = "'" + word + "' is not a number";
    } else if (ec == std::errc::result_out_of_range || !std::isfinite(real)) {
        why = "'" + word + "' is not a finite number within ±3.4e38";
    } else {
        return real;
    }
    return std::nullopt;
}

// What separates words; the same set is trimmed from both ends of a line.
constexpr const char* kBlanks = " \t\v\f\r";

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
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

// Checks and reads the number arguments; on failure says why.
bool readNumbers(const Shape& shape, ScriptCommand& command, std::string& why) {
    const std::size_t count = command.args.size();
    if (count < shape.required || count > shape.numbers.size()) {
        why = "wrong number of arguments for " + command.name;
        for (const auto& word : command.args) {
            if (word.starts_with('#'))
                why += " (a comment takes a line of its own)";
        }
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = parseNumber(command.args[i], shape.numbers[i], why);
        if (!value)
            return false;
        command.numbers.push_back(*value);
    }
    return true;
}

}  // namespace

std::optional<Script> parseScript(const std::string& text, std::string& error) {
    Script script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    const auto fail = [&error, &number](const std::string& why) {
        error = std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++number;
        const std::string line = trim(raw);
        if (line.empty() || line.starts_with('#'))
            continue;
        std::vector<std::string> words = splitWords(line);
        ScriptCommand command;
        command.line = number;
        command.name = words.front();
        const auto shape = shapes().find(command.name);
        if (shape == shapes().end())
            return fail("unknown command '" + command.name + "'");
        command.rest = trim(line.substr(command.name.size()));
        command.args.assign(std::make_move_iterator(words.begin() + 1),
                            std::make_move_iterator(words.end()));
        if (shape->second.text) {
            if (command.rest.empty())
                return fail(command.name + " needs an argument");
        } else if (std::string why; !readNumbers(shape->second, command, why)) {
            return fail(why);
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace lark
