#include "game/flow/Navigation.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Audio.h"
#include "game/flow/StartOptions.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/record/Language.h"
#include "game/record/ZonePages.h"
#include "game/screens/StartScene.h"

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

}  // namespace

lark::Scene* createGameSceneAt(int zone, int stage) {
    loadLanguageOnce();
    GameData* data = GameData::getInstance();
    countZonePages(zone);
    data->currentZone = zone;
    data->currentStage = stage;
    return GameScene::createScene({.toStageSelection = [] { show(createStageSelectionScene()); }});
}

// Until the zone and stage screens exist, the title's start opens the easy zone where the
// player left it, and the way back from a stage leads to the title.
lark::Scene* createStageSelectionScene() {
    return createTitleScene();
}

lark::Scene* createTitleScene() {
    return StartScene::createScene(
        {.toZoneScene = [] { show(createZoneScene()); },
         .openFreeCoins = [](lark::Node* panel) { openFreeCoins(panel, 2); }});
}

lark::Scene* createZoneScene() {
    constexpr int kZone = 1;
    return createGameSceneAt(kZone, whereThePlayerLeft(kZone));
}

// The coin dialogs come with the coin shop; until then a press only sounds.
void openShop(lark::Node* /*screen*/, int /*z*/) {
    lark::Audio::getInstance().playEffect("sound/BtnStage.wav", false, 1.0f, 0.0f, 1.0f);
}

void openFreeCoins(lark::Node* /*panel*/, int /*z*/) {
    lark::Audio::getInstance().playEffect("sound/BtnStage.wav", false, 1.0f, 0.0f, 1.0f);
}

lark::Scene* createFirstScene(const std::vector<std::string>& arguments) {
    if (const auto pick = readStartOptions(arguments))
        return createGameSceneAt(pick->zone, pick->stage);
    return createTitleScene();
}
