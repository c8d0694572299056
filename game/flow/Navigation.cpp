#include "game/flow/Navigation.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/flow/StartOptions.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/record/Language.h"
#include "game/record/ZonePages.h"
#include "game/screens/FirstScene.h"

namespace {

void show(lark::Scene* scene) {
    lark::Director::getInstance()->replaceScene(scene);
}

/// The zone's highest open stage, held to the zone's last one.
int whereThePlayerLeft(int zone) {
    const int open = std::max(1, GameData::getInstance()->getUserStage(zone));
    countZonePages(zone);
    const int last = lastStageOf(zone);
    return last > 0 ? std::min(open, last) : open;
}

lark::Scene* launchScene() {
    loadLanguageOnce();  // the launch screen stands in for the title
    constexpr int kZone = 1;
    return FirstScene::createScene(
        {.play = [] { show(createGameSceneAt(kZone, whereThePlayerLeft(kZone))); }});
}

}  // namespace

lark::Scene* createGameSceneAt(int zone, int stage) {
    loadLanguageOnce();
    GameData* data = GameData::getInstance();
    countZonePages(zone);
    data->currentZone = zone;
    data->currentStage = stage;
    return GameScene::createScene({.toStageSelection = [] { show(createStageSelectionScene()); }});
}

lark::Scene* createStageSelectionScene() {
    return launchScene();
}

lark::Scene* createFirstScene(const std::vector<std::string>& arguments) {
    if (const auto pick = readStartOptions(arguments))
        return createGameSceneAt(pick->zone, pick->stage);
    return launchScene();
}
