/*
 * Turns the command-line options into the scene the game opens with. A valid --stage pair leads
 * straight to that stage; otherwise a launch screen waits for a tap and then opens a stage of zone
 * 1. Both routes meet in createGameSceneAt, which puts the page count, zone and stage into the
 * shared GameData before the game scene is built. The language is loaded first on either route.
 */
#include "game/FirstScene.h"

#include <charconv>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/ui/Label.h"
#include "game/GameData.h"
#include "game/GameScene.h"
#include "game/Zones.h"

namespace {

/// Stands in for the title and stage selection: a tap opens the zone's highest open stage.
class LaunchLayer : public lark::Layer {
  public:
    bool init() override {
        if (!Layer::init())
            return false;
        auto* title = lark::Label::createWithSystemFont("Larkspan Cube", "", 60);
        title->setPosition(360, 640);
        addChild(title);
        auto* hint = lark::Label::createWithSystemFont("Tap to play", "", 36);
        hint->setPosition(360, 520);
        addChild(hint);
        auto* listener = lark::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](lark::Touch*, lark::Event*) { return true; };
        listener->onTouchEnded = [](lark::Touch*, lark::Event*) {
            const int zone = 1;
            const int open = std::max(1, GameData::getInstance()->getUserStage(zone));
            // The count must be refreshed before lastStageOf, which only reads the stored one.
            // With 2 pages the last stage is 40, so an open stage of 41 becomes 40; with no
            // complete page the open stage is used uncapped.
            countZonePages(zone);
            const int last = lastStageOf(zone);
            lark::Director::getInstance()->replaceScene(
                createGameSceneAt(zone, last > 0 ? std::min(open, last) : open));
        };
        lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, this);
        setKeyboardEnabled(true);
        return true;
    }
    void onKeyReleased(lark::KeyCode key, lark::Event*) override {
        if (key == lark::KeyCode::Back)
            lark::Director::getInstance()->end();
    }
};

/// As the title screen does on its first showing in a run.
void loadLanguageOnce() {
    GameData* data = GameData::getInstance();
    // "NONE" marks a language not yet loaded, so once another value is set, later calls leave it
    // alone.
    if (data->language != "NONE")
        return;
    data->language = lark::KeyValueStore::getInstance().getStringForKey("Language", "TW");
}

lark::Scene* launchScene() {
    loadLanguageOnce();  // the launch screen stands in for the title
    auto* scene = lark::Scene::create();
    scene->addChild(lark::createAutoreleased<LaunchLayer>());
    return scene;
}

}  // namespace

// "2:15" gives zone 2 and stage 15. Each number must fill its side of the colon, so "2:", "2:15x"
// and "2:1:3" are refused, as is "4:1" for its zone. The outputs may have changed even when the
// result is false.
bool parseStageOption(const std::string& text, int& zone, int& stage) {
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto z = std::from_chars(begin, begin + colon, zone);
    const auto s = std::from_chars(begin + colon + 1, end, stage);
    return z.ec == std::errc() && z.ptr == begin + colon && s.ec == std::errc() && s.ptr == end &&
           zone >= 1 && zone <= 3 && stage >= 1;
}

lark::Scene* createGameSceneAt(int zone, int stage) {
    loadLanguageOnce();
    GameData* data = GameData::getInstance();
    countZonePages(zone);
    // Zone and stage must be in the record before createScene, because the game scene builds its
    // stage from them. The stage is taken as given, with no upper limit applied here.
    data->currentZone = zone;
    data->currentStage = stage;
    return GameScene::createScene();
}

lark::Scene* createStageSelectionScene() {
    return launchScene();
}

lark::Scene* createFirstScene(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        int zone = 0, stage = 0;
        // The first valid pair wins and ends the loop. A refused value is not skipped, so "--stage
        // 9:1" logs two ignored options.
        if (arguments[i] == "--stage" && i + 1 < arguments.size() &&
            parseStageOption(arguments[i + 1], zone, stage)) {
            return createGameSceneAt(zone, stage);
        }
        lark::log("main", "ignored option " + arguments[i] +
                              (arguments[i] == "--stage" ? " (expected --stage ZONE:STAGE)" : ""));
    }
    return launchScene();
}
