#pragma once

/// Scripts for the desktop program: one command a line, '#' starts a comment.

#include <optional>
#include <string>
#include <vector>

namespace lark {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;  // raw words after the name
    std::string rest;               // everything after the name, for text arguments
    std::vector<float> numbers;     // the words as numbers, where the command takes numbers
};

struct Script {
    std::vector<ScriptCommand> commands;
};

/// Parses a whole script. On a bad line returns nothing and sets `error` to
/// "LINE: reason".
std::optional<Script> parseScript(const std::string& text, std::string& error);

}  // namespace lark
