#include "engine/glue/Script.h"

#include <charconv>
#include <map>
#include <sstream>

namespace lark {

namespace {

struct Shape {
    int minNumbers;
    int maxNumbers;
    bool text;  // takes free text instead of numbers
};

const std::map<std::string, Shape, std::less<>>& shapes() {
    static const std::map<std::string, Shape, std::less<>> table = {
        {"wait", {1, 1, false}},   {"frames", {1, 1, false}},     {"tap", {2, 2, false}},
        {"down", {2, 2, false}},   {"move", {2, 2, false}},       {"up", {2, 2, false}},
        {"cancel", {0, 0, false}}, {"drag", {4, 5, false}},       {"back", {0, 0, false}},
        {"ok", {0, 0, false}},     {"background", {0, 0, false}}, {"foreground", {0, 0, false}},
        {"pay", {1, 1, false}},    {"message", {0, 0, true}},     {"dump", {0, 0, true}},
        {"shot", {0, 0, true}},    {"quit", {0, 0, false}},       {"press", {0, 0, true}},
    };
    return table;
}

bool parseNumber(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<Script> parseScript(const std::string& text, std::string& error) {
    Script script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        const std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        std::istringstream words(line);
        ScriptCommand command;
        command.line = number;
        words >> command.name;
        const auto shape = shapes().find(command.name);
        if (shape == shapes().end()) {
            error = std::to_string(number) + ": unknown command '" + command.name + "'";
            return std::nullopt;
        }
        command.rest = trim(line.substr(command.name.size()));
        for (std::string word; words >> word;)
            command.args.push_back(word);
        if (shape->second.text) {
            if (command.rest.empty()) {
                error = std::to_string(number) + ": " + command.name + " needs an argument";
                return std::nullopt;
            }
        } else {
            const int count = static_cast<int>(command.args.size());
            if (count < shape->second.minNumbers || count > shape->second.maxNumbers) {
                error = std::to_string(number) + ": wrong number of arguments for " + command.name;
                return std::nullopt;
            }
            for (const auto& word : command.args) {
                float value = 0;
                if (!parseNumber(word, value)) {
                    error = std::to_string(number) + ": '" + word + "' is not a number";
                    return std::nullopt;
                }
                command.numbers.push_back(value);
            }
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace lark
