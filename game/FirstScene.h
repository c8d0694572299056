#pragma once

/// Chooses the scene the game opens with, from the game's own command-line options.

#include <string>
#include <vector>

namespace lark {
class Scene;
}

/// The first scene for these options (unknown options are reported and ignored).
lark::Scene* createFirstScene(const std::vector<std::string>& arguments);
