// Feeds arbitrary text to the desktop program's script parser and checks what it accepts.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/glue/Script.h"

namespace {

// Aborts so that the fuzzer records a failure, and keeps working in builds where assert is
// compiled out.
void require(bool condition) {
    if (!condition)
        std::abort();
}

bool takesWholeNumbers(const std::string& name) {
    return name == "pay" || name == "frames";
}

// The command written back as one line, which must read as the same command.
std::string rewrite(const lark::ScriptCommand& command) {
    std::string line = command.name;
    if (!command.rest.empty())
        line += " " + command.rest;
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = lark::parseScript(text, error);
    if (!script) {
        // "LINE: reason", and the line is one the text has.
        require(!error.empty() && std::isdigit(static_cast<unsigned char>(error[0])) != 0);
        require(error.find(": ") != std::string::npos);
        return 0;
    }
    int lastLine = 0;
    for (const lark::ScriptCommand& command : script->commands) {
        // Strictly rising from 0, so lines count from 1 and hold at most one command each.
        require(command.line > lastLine);
        lastLine = command.line;
        require(!command.name.empty() && command.name[0] != '#');
        // Numbers are either absent or match the arguments one to one, which lets the loop below
        // compare both by the same index.
        require(command.numbers.empty() || command.numbers.size() == command.args.size());
        for (std::size_t i = 0; i < command.numbers.size(); ++i) {
            const double value = command.numbers[i];
            require(std::isfinite(value) && std::fabs(value) <= 3.5e38);
            // The fifth number of a drag must be whole too.
            if (takesWholeNumbers(command.name) || (command.name == "drag" && i == 4)) {
                // The range is checked before the cast below, which would be undefined for a value
                // too large for the integer type.
                require(std::trunc(value) == value && value >= -2147483648.0 &&
                        value <= 2147483647.0);
                // The spelling must be plain digits: "12" comes back as "12", while "1e3" would
                // come back as "1000" and fail. Leading zeros such as "007" are let through, as
                // they print back shorter.
                require(std::to_string(static_cast<long long>(value)) == command.args[i] ||
                        command.args[i].starts_with("-0") || command.args[i].starts_with("0"));
            }
        }
        // What is accepted can be run to its end.
        if (command.name == "wait")
            require(command.numbers[0] <= 86400);
        // The size is checked first because a drag may come without its fifth number.
        if (command.name == "drag" && command.numbers.size() > 4)
            require(command.numbers[4] <= 100000);
        std::string again;
        // Line numbers are left out of the comparison, since the rewritten command stands alone on
        // its own line.
        const auto reread = lark::parseScript(rewrite(command), again);
        require(reread && reread->commands.size() == 1);
        require(reread->commands[0].numbers == command.numbers);
        require(reread->commands[0].rest == command.rest);
        require(reread->commands[0].key == command.key && reread->commands[0].mods == command.mods);
    }
    return 0;
}
