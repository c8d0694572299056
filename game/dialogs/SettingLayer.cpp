/*
 * Builds the settings dialog and keeps the switches, the language record and what the dialog shows
 * in step. InitLayer applies the stored switches, then places the off marks and the language
 * picture to match. The sound handlers flip a switch and update its mark, while both language
 * arrows change GameData's language and pass through refreshLanguage. Closing only hides the
 * layer, so the same dialog can be shown again with setMyVisible.
 */
#include "game/dialogs/SettingLayer.h"

#include <string>
#include <utility>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/record/GameData.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/SoundSwitches.h"
#include "game/widgets/TouchShield.h"

namespace {

constexpr const char* kOffMark = "images/SettingDlg/CloseBtn.png";

/// The language one step along TW -> CN -> EN -> TW (forward) or back; any other value stays.
std::string stepLanguage(const std::string& language, bool forward) {
    // Forward and back undo each other: from "TW", back gives "EN", and forward from "EN" returns
    // to "TW".
    if (language == "TW")
        return forward ? "CN" : "EN";
    if (language == "CN")
        return forward ? "EN" : "TW";
    if (language == "EN")
        return forward ? "TW" : "CN";
    return language;
}

std::string languagePicture(const std::string& language) {
    return "images/SettingDlg/Language" + language + ".png";
}

/// An off mark at (dx, dy), shown while its switch is off; the volume follows the switch.
lark::Sprite* offMark(float dx, float dy, bool on) {
    // A missing picture yields null, so callers check before adding the mark, and the handlers
    // check before changing it. The switch itself works without its mark.
    auto* mark = lark::Sprite::create(kOffMark);
    if (mark != nullptr) {
        mark->setPosition(fromCentre(dx, dy));
        mark->setVisible(!on);
    }
    return mark;
}

}  // namespace

SettingLayer* SettingLayer::CreateLayer(std::function<void()> onLanguage) {
    auto* layer = lark::createAutoreleased<SettingLayer>();
    if (layer == nullptr)
        return nullptr;
    layer->onLanguage_ = std::move(onLanguage);
    layer->InitLayer();
    return layer;
}

void SettingLayer::InitLayer() {
    GameData* data = GameData::getInstance();
    if (auto* background = lark::Sprite::create("images/SettingDlg/SettingDlg.png")) {
        background->setPosition(fromCentre(0, 0));
        addChild(background, 0);
        // The picture keeps its taps from the title's buttons beneath it.
        takeTouchesOn(background);
    }
    // Binds a member handler to this dialog and uses one picture for both of the button's states.
    const auto button = [&](float dx, float dy, const char* picture,
                            void (SettingLayer::*handler)(lark::Ref*)) {
        return buttonAt(dx, dy, picture, picture, "", handlerOf(this, handler));
    };
    auto* menu = lark::Menu::create({
        button(243, 221, "images/SettingDlg/CloseDlgBtn.png", &SettingLayer::menuOnBtnClose),
        button(-107, 63, "images/SettingDlg/MusicBtn.png", &SettingLayer::menuOnBtnMusic),
        button(105, 63, "images/SettingDlg/SoundBtn.png", &SettingLayer::menuOnBtnBtnSound),
        button(-188, -197, "images/SettingDlg/SettingLeftBtn.png",
               &SettingLayer::menuOnBtnLeftLanguage),
        button(195, -197, "images/SettingDlg/SettingRightBtn.png",
               &SettingLayer::menuOnBtnRightLanguage),
    });
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // The back key takes the same path as the close button; the null sender is fine because the
    // handler ignores it.
    closeOnBack(this, [this] { menuOnBtnClose(nullptr); });

    applyStoredSoundSwitches();
    // Only a stored 1 counts as on; with any other value the off mark shows.
    const bool musicOn = data->getIsMusicOn() == 1;
    musicOffMark = offMark(-103, 59, musicOn);
    if (musicOffMark != nullptr)
        addChild(musicOffMark, 1);
    const bool soundOn = data->getIsSoundOn() == 1;
    soundOffMark = offMark(109, 59, soundOn);
    if (soundOffMark != nullptr)
        addChild(soundOffMark, 1);

    languageSprite = lark::Sprite::create(languagePicture(data->language));
    if (languageSprite != nullptr) {
        languageSprite->setPosition(fromCentre(0, -197));
        addChild(languageSprite, 1);
    }
}

void SettingLayer::setMyVisible() {
    setVisible(true);
}

// Hides the layer instead of removing it, which keeps the marks, the language picture and
// `onLanguage_` for the next showing.
void SettingLayer::menuOnBtnClose(lark::Ref* /*sender*/) {
    setVisible(false);
}

void SettingLayer::menuOnBtnMusic(lark::Ref* /*sender*/) {
    // The flip returns the new state, and the mark shows the opposite: when music has just gone
    // off, `on` is false and the mark appears.
    const bool on = flipMusicSwitch();
    if (musicOffMark != nullptr)
        musicOffMark->setVisible(!on);
}

void SettingLayer::menuOnBtnBtnSound(lark::Ref* /*sender*/) {
    const bool on = flipSoundSwitch();
    if (soundOffMark != nullptr)
        soundOffMark->setVisible(!on);
}

void SettingLayer::menuOnBtnLeftLanguage(lark::Ref* /*sender*/) {
    GameData* data = GameData::getInstance();
    // The record changes first because refreshLanguage takes no argument and reads the language
    // back from GameData.
    data->language = stepLanguage(data->language, false);
    refreshLanguage();
}

void SettingLayer::menuOnBtnRightLanguage(lark::Ref* /*sender*/) {
    GameData* data = GameData::getInstance();
    data->language = stepLanguage(data->language, true);
    refreshLanguage();
}

void SettingLayer::refreshLanguage() {
    const std::string& language = GameData::getInstance()->language;
    // Swapping the texture keeps the sprite and its place. If the first picture failed to load
    // there is no sprite, yet the owner is still told and the choice still stored.
    if (languageSprite != nullptr)
        languageSprite->setTexture(languagePicture(language));
    if (onLanguage_)
        onLanguage_();
    auto& store = lark::KeyValueStore::getInstance();
    // `language` refers to the record itself, so what is stored is its value after the callback
    // has run.
    store.setStringForKey("Language", language);
    store.flush();
}
