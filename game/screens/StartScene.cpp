/*
 * Builds the title screen and answers its buttons. init starts the music, makes sure the language
 * is loaded, and then adds the logo, buttons, pictures and dialogs, whose file names partly depend
 * on that language. A language change in the settings dialog comes back through a callback that
 * swaps the pictures in place and passes the change on to the more-games panel. What must outlast
 * one title layer, such as the language and whether the logo was shown, lies in GameData. The
 * start button and the settings both ask recordReadOrSaySo first and do nothing when it returns
 * false.
 */
#include "game/screens/StartScene.h"

#include <string>
#include <utility>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/HostCalls.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/coins/MoreGameLayer.h"
#include "game/dialogs/SettingLayer.h"
#include "game/record/GameData.h"
#include "game/record/Language.h"
#include "game/record/StoreNotices.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/SceneOf.h"

namespace {

// Set by init and cleared by the destructor; it does not own the layer. A second title layer takes
// the place over while the first may still live.
StartScene* g_current = nullptr;

constexpr double kLogoSeconds = 1.5;
constexpr double kLightFadeSeconds = 0.3;
constexpr double kHeadSwingSeconds = 0.4;
constexpr float kHeadSwingDegrees = 6;

std::string startPicture(const std::string& language) {
    return "images/StartBtn" + language + ".png";
}
// The 2 stands before the language: for "TW" the pair is StartBtnTW.png and StartBtn2TW.png.
std::string startPressedPicture(const std::string& language) {
    return "images/StartBtn2" + language + ".png";
}
std::string namePicture(const std::string& language) {
    return "images/GameNamePic" + language + ".png";
}

/// A picture at (dx, dy) from the centre; null when it cannot be loaded.
lark::Sprite* pictureAt(const std::string& file, float dx, float dy) {
    auto* sprite = lark::Sprite::create(file);
    if (sprite != nullptr)
        sprite->setPosition(fromCentre(dx, dy));
    return sprite;
}

// A head's turning point, as a fraction of its picture's size, and where that point lies from the
// centre. An anchor of (0.5, 0.1) rocks the picture about a spot near its lower edge.
struct Head {
    lark::Vec2 anchor;
    float dx, dy;
};
constexpr Head kHeads[] = {
    {{0.5f, 0.1f}, -193, -299},
    {{0.5f, 0.1f}, 33, -299},
    {{0.5f, 0.1f}, 232, -299},
    {{0.4f, 0.3f}, -73, -359},
};

}  // namespace

// When a new title layer is built before the old one is destroyed, g_current already names the new
// one, and the old one's end must not clear it.
StartScene::~StartScene() {
    // getInstance must never name a title layer that is gone.
    if (g_current == this)
        g_current = nullptr;
}

StartScene* StartScene::create(StartSceneExits exits) {
    StartScene* layer = lark::createAutoreleased<StartScene>();
    if (layer != nullptr)
        layer->exits_ = std::move(exits);
    return layer;
}

lark::Scene* StartScene::createScene(StartSceneExits exits) {
    return sceneOf<StartScene>(std::move(exits));
}

StartScene* StartScene::getInstance() {
    return g_current;
}

bool StartScene::init() {
    if (!Layer::init())
        return false;
    g_current = this;
    // Always started: the settings dialog sets the volume the player chose.
    lark::Audio::getInstance().playBackgroundMusic("music/StartSceneMusic01.mp3", true);
    // Must come before the builders, which put the language into picture names and decide by it
    // whether the partner button shows.
    loadLanguageOnce();
    showLogoOnce();
    buildButtons();
    buildPictures();
    buildDialogs();
    lark::callHostVoid("hideAd");
    setKeyboardEnabled(true);
    return true;
}

void StartScene::showLogoOnce() {
    GameData* data = GameData::getInstance();
    if (data->logoShown != 0)
        return;
    // Marked before the picture is loaded, so a logo that fails to load is not tried again on the
    // next title screen.
    data->logoShown = 1;
    logoSprite = pictureAt("images/LogoPic.png", 0, 0);
    if (logoSprite == nullptr)
        return;
    addChild(logoSprite, 2);
    // The logo, on order 2, covers the buttons and dialogs on order 1 for 1.5 s. It is then
    // hidden, not removed, so logoSprite stays valid.
    runAction(lark::Sequence::create(
        {lark::DelayTime::create(kLogoSeconds), lark::CallFunc::create([this] {
             if (logoSprite != nullptr)
                 logoSprite->setVisible(false);
         })}));
}

void StartScene::buildButtons() {
    const std::string& language = GameData::getInstance()->language;
    startButton = buttonAt(10, -80, startPicture(language), startPressedPicture(language), "",
                           handlerOf(this, &StartScene::menuToZoneScene));
    auto* setting =
        buttonAt(-310, -350, "images/SettingDlg/SettingBtn.png", "images/SettingDlg/SettingBtn.png",
                 "", handlerOf(this, &StartScene::menuOnBtnSetting));
    partnerButton = buttonAt(-310, -250, "images/vexa_icon.png", "images/vexa_icon.png", "",
                             handlerOf(this, &StartScene::menuOnBtnVexa));
    // The button goes into the menu in any language and is merely hidden outside "TW".
    if (partnerButton != nullptr)
        partnerButton->setVisible(language == "TW");
    auto* menu = lark::Menu::create({startButton, setting, partnerButton});
    menu->setPosition(0, 0);
    menu->setEnabled(true);
    addChild(menu, 1);
}

