#pragma once

/// The game's own command-line options, for the glue to check and list with its own.

#include <string>
#include <vector>

#include "engine/glue/DesktopOptions.h"

/// `--stage Z:S`, checked as the game reads it.
std::vector<lark::AppOption> gameOptions();

/// What the game's content, read from the asset folder in use, lacks of what the game's
/// options ask for (a stage past its zone's last); "" when it lacks nothing.
std::string gameContentProblem(const std::vector<std::string>& appArguments);

/// True when the game opens straight on a stage, whose first frame has labels in the
/// system's fonts; the title shows the maker's logo first.
bool gameOpensOnText(const std::vector<std::string>& appArguments);
