#pragma once

/// The ways between the game's scenes: the one place that knows more than one scene. Each
/// scene is built with its exits, which lead back here.

#include <string>
#include <vector>

namespace lark {
class Node;
class Scene;
}  // namespace lark

/// The first scene for these options: `--stage Z:S` opens the game at zone Z, stage S;
/// otherwise the title screen. While another program holds the record, the title, and once
/// the record is read the game starts over from it as these options ask.
lark::Scene* createFirstScene(const std::vector<std::string>& arguments);
/// The title screen.
lark::Scene* createTitleScene();
/// Zone selection: where the title's start, stage selection's Back and the finish dialog lead.
lark::Scene* createZoneScene();
/// Stage selection of the record's `currentZone`: where the game's Back leads.
lark::Scene* createStageSelectionScene();
/// The game on the record's `currentZone` and `currentStage`, as a stage tap opens it.
lark::Scene* createGameScene();
/// Opens a stage as the stage selection would, with the language loaded as the title would.
lark::Scene* createGameSceneAt(int zone, int stage);

/// Opens the coin shop over `screen` at z-order `z` (the zone, stage and game screens).
void openShop(lark::Node* screen, int z);
/// Opens the free-coins dialog over `panel` at z-order `z` (the title's more-games panel).
void openFreeCoins(lark::Node* panel, int z);
