#pragma once

/// Runs the outside programs the sounds need (espeak-ng, lame), without a shell.

#include <string>
#include <vector>

namespace lark::sound {

/// Runs `argv[0]` found on PATH with its output silenced; its exit status, or -1 when it
/// could not be started or did not exit normally.
int runProgram(const std::vector<std::string>& argv);

/// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string& bytes);

/// Writes a whole file, creating its folders; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace lark::sound