void StartScene::buildPictures() {
    if (auto* background = pictureAt("images/StartPageBG.png", 0, 0))
        addChild(background, 0);
    if (auto* light = pictureAt("images/Light.png", 0, 282)) {
        addChild(light, 0);
        // One fade in and one fade out of 0.3 s each make a pulse of 0.6 s.
        light->runAction(lark::RepeatForever::create(lark::Sequence::create(
            {lark::FadeIn::create(kLightFadeSeconds), lark::FadeOut::create(kLightFadeSeconds)})));
    }
    titleSprite = pictureAt(namePicture(GameData::getInstance()->language), 0, 404);
    if (titleSprite != nullptr)
        addChild(titleSprite, 0);
    // Pictures are numbered from 1, so entry 0 uses StartHead1.png. A picture that fails to load
    // drops its own head and leaves the others.
    for (std::size_t i = 0; i < std::size(kHeads); ++i) {
        const Head& head = kHeads[i];
        auto* sprite =
            pictureAt("images/StartHead" + std::to_string(i + 1) + ".png", head.dx, head.dy);
        if (sprite == nullptr)
            continue;
        sprite->setAnchorPoint(head.anchor);
        // Starts at one end of the swing, so each round runs from -6 to 6 and back in 0.8 s and
        // the repeat joins without a jump.
        sprite->setRotation(-kHeadSwingDegrees);
        addChild(sprite, 0);
        sprite->runAction(lark::RepeatForever::create(lark::Sequence::create(
            {lark::RotateTo::create(kHeadSwingSeconds, kHeadSwingDegrees),
             lark::RotateTo::create(kHeadSwingSeconds, -kHeadSwingDegrees)})));
    }
}

void StartScene::buildDialogs() {
    // The dialog lies on this layer, so the layer it refreshes is always this one.
    settingLayer = SettingLayer::CreateLayer([this] {
        refreshLanguage();
        // Looked up at each language change, since the panel is built after this callback and may
        // be missing.
        if (MoreGameLayer* panel = MoreGameLayer::getInstance())
            panel->refreshLanguage();
    });
    if (settingLayer != nullptr) {
        // Built hidden along with the screen; menuOnBtnSetting brings it up through setMyVisible.
        settingLayer->setVisible(false);
        addChild(settingLayer, 1);
    }
    // The exits are given after init, so the panel asks for them when pressed.
    MoreGameExits panelExits;
    panelExits.openFreeCoins = [this](lark::Node* panel) {
        if (exits_.openFreeCoins)
            exits_.openFreeCoins(panel);
    };
    if (auto* panel = MoreGameLayer::CreateLayer(std::move(panelExits))) {
        panel->setVisible(true);
        addChild(panel, 1);
    }
}

void StartScene::onKeyReleased(lark::KeyCode key, lark::Event* /*event*/) {
    // With no dialog open, ends the app at once; the frame loop returns and the process exits
    // with status 0.
    if (key == lark::KeyCode::Back && !closeTopDialog(this))
        lark::Director::getInstance()->end();
}

// Changes the pictures on the existing nodes, so places, handlers and menu entries stay as they
// are. A button or title that failed to load is passed over.
void StartScene::refreshLanguage() {
    const std::string& language = GameData::getInstance()->language;
    if (startButton != nullptr) {
        startButton->setNormalImage(startPicture(language));
        startButton->setSelectedImage(startPressedPicture(language));
    }
    if (titleSprite != nullptr)
        titleSprite->setTexture(namePicture(language));
}

// A false from recordReadOrSaySo ends the press here: no sound, no reset of the record, no change
// of screen.
void StartScene::menuToZoneScene(lark::Ref* /*sender*/) {
    if (!recordReadOrSaySo())
        return;
    GameData* data = GameData::getInstance();
    lark::Audio::getInstance().playEffect(
        data->language == "CN" ? "sound/StartCN.wav" : "sound/StartTW.wav", false, 1.0f, 0.0f,
        1.0f);
    // Drops the last choice before leaving. Zone 0 is none of the zones StageScene accepts, so the
    // zone selection has to lead to a new one.
    data->currentZone = 0;
    data->currentStage = 0;
    if (exits_.toZoneScene)
        exits_.toZoneScene();
}

void StartScene::menuOnBtnSetting(lark::Ref* /*sender*/) {
    // Its switches and language are the record's.
    if (settingLayer != nullptr && recordReadOrSaySo())
        settingLayer->setMyVisible();
}

void StartScene::menuOnBtnVexa(lark::Ref* /*sender*/) {
    lark::callHostVoid("OpenVexa");
}
