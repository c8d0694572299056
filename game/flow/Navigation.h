#pragma once

/// The ways between the game's scenes: the one place that knows more than one scene. Each
/// scene is built with its exits, which lead back here.

#include <string>
#include <vector>

namespace lark {
class Scene;
}

/// The first scene for these options: `--stage Z:S` opens the game at zone Z, stage S;
/// otherwise the launch screen, whose tap opens the game where the player left zone 1.
lark::Scene* createFirstScene(const std::vector<std::string>& arguments);
/// Where the game's Back leads for now: the launch screen.
lark::Scene* createStageSelectionScene();
/// Opens a stage as the stage selection would, with the language loaded as the title would.
lark::Scene* createGameSceneAt(int zone, int stage);
