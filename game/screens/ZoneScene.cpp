/*
 * Builds the zone selection: a button, a swinging character and a progress label for each of the
 * three zones, with the coins and, in its season, a notice on top. init runs countZonePages for
 * the zones first, then builds the rows, whose labels join the player's progress with the recorded
 * page counts. A tap on a zone passes its number on through exits_; nothing here writes
 * currentZone. Coin changes reach the label through the observer registration, held from init
 * until onExit or the destructor.
 */
#include "game/screens/ZoneScene.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/HostCalls.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Sprite.h"
#include "game/content/Texts.h"
#include "game/record/GameData.h"
#include "game/record/ZonePages.h"
#include "game/rules/Convert.h"
#include "game/rules/StageReader.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/PictureLabels.h"
#include "game/widgets/Placement.h"
#include "game/widgets/SceneOf.h"

namespace {

// Zones are numbered 1 to 3 in the record and in picture names, while zoneButtons and the index
// given to menuZoneSelect count from 0.
constexpr int kZones = 3;
/// Zone n's row lies this much lower than zone n - 1's.
constexpr float kZoneStep = 220;
/// The first zone's button, from the centre.
constexpr float kZoneButtonDx = 15, kZoneButtonDy = 328;
constexpr float kProgressFontSize = 35;
constexpr float kSmallestProgressFontSize = 24;
constexpr float kSwingDegrees = 8;
constexpr double kSwingSeconds = 0.3;
/// The coins button, from the centre; its label is written on it.
constexpr float kCoinsDx = 208, kCoinsDy = 522;

/// A character swinging forever between -degrees and +degrees.
void swing(lark::Node* node, float degrees, double seconds) {
    // Starting at one end lets every round run from there and back, so the repeat joins without a
    // jump.
    node->setRotation(-degrees);
    node->runAction(lark::RepeatForever::create(lark::Sequence::create(
        {lark::RotateTo::create(seconds, degrees), lark::RotateTo::create(seconds, -degrees)})));
}

}  // namespace

// Pads the progress to three digits but not the total: 7 of 2 pages reads "007/40". Progress past
// the end is cut to the total, so 55 of 2 pages reads "040/40". Zero or less reads "000", and no
// pages gives "000/0".
std::string zoneProgressText(int progress, int pages) {
    const int total = board::kStagesPerPage * std::clamp(pages, 0, board::kMaxPages);
    const int shown = std::min(progress, total);
    std::string digits = shown <= 0 ? "000" : Convert2String(shown);
    // The test also guards the subtraction: size() is unsigned, and with more than three digits 3
    // - size() would wrap to a huge count.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return digits + "/" + Convert2String(total);
}

// Takes the full year, and month and day counted from 1. The day matters in the third month alone,
// whose 20th still belongs to the season.
bool isNoticeSeason(int year, int month, int day) {
    return year == 2016 && (month == 1 || month == 2 || (month == 3 && day <= 20));
}

ZoneScene::~ZoneScene() {
    // A screen dropped before it was shown never left: it stops listening here.
    GameData::getInstance()->removeCoinObserver(this);
}

ZoneScene* ZoneScene::create(ZoneSceneExits exits) {
    ZoneScene* layer = lark::createAutoreleased<ZoneScene>();
    if (layer != nullptr)
        layer->exits_ = std::move(exits);
    return layer;
}

lark::Scene* ZoneScene::createScene(ZoneSceneExits exits) {
    return sceneOf<ZoneScene>(std::move(exits));
}

bool ZoneScene::init() {
    if (!Layer::init())
        return false;
    GameData* data = GameData::getInstance();
    // The title music, or the game music the finish dialog paused, plays on.
    lark::Audio::getInstance().resumeBackgroundMusic();
    // Must run before buildZones, which asks recordedPageCount for these zones; StageScene later
    // relies on the same call without counting anything itself.
    for (int zone = 1; zone <= kZones; ++zone)
        getStageAmount(zone);

    if (auto* background = lark::Sprite::create("images/ChooseZonePageBG.png")) {
        background->setPosition(fromCentre(0, 0));
        addChild(background, 0);
    }
    buildButtons();
    buildZones();

    coinLabel = coinLabelAt(kCoinsDx, kCoinsDy);
    addChild(coinLabel, 3);
    coinLabel->setString(Convert2String(data->getUserCoin()));
    // The label has to exist by now, as onCoinsChanged writes to it without a null test.
    data->addCoinObserver(this);

    setKeyboardEnabled(true);
    lark::callHostVoid("showAd");
    showNoticeInItsSeason();
    return true;
}

