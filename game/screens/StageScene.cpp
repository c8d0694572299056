/*
 * Builds and runs the stage selection for the zone held in GameData's currentZone. init lays out
 * the buttons, the coin label and a strip of tiles, one page width per page, inside a scroll view,
 * then scrolls to the page of the furthest open stage. From then on the scroll offset alone tells
 * which page is shown: the arrows, the dimming and the settling work it out anew from there. The
 * tiles' listeners let the scroll view see the same touches, and the distance the strip travelled
 * decides between a tap and a drag. The ways out go through exits_, which create fills after the
 * layer is built.
 */
#include "game/screens/StageScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/Audio.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Sprite.h"
#include "game/record/GameData.h"
#include "game/record/ZonePages.h"
#include "game/rules/Convert.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/PictureLabels.h"
#include "game/widgets/Placement.h"
#include "game/widgets/SceneOf.h"

namespace {

constexpr float kPageWidth = 720;
constexpr float kScreenHeight = 1136;
// Twenty tiles to a page therefore make four rows.
constexpr int kColumns = 5;
/// A finger that moved the strip further than this was dragging, not tapping.
constexpr int kTapSlack = 20;
constexpr double kOpeningScrollSeconds = 0.5;
constexpr double kSettleDelay = 0.05;
/// An arrow that cannot step from the page shown.
constexpr std::uint8_t kDimmedArrowOpacity = 100;
/// The cleared mark covers the dots of an open tile, below the number.
constexpr lark::Vec2 kClearedMarkAt{53, 30};
/// A locked stage's shake: degrees each way, and the steps' seconds (0.3 s in all).
constexpr float kShakeDegrees = 6;
constexpr double kShakeStep = 0.05;
/// The coins button, from the centre; its label is written on it.
constexpr float kCoinsDx = 208, kCoinsDy = 522;

void playStageSound() {
    lark::Audio::getInstance().playEffect("sound/BtnStage.wav", false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

// Offsets fall by 720 per page from 0, so the sign is turned before dividing. With 3 pages, x =
// -1000 gives floor(1360 / 720) = 1, and x = -360, exactly halfway, gives floor(720 / 720) = 1. A
// strip pulled past its left end, say x = 400, gives -1, which the clamp raises to 0.
int nearestPage(float offsetX, int pageCount) {
    // Without pages the clamp below would get the bounds 0 and -1, and std::clamp needs the low
    // one no higher than the high one.
    if (pageCount <= 0)
        return 0;
    // -720k - 360 < x <= -720k + 360
    const auto k = static_cast<int>(std::floor((kPageWidth / 2 - offsetX) / kPageWidth));
    return std::clamp(k, 0, pageCount - 1);
}

// Stage numbers count from 1, hence the 1 taken off before dividing: progress 20 gives 19 / 20 =
// page 0, progress 21 gives page 1. Progress 75 in 3 pages is first cut to 60 and gives page 2.
// Progress 0 or no pages gives page 0.
int openingPage(int progress, int pageCount) {
    const int highest = std::min(progress, board::kStagesPerPage * pageCount);
    return std::max(0, (highest - 1) / board::kStagesPerPage);
}

StageScene::~StageScene() {
    // A screen dropped before it was shown never left: it stops listening here.
    GameData::getInstance()->removeCoinObserver(this);
}

StageScene* StageScene::create(StageSceneExits exits) {
    // The exits arrive only once the layer exists, so init must not count on them; the handlers
    // look into exits_ when pressed.
    StageScene* layer = lark::createAutoreleased<StageScene>();
    if (layer != nullptr)
        layer->exits_ = std::move(exits);
    return layer;
}

lark::Scene* StageScene::createScene(StageSceneExits exits) {
    return sceneOf<StageScene>(std::move(exits));
}

// The order matters: buildStrip sizes the strip from pageCount, and the opening scroll and
// dimArrowsAtTheEnds use the scrollView it makes without a null test.
bool StageScene::init() {
    if (!Layer::init())
        return false;
    GameData* data = GameData::getInstance();
    const int zone = data->currentZone;
    scrollState = 0;
    buildButtons();
    if (auto* background =
            lark::Sprite::create("images/ChooseStagePage" + Convert2String(zone) + ".png")) {
        background->setPosition(fromCentre(0, 0));
        addChild(background, 0);
    }
    coinLabel = coinLabelAt(kCoinsDx, kCoinsDy);
    addChild(coinLabel, 3);
    coinLabel->setString(Convert2String(data->getUserCoin()));
    // Registered once the label exists, because onCoinsChanged writes to coinLabel without a null
    // test.
    data->addCoinObserver(this);

    // A zone outside 1 to 3 brings a message and no pages; the screen still comes up, with an
    // empty strip and both arrows dimmed. The title's start button sets the zone to 0, so one must
    // be chosen before this screen is built.
    if (zone >= 1 && zone <= 3) {
        pageCount = recordedPageCount(zone);
    } else {
        lark::showMessageBox("StageScene從csv取得題目資料錯誤", "錯誤");
        pageCount = 0;
    }
    buildStrip();
    const int page = openingPage(pageCount > 0 ? progress() : 0, pageCount);
    scrollView->setContentOffsetInDuration({-kPageWidth * static_cast<float>(page), 0},
                                           kOpeningScrollSeconds);
    dimArrowsAtTheEnds();
    // Drives update, which notices the end of a drag and keeps the arrows' dimming current; onExit
    // takes it off again.
    scheduleUpdate();
    setKeyboardEnabled(true);
    return true;
}

int StageScene::progress() const {
    return GameData::getInstance()->getUserStage(GameData::getInstance()->currentZone);
}

void StageScene::buildButtons() {
    auto* back = buttonAt(-310, 525, "images/BackBtn.png", "images/BackBtn.png", "",
                          handlerOf(this, &StageScene::menuToZoneScene));
    auto* shop = buttonAt(kCoinsDx, kCoinsDy, "images/MoneyBG.png", "images/MoneyBG.png", "",
                          handlerOf(this, &StageScene::menuOnBtnShopDlg));
    leftArrow_ = buttonAt(-90, -175, "images/PageLeftBtn.png", "images/PageLeftBtnPressed.png", "",
                          handlerOf(this, &StageScene::menuOnBtnLeftPage));
    rightArrow_ = buttonAt(95, -175, "images/PageRightBtn.png", "images/PageRightBtnPressed.png",
                           "", handlerOf(this, &StageScene::menuOnBtnRightPage));
    auto* menu = lark::Menu::create({back, shop, leftArrow_, rightArrow_});
    menu->setPosition(0, 0);
    menu->setEnabled(true);
    addChild(menu, 1);
}

// Lays the pages side by side on one wide layer and hands it to the scroll view as its container.
// The tile and picture arrays have board::kMaxPages rows, so pageCount must not pass that. A
// picture that fails to load leaves a null entry and a gap in the grid, without a listener.
void StageScene::buildStrip() {
    const int open = pageCount > 0 ? progress() : 0;
    auto* strip = lark::Layer::create();
    strip->setContentSize({kPageWidth * static_cast<float>(pageCount), kScreenHeight});
    for (int p = 0; p < pageCount; ++p) {
        const float pageX = kPageWidth * static_cast<float>(p);
        for (int i = 0; i < board::kStagesPerPage; ++i) {
            const int stage = board::kStagesPerPage * p + i + 1;
            auto* button = lark::Sprite::create(stage > open ? "images/LockStage.png"
                                                             : "images/YellowBtn.png");
            stageButtons[p][i] = button;
            if (button == nullptr)
                continue;
            // Fills the grid row by row, 120 apart across and 128 down: i = 7 is column 2, row 1,
            // so (3, 246) from the centre, moved right by 720 for each page before this one.
            const int column = i % kColumns;
            const int row = i / kColumns;
            button->setPosition(fromCentre(-237 + 120 * static_cast<float>(column) + pageX,
                                           374 - 128 * static_cast<float>(row)));
            strip->addChild(button, 1);
            setSpriteTouchListener(button, p, i);
            // The stage equal to the progress is open but not yet cleared: at progress 23, stage
            // 22 bears the mark, 23 is plain and 24 is locked.
            if (stage < open) {
                if (auto* mark = lark::Sprite::create("images/StageCleared.png")) {
                    mark->setPosition(kClearedMarkAt);
                    button->addChild(mark);
                }
            }
        }
        pagePictures[p] = lark::Sprite::create("images/Point" + Convert2String(p + 1) + ".png");
        if (pagePictures[p] != nullptr) {
            pagePictures[p]->setPosition(fromCentre(pageX, 180));
            strip->addChild(pagePictures[p], 1);
        }
    }
    scrollView = lark::ScrollView::create({kPageWidth, kScreenHeight}, strip);
    scrollView->setDirection(lark::ScrollView::Direction::Horizontal);
    scrollView->setTouchEnabled(true);
    scrollView->setDelegate(this);
    addChild(scrollView, 0);
}

// Page and index are bound into the callbacks, so the same three handlers serve the whole grid and
// find their tile through stageButtons.
void StageScene::setSpriteTouchListener(lark::Sprite* sprite, int page, int index) {
    auto* listener = lark::EventListenerTouchOneByOne::create();
    // The scroll view must see the same touch, to drag the strip.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, page, index](lark::Touch* touch, lark::Event* event) {
        return onTouchBegan(touch, event, page, index);
    };
    listener->onTouchMoved = [this, page, index](lark::Touch* touch, lark::Event* event) {
        onTouchMoved(touch, event, page, index);
    };
    listener->onTouchEnded = [this, page, index](lark::Touch* touch, lark::Event* event) {
        onTouchEnded(touch, event, page, index);
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, sprite);
}

bool StageScene::onTouchBegan(lark::Touch* touch, lark::Event* /*event*/, int page, int index) {
    if (touch->getButton() != lark::PointerButton::Primary)
        return false;
    const lark::Sprite* button = stageButtons[page][index];
    // In the tile's own space its area starts at (0, 0), so the test holds however far the strip
    // has been scrolled.
    const lark::Vec2 local = button->convertToNodeSpace(touch->getLocation());
    if (!lark::Rect{{0, 0}, button->getContentSize()}.containsPoint(local))
        return false;
    // Keeps the strip's place, not the finger's, for onTouchEnded to measure how far the strip was
    // dragged in between.
    const lark::Vec2 strip = scrollView->getContainer()->getPosition();
    touchStartX = static_cast<int>(strip.x);
    touchStartY = static_cast<int>(strip.y);
    return true;
}

void StageScene::onTouchMoved(lark::Touch* /*touch*/, lark::Event* /*event*/, int /*page*/,
                              int /*index*/) {}

void StageScene::onTouchEnded(lark::Touch* /*touch*/, lark::Event* /*event*/, int page, int index) {
    const lark::Vec2 strip = scrollView->getContainer()->getPosition();
    // From a start at -720, a strip now at -735 has moved 15 and the touch is a tap; at -745 it
    // has moved 25 and the touch was a drag. Exactly 20 is still a tap.
    if (std::abs(static_cast<int>(strip.x) - touchStartX) > kTapSlack ||
        std::abs(static_cast<int>(strip.y) - touchStartY) > kTapSlack)
        return;  // a drag
    playStageSound();
    // Tested after the sound, so a locked tile clicks as well. The progress is read at the tap,
    // while the tile's picture dates from buildStrip.
    if (board::kStagesPerPage * page + index + 1 > progress()) {
        shakeLock(stageButtons[page][index]);
        return;
    }
    // The exit is handed to an action of this layer instead of being called straight from the
    // touch callback.
    runAction(lark::CallFunc::create([this, page, index] { menuToGameScene(this, page, index); }));
}

void StageScene::menuToGameScene(lark::Ref* /*sender*/, int page, int index) {
    if (exits_.toGame)
        exits_.toGame(board::kStagesPerPage * page + index + 1);
}

void StageScene::shakeLock(lark::Sprite* button) {
    // A second tap starts the shake afresh rather than stacking turns.
    button->stopAllActions();
    // A shake cut short leaves the tile tilted. From 0 the new one turns to 6, -6, 3 and back to
    // 0, in 0.05, 0.1, 0.1 and 0.05 s.
    button->setRotation(0);
    button->runAction(lark::Sequence::create({
        lark::RotateTo::create(kShakeStep, kShakeDegrees),
        lark::RotateTo::create(2 * kShakeStep, -kShakeDegrees),
        lark::RotateTo::create(2 * kShakeStep, kShakeDegrees / 2),
        lark::RotateTo::create(kShakeStep, 0),
    }));
}

// Goes by the nearest page, so the dimming changes halfway through a step. It alters the opacity
// alone; the refusal to step past an end lies in the two arrow handlers. With one page or none,
// both arrows are dimmed.
void StageScene::dimArrowsAtTheEnds() {
    const int page = nearestPage(scrollView->getContentOffset().x, pageCount);
    if (leftArrow_ != nullptr)
        leftArrow_->setOpacity(page <= 0 ? kDimmedArrowOpacity : 255);
    if (rightArrow_ != nullptr)
        rightArrow_->setOpacity(page >= pageCount - 1 ? kDimmedArrowOpacity : 255);
}

// Finds the end of a drag by polling. While the strip is dragged the state is 1; the first frame
// after that makes it 2, starts one settling and puts it back to 0 in the same call, so a drag
// settles once.
void StageScene::update(float /*dt*/) {
    dimArrowsAtTheEnds();
    if (scrollView->isTouchMoved()) {
        scrollState = 1;
    } else if (scrollState == 1) {
        scrollState = 2;
    } else {
        scrollState = 0;
    }
    if (scrollState == 2) {
        // resetScroll reads the offset when the delay is over, not now, so movement within those
        // 0.05 s still counts towards the nearest page.
        scrollView->runAction(
            lark::Sequence::create({lark::DelayTime::create(kSettleDelay),
                                    lark::CallFunc::create([this] { resetScroll(scrollView); })}));
        scrollState = 0;
    }
}

void StageScene::onCoinsChanged(int balance) {
    coinLabel->setString(Convert2String(balance));
}

// An offset of -1000 settles on page 1, at -720. Without pages the target is 0.
void StageScene::resetScroll(lark::Node* /*node*/) {
    const int page = nearestPage(scrollView->getContentOffset().x, pageCount);
    scrollView->setContentOffset({-kPageWidth * static_cast<float>(page), 0}, true);
}

// The fraction is cut off before the remainder is taken: -1440.3 counts as resting on a page,
// while -1000 leaves -280 and does not.
bool StageScene::restsOnPage(float offsetX) const {
    return static_cast<int>(offsetX) % static_cast<int>(kPageWidth) == 0;
}

// Steps only from rest, since a whole page added between two pages would end between two pages.
// From -1440 it goes to -720; at 0 only the sound plays.
void StageScene::menuOnBtnLeftPage(lark::Ref* /*sender*/) {
    playStageSound();
    const float x = scrollView->getContentOffset().x;
    if (x < 0 && restsOnPage(x))
        scrollView->setContentOffset({x + kPageWidth, 0}, true);
}

void StageScene::menuOnBtnRightPage(lark::Ref* /*sender*/) {
    playStageSound();
    const float x = scrollView->getContentOffset().x;
    // With 3 pages the last rests at -1440 and goes no further. Without pages the bound becomes
    // +720, so an offset of 0 fails the test and the strip stays.
    if (x > -kPageWidth * static_cast<float>(pageCount - 1) && restsOnPage(x))
        scrollView->setContentOffset({x - kPageWidth, 0}, true);
}

void StageScene::menuOnBtnShopDlg(lark::Ref* /*sender*/) {
    if (exits_.openShop)
        exits_.openShop(this);
}

void StageScene::menuToZoneScene(lark::Ref* /*sender*/) {
    if (exits_.toZones)
        exits_.toZones();
}

// Ends both the frame updates and the coin notices before the base class leaves; the destructor's
// own removal covers a screen that never got here.
void StageScene::onExit() {
    unscheduleUpdate();
    GameData::getInstance()->removeCoinObserver(this);
    Layer::onExit();
}

// Other keys do not reach closeTopDialog. When it returns true the press is used up and the screen
// stays.
void StageScene::onKeyReleased(lark::KeyCode key, lark::Event* /*event*/) {
    if (key == lark::KeyCode::Back && !closeTopDialog(this))
        menuToZoneScene(nullptr);
}
