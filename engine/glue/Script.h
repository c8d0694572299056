#pragma once

/// Scripts for the desktop program: one command a line; a line whose first non-blank
/// character is '#' is a comment.

#include <optional>
#include <string>
#include <vector>

#include "engine/backends/Backend.h"

namespace lark {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;  // raw words after the name
    std::string rest;               // everything after the name, for text arguments
    /// The words as numbers, where the command takes numbers. A whole-number argument
    /// (a count, an amount of coins) is exact; a coordinate or a time is a float's worth.
    std::vector<double> numbers;
    /// For `key`: the key and the modifiers held with it.
    KeyCode key = KeyCode::Other;
    KeyMods mods;
};

struct Script {
    std::vector<ScriptCommand> commands;
};

/// Parses a whole script. On a bad line (longer than 64 KB, an unknown command or key, a wrong
/// argument, a wait longer than a day, a drag of more than 100000 steps) returns nothing and
/// sets `error` to "LINE: reason", quoting at most 80 characters of a bad word.
std::optional<Script> parseScript(const std::string& text, std::string& error);

}  // namespace lark