void ZoneScene::buildButtons() {
    const std::string& language = GameData::getInstance()->language;
    auto* back = buttonAt(-310, 525, "images/BackBtn.png", "images/BackBtn.png", "",
                          handlerOf(this, &ZoneScene::menuToStartScene));
    auto* shop = buttonAt(kCoinsDx, kCoinsDy, "images/MoneyBG.png", "images/MoneyBG.png", "",
                          handlerOf(this, &ZoneScene::menuOnBtnShopDlg));
    std::vector<lark::MenuItem*> items = {back, shop};
    // Each row lies 220 below the one before, at 328, 108 and -112 from the centre. The language
    // is part of the picture's name, and the same picture serves the pressed state. The lambda
    // keeps its own copy of i, so each button reports its own index.
    for (int i = 0; i < kZones; ++i) {
        const std::string picture = "images/ZoneBtn" + Convert2String(i + 1) + language + ".png";
        zoneButtons[i] =
            buttonAt(kZoneButtonDx, kZoneButtonDy - kZoneStep * static_cast<float>(i), picture,
                     picture, "", [this, i](lark::Ref* sender) { menuZoneSelect(sender, i); });
        items.push_back(zoneButtons[i]);
    }
    // A button whose picture failed to load is null; the menu skips it.
    auto* menu = lark::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void ZoneScene::buildZones() {
    GameData* data = GameData::getInstance();
    for (int n = 1; n <= kZones; ++n) {
        // The same step as in buildButtons, here with n from 1: rows are shifted by 0, -220 and
        // -440. Both must change together, or characters and labels slip off their buttons.
        const float row = -kZoneStep * static_cast<float>(n - 1);
        if (auto* character =
                lark::Sprite::create("images/ZoneChar" + Convert2String(n) + ".png")) {
            character->setPosition(fromCentre(-178, 328 + row));
            addChild(character, 1);
            swing(character, kSwingDegrees, kSwingSeconds);
        }
        // On its plate on the zone's button, and kept to it.
        const pictures::Box& plate = pictures::kZoneProgressPlate;
        auto* progress =
            lark::Label::createWithTTF("", "fonts/MyriadPro-Bold.otf", kProgressFontSize);
        progress->setTextColor({255, 255, 255});
        // The room for the text is the plate's width less the air on both sides; the second value
        // is the smallest font size, against the 35 the label starts with.
        progress->setMaxWidth(plate.width - 2 * pictures::kZoneProgressAir,
                              kSmallestProgressFontSize);
        progress->setString(zoneProgressText(data->getUserStage(n), recordedPageCount(n)));
        progress->setPosition(
            boxCentre(plate, pictures::kZonePicture, kZoneButtonDx, kZoneButtonDy + row));
        addChild(progress, 1);
    }
}

// Shows the notice to "TW" players once, as long as noticeShown stays set in GameData. Outside the
// season the mark is not set, so the next visit tests the date again.
void ZoneScene::showNoticeInItsSeason() {
    GameData* data = GameData::getInstance();
    if (data->language != "TW" || data->noticeShown != 0)
        return;
    const lark::Calendar& calendar = lark::Director::getInstance()->getCalendar();
    const std::tm today = calendar.localTime(calendar.epochSeconds());
    // std::tm counts years from 1900 and months from 0, so tm_mon 2 must be passed as 3.
    if (!isNoticeSeason(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday))
        return;
    noticeButton = buttonAt(0, 0, "images/MsgDlgTW.png", "images/MsgDlgTW.png", "",
                            handlerOf(this, &ZoneScene::menuOnCloseMsgDlg));
    // The picture is itself the button that closes the notice; this gives the Back key the same
    // way out, before it leaves the screen.
    closeOnBack(noticeButton, [this] { menuOnCloseMsgDlg(nullptr); });
    noticeMenu = lark::Menu::create({noticeButton});
    noticeMenu->setPosition(0, 0);
    addChild(noticeMenu, 3);
    noticeLabel = lark::Label::createWithSystemFont(eventNoticeText(data->language), "", 35);
    noticeLabel->setTextColor({0, 0, 0});
    noticeLabel->setPosition(fromCentre(-93, 16));
    addChild(noticeLabel, 3);
    // Set only here, once the notice has been built, so the early returns above leave it unmarked.
    data->noticeShown = 1;
}

void ZoneScene::onExit() {
    GameData::getInstance()->removeCoinObserver(this);
    Layer::onExit();
}

void ZoneScene::onCoinsChanged(int balance) {
    coinLabel->setString(Convert2String(balance));
}

// init asks for zones 1 to 3 only, so the message is for other callers. A wrong number is reported
// and nothing is counted.
void ZoneScene::getStageAmount(int zone) {
    if (zone < 1 || zone > kZones) {
        lark::showMessageBox("ZoneScene從csv取得題目資料錯誤", "錯誤");
        return;
    }
    countZonePages(zone);
}

// Turns the index from 0 into the zone's number: the top button, index 0, passes 1. StageScene
// accepts exactly the numbers 1 to 3 that come out of this.
void ZoneScene::menuZoneSelect(lark::Ref* /*sender*/, int index) {
    lark::Audio::getInstance().playEffect("sound/BtnStartZone.wav", false, 1.0f, 0.0f, 1.0f);
    if (exits_.toStageSelection)
        exits_.toStageSelection(index + 1);
}

void ZoneScene::menuOnBtnShopDlg(lark::Ref* /*sender*/) {
    if (exits_.openShop)
        exits_.openShop(this);
}

void ZoneScene::menuToStartScene(lark::Ref* /*sender*/) {
    if (exits_.toTitle)
        exits_.toTitle();
}

// Called by a tap, or by Back with a null sender, which is why the sender goes unused. The parts
// are hidden, not removed, so the pointers stay valid and a second call changes nothing.
void ZoneScene::menuOnCloseMsgDlg(lark::Ref* /*sender*/) {
    if (noticeButton != nullptr)
        noticeButton->setVisible(false);
    if (noticeLabel != nullptr)
        noticeLabel->setVisible(false);
}

// An open notice takes the first Back press; the press after it leads to the title.
void ZoneScene::onKeyReleased(lark::KeyCode key, lark::Event* /*event*/) {
    if (key == lark::KeyCode::Back && !closeTopDialog(this))
        menuToStartScene(nullptr);
}
