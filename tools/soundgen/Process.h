#pragma once

/// Runs the outside programs the sounds need (espeak-ng, lame), without a shell.

#include <string>
#include <vector>

#include "tools/common/FileIo.h"

namespace lark::sound {

using tools::readFile;
using tools::writeFile;

/// Runs `argv[0]` found on PATH with its output silenced; its exit status, or -1 when it
/// could not be started or did not exit normally.
int runProgram(const std::vector<std::string>& argv);

}  // namespace lark::sound
