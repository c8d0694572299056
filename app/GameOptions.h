#pragma once

/// The game's own command-line options, for the glue to check and list with its own.

#include <vector>

#include "engine/glue/DesktopOptions.h"

/// `--stage Z:S`, checked as the game reads it.
std::vector<lark::AppOption> gameOptions();
