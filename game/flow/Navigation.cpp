#include "game/flow/Navigation.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Audio.h"
#include "game/flow/StartOptions.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/record/Language.h"
#include "game/record/ZonePages.h"
#include "game/screens/StageScene.h"
#include "game/screens/StartScene.h"
#include "game/screens/ZoneScene.h"

namespace {

void show(lark::Scene* scene) {
    lark::Director::getInstance()->replaceScene(scene);
}

}  // namespace

lark::Scene* createGameSceneAt(int zone, int stage) {
    loadLanguageOnce();
    GameData* data = GameData::getInstance();
    countZonePages(zone);
    data->currentZone = zone;
    data->currentStage = stage;
    return createGameScene();
}

lark::Scene* createGameScene() {
    return GameScene::createScene({.toStageSelection = [] { show(createStageSelectionScene()); },
                                   .toZoneSelection = [] { show(createZoneScene()); }});
}

lark::Scene* createStageSelectionScene() {
    return StageScene::createScene({.toZones = [] { show(createZoneScene()); },
                                    .toGame = [] { show(createGameScene()); },
                                    .openShop = [](lark::Node* screen) { openShop(screen, 4); }});
}

lark::Scene* createTitleScene() {
    return StartScene::createScene(
        {.toZoneScene = [] { show(createZoneScene()); },
         .openFreeCoins = [](lark::Node* panel) { openFreeCoins(panel, 2); }});
}

lark::Scene* createZoneScene() {
    loadLanguageOnce();  // its pictures follow the language; the title has loaded it already
    return ZoneScene::createScene({.toTitle = [] { show(createTitleScene()); },
                                   .toStageSelection = [] { show(createStageSelectionScene()); },
                                   .openShop = [](lark::Node* screen) { openShop(screen, 4); }});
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
