#include "game/flow/Navigation.h"

#include <functional>
#include <optional>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/coins/FreeCoinLayer.h"
#include "game/coins/ShopLayer.h"
#include "game/flow/StartOptions.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/record/Language.h"
#include "game/record/StoreNotices.h"
#include "game/record/ZonePages.h"
#include "game/screens/StageScene.h"
#include "game/screens/StartScene.h"
#include "game/screens/ZoneScene.h"
#include "game/widgets/SoundSwitches.h"

namespace {

/// The shop over the zone and stage screens, and over the game screen, under its dialogs.
constexpr int kScreenShopZ = 4;
constexpr int kGameShopZ = 3;

/// Builds the next scene only when the director will take it: a scene built for a second
/// way out of one frame would start its music, call the host and take its class's instance.
void show(const std::function<lark::Scene*()>& build) {
    lark::Director* director = lark::Director::getInstance();
    if (!director->isSceneChangePending())
        director->replaceScene(build());
}

/// The record has just been read after another program let it go: the game starts over from
/// it, in its language and with its sound switches, where it was asked to start.
void goOnWithTheRecord(const std::optional<StagePick>& pick) {
    GameData::getInstance()->language = readStoredLanguage();
    applyStoredSoundSwitches();
    if (pick) {
        show([pick] { return createGameSceneAt(pick->zone, pick->stage); });
    } else {
        show(createTitleScene);
    }
}

}  // namespace

lark::Scene* createGameSceneAt(int zone, int stage) {
    loadLanguageOnce();
    GameData* data = GameData::getInstance();
    data->currentZone = zone;
    data->currentStage = stage;
    lark::Scene* scene = createGameScene();
    // Counted from the file the game has just read rather than from a second reading.
    const GameScene* game = GameScene::getInstance();
    if (game != nullptr && game->getParent() == scene) {
        countZonePages(zone, game->getStageTable());
    } else {
        countZonePages(zone);
    }
    return scene;
}

lark::Scene* createGameScene() {
    return GameScene::createScene({
        .toStageSelection = [] { show(createStageSelectionScene); },
        .toZoneSelection = [] { show(createZoneScene); },
        .openShop = [](lark::Node* screen) { openShop(screen, kGameShopZ); },
    });
}

lark::Scene* createStageSelectionScene() {
    return StageScene::createScene(
        {.toZones = [] { show(createZoneScene); },
         .toGame =
             [](int stage) {
                 show([stage] {
                     GameData::getInstance()->currentStage = stage;
                     return createGameScene();
                 });
             },
         .openShop = [](lark::Node* screen) { openShop(screen, kScreenShopZ); }});
}

lark::Scene* createTitleScene() {
    return StartScene::createScene(
        {.toZoneScene = [] { show(createZoneScene); },
         .openFreeCoins = [](lark::Node* panel) { openFreeCoins(panel, 2); }});
}

lark::Scene* createZoneScene() {
    loadLanguageOnce();  // its pictures follow the language; the title has loaded it already
    return ZoneScene::createScene(
        {.toTitle = [] { show(createTitleScene); },
         .toStageSelection =
             [](int zone) {
                 show([zone] {
                     GameData::getInstance()->currentZone = zone;
                     return createStageSelectionScene();
                 });
             },
         .openShop = [](lark::Node* screen) { openShop(screen, kScreenShopZ); }});
}

// A fresh shop on every press; closing it destroys it.
void openShop(lark::Node* screen, int z) {
    if (screen == nullptr)
        return;
    if (ShopLayer* shop = ShopLayer::createLayer()) {
        shop->setVisible(true);
        screen->addChild(shop, z);
    }
}

// None while another free-coins dialog is open (one reward, one dialog to claim it from), or
// while the record that holds the rewards paid cannot be read.
void openFreeCoins(lark::Node* panel, int z) {
    if (panel == nullptr || !recordReadOrSaySo())
        return;
    if (FreeCoinLayer* dialog = FreeCoinLayer::CreateLayer()) {
        dialog->setVisible(true);
        panel->addChild(dialog, z);
    }
}

lark::Scene* createFirstScene(const std::vector<std::string>& arguments) {
    const auto pick = readStartOptions(arguments);
    GameData* data = GameData::getInstance();
    if (!data->isRecordRead()) {
        // Nothing that needs the record is shown before it is read: the title waits with it.
        data->whenRecordRead([pick] { goOnWithTheRecord(pick); });
        return createTitleScene();
    }
    if (pick)
        return createGameSceneAt(pick->zone, pick->stage);
    return createTitleScene();
}
