#include "game/play/GameScene.h"

#include <algorithm>
#include <utility>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/Audio.h"
#include "engine/services/HostCalls.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "game/content/AssetFiles.h"
#include "game/content/Texts.h"
#include "game/content/Zones.h"
#include "game/dialogs/FinishLayer.h"
#include "game/dialogs/RateLayer.h"
#include "game/play/SpriteCube.h"
#include "game/play/Voices.h"
#include "game/record/GameData.h"
#include "game/record/ZonePages.h"
#include "game/rules/Convert.h"
#include "game/rules/StageReader.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/SceneOf.h"
#include "game/widgets/SoundSwitches.h"

using lark::Vec2;

namespace {

GameScene* g_current = nullptr;

constexpr const char* kHurryTimer = "voiceHurry";
/// The stage after which the rate dialog opens, in every zone and on every replay.
constexpr int kRateStage = 10;

}  // namespace

GameScene::~GameScene() {
    // getInstance must never name a scene that is gone.
    if (g_current == this)
        g_current = nullptr;
    GameData::getInstance()->removeCoinObserver(this);
}

GameScene* GameScene::create(GameSceneExits exits) {
    GameScene* layer = lark::createAutoreleased<GameScene>();
    if (layer != nullptr)
        layer->exits_ = std::move(exits);
    return layer;
}

lark::Scene* GameScene::createScene(GameSceneExits exits) {
    return sceneOf<GameScene>(std::move(exits));
}

GameScene* GameScene::getInstance() {
    return g_current;
}

bool GameScene::init() {
    if (!Layer::init())
        return false;
    g_current = this;
    GameData* data = GameData::getInstance();

    const bool first = lark::Director::getInstance()->getRandom().next() % 100 < 50;
    lark::Audio::getInstance().playBackgroundMusic(
        first ? "music/GameSceneMusic01.mp3" : "music/GameSceneMusic02.mp3", true);

    stageTable = std::make_unique<HCSVFile>(",", readAssetFile);
    if (const char* file = zoneStageFile(data->currentZone)) {
        stageTable->openFile(file);
    } else {
        lark::showMessageBox("從csv取得題目資料錯誤", "錯誤");
    }
    buildControls();
    buildLabelsAndPictures();
    data->addCoinObserver(this);

    isResultShown = false;
    isBackBlocked = false;
    gameStatus = GameStatus::Reset;
    scheduleUpdate();
    // On the frame clock: time in the background is not played back, and a stalled frame
    // brings at most one line.
    schedule([this](float elapsed) { voiceHurry(elapsed); }, kUrgingInterval, kHurryTimer);
    setKeyboardEnabled(true);
    return true;
}

void GameScene::buildControls() {
    GameData* data = GameData::getInstance();
    auto* back = buttonAt(-310, 525, "images/BackBtn.png", "images/BackBtn.png",
                          "images/BackBtn.png", handlerOf(this, &GameScene::menuOnBtnBack));
    auto* hint = buttonAt(-295, -418, "images/HintBtn.png", "images/HintBtn.png",
                          "images/HintBtn.png", handlerOf(this, &GameScene::menuOnBtnHint));
    auto* video = buttonAt(-190, -418, "images/VideoAdBtn.png", "images/VideoAdBtn.png", "",
                           handlerOf(this, &GameScene::menuOnBtnVideoAds));
    musicButton = buttonAt(186, 524, "images/MusicBtnOn.png", "images/MusicBtnOn.png", "",
                           handlerOf(this, &GameScene::menuOnBtnMusic));
    soundButton = buttonAt(293, 524, "images/SoundBtnOn.png", "images/SoundBtnOn.png", "",
                           handlerOf(this, &GameScene::menuOnBtnSound));
    auto* shop = buttonAt(47, -420, "images/MoneyBG.png", "images/MoneyBG.png", "",
                          handlerOf(this, &GameScene::menuOnBtnShopDlg));
    setButtonPictures(musicButton, data->getIsMusicOn() == 1 ? "images/MusicBtnOn.png"
                                                             : "images/MusicBtnOff.png");
    setButtonPictures(soundButton, data->getIsSoundOn() == 1 ? "images/SoundBtnOn.png"
                                                             : "images/SoundBtnOff.png");
    auto* menu = lark::Menu::create({back, hint, video, musicButton, soundButton, shop});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void GameScene::buildLabelsAndPictures() {
    GameData* data = GameData::getInstance();
    stageTitleLabel = lark::Label::createWithSystemFont("", "", 40);
    stageTitleLabel->setTextColor({255, 255, 255});
    stageTitleLabel->setAnchorPoint({0, 0.5f});
    stageTitleLabel->setPosition(fromCentre(-235, 525));
    addChild(stageTitleLabel, 2);
    coinLabel = lark::Label::createWithSystemFont("0", "", 40);
    coinLabel->setPosition(fromCentre(49, -421));
    coinLabel->setString(Convert2String(data->getUserCoin()));
    addChild(coinLabel, 2);

    const std::string background = "images/GamePageBG" + Convert2String(data->currentZone) + ".png";
    if (auto* picture = lark::Sprite::create(background)) {
        picture->setPosition(fromCentre(0, 0));
        // The board under the pieces is drawn once; a background over the whole screen
        // lets its copy replace the frame's clear.
        picture->setStill(true);
        setStillChildrenOpaque(picture->getContentSize() ==
                               lark::Director::getInstance()->getVisibleSize());
        addChild(picture, 0);
    }
    hurryHead = lark::Sprite::create(kRestingHead);
    if (hurryHead != nullptr) {
        hurryHead->setPosition(fromCentre(275, -358));
        addChild(hurryHead, 3);
    }
    hintHead = lark::Sprite::create(kRestingHead);
    if (hintHead != nullptr) {
        hintHead->setPosition(fromCentre(-290, 417));
        hintHead->setVisible(false);
        addChild(hintHead, 3);
    }
}

void GameScene::onEnter() {
    Layer::onEnter();
}

void GameScene::onExit() {
    GameData::getInstance()->removeCoinObserver(this);
    unscheduleUpdate();
    unschedule(kHurryTimer);
    Layer::onExit();
}

void GameScene::update(float /*dt*/) {
    if (gameStatus == GameStatus::Reset) {
        gameStatusResetStage();
    } else if (gameStatus == GameStatus::Cleared) {
        gameStatusResult();
    }
}

void GameScene::onCoinsChanged(int balance) {
    if (coinLabel != nullptr)
        coinLabel->setString(Convert2String(balance));
}

// ---- stage setup ----

void GameScene::gameStatusResetStage() {
    GameData* data = GameData::getInstance();
    const board::Stage stage = board::readStage(*stageTable, data->currentStage);
    if (!stage.headerMatches())
        lark::showMessageBox("記錄與取得關卡不同", "錯誤");
    showTrainingOnce();
    setStageTitle(stage.stageNo);

    logicMap = stage.logicMap;
    ansMap = stage.ansMap;
    for (int r = 0; r < board::kRows; ++r) {
        for (int c = 0; c < board::kColumns; ++c)
            backdropMap[r][c] = stage.backdropMap[r][c];
    }

    backdropCount = 0;
    for (const auto& backdrop : stage.backdrops) {
        ++backdropCount;
        createCube(Convert2String(backdrop.value), board::cellX(backdrop.cell.col),
                   board::cellY(backdrop.cell.row), 0, board::kBackdropTagBase + backdropCount,
                   false, 255);
    }

    pieceCount = 0;
    targetCount = 0;
    hintsUsed = 0;
    hintList_ = HintList(stage);
    // Pieces and targets share a z-order, so they are made in one scan: later ones draw on top.
    struct Made {
        int scan;
        bool piece;
        std::size_t index;
    };
    std::vector<Made> order;
    const auto scanOf = [](board::Cell cell) {
        return (board::kRows - 1 - cell.row) * 100 + cell.col;
    };
    for (std::size_t i = 0; i < stage.pieces.size(); ++i) {
        order.push_back({scanOf(stage.pieces[i].start), true, i});
    }
    for (std::size_t i = 0; i < stage.targets.size(); ++i) {
        order.push_back({scanOf(stage.targets[i].cell), false, i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Made& a, const Made& b) { return a.scan < b.scan; });
    for (const Made& made : order) {
        if (made.piece) {
            const auto& piece = stage.pieces[made.index];
            ++pieceCount;
            createCube(Convert2String(piece.pieceNo), board::cellX(piece.start.col),
                       board::cellY(piece.start.row), 2, board::kPieceTagBase + pieceCount, true,
                       255);
        } else {
            const auto& target = stage.targets[made.index];
            ++targetCount;
            createCube("100", board::cellX(target.cell.col), board::cellY(target.cell.row), 2,
                       board::kTargetTagBase + targetCount, false, 255);
        }
    }
    for (std::size_t i = 0; i < stage.rejectedCells.size(); ++i) {
        lark::showMessageBox("logicMap出現不合的編號", "錯誤");
    }

    isTouching = false;
    winPending_ = false;
    gameStatus = GameStatus::Playing;
}

void GameScene::showTrainingOnce() {
    auto& store = lark::KeyValueStore::getInstance();
    if (store.getIntegerForKey("isTrainingAlready", 0) != 0)
        return;
    trainingButton = lark::MenuItemImage::create("images/Training.png", "images/Training.png",
                                                 handlerOf(this, &GameScene::menuOnBtnTraining));
    if (trainingButton != nullptr) {
        trainingButton->setPosition(fromCentre(0, 0));
        trainingButton->setVisible(true);
        auto* menu = lark::Menu::create({trainingButton});
        menu->setPosition(0, 0);
        addChild(menu, 3);
    }
    store.setIntegerForKey("isTrainingAlready", 1);
    store.flush();
}

void GameScene::menuOnBtnTraining(lark::Ref* /*sender*/) {
    if (trainingButton != nullptr)
        trainingButton->setVisible(false);
}

void GameScene::setStageTitle(int stageNo) {
    const GameData* data = GameData::getInstance();
    const std::string prefix = stageTitlePrefix(data->language, data->currentZone);
    if (!prefix.empty() && stageTitleLabel != nullptr) {
        stageTitleLabel->setString(prefix + Convert2String(stageNo));
    }
}

SpriteCube* GameScene::createCube(const std::string& name, int x, int y, int z, int tag,
                                  bool touchable, int opacity) {
    int n = 0;
    convertFromString(n, name);
    const std::string folder =
        touchable || n < 1 || n > 99 ? "images/LogicMap/" : "images/LogicMap/Hint/";
    SpriteCube* cube = SpriteCube::createSpriteCube(folder + Convert2String(n) + ".png", n);
    if (cube == nullptr)
        return nullptr;
    cube->setAnchorPoint({0, 0});
    cube->setPosition(static_cast<float>(x), static_cast<float>(y));
    cube->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)));
    // Backdrops, targets and hints join the board drawn once beneath the pieces.
    cube->setStill(!touchable);
    addChild(cube, z, tag);
    if (touchable)
        setSpriteTouchListener(cube);
    return cube;
}

// ---- piece handling ----

void GameScene::setSpriteTouchListener(lark::Sprite* sprite) {
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](lark::Touch* t, lark::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](lark::Touch* t, lark::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](lark::Touch* t, lark::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch (focus lost, a call) must not leave the piece held.
    listener->onTouchCancelled = [this](lark::Touch*, lark::Event* e) {
        if (auto* held = dynamic_cast<lark::Sprite*>(e->getCurrentTarget()))
            endHold(held);
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, sprite);
}

bool GameScene::onTouchBegan(lark::Touch* touch, lark::Event* event) {
    auto* sprite = dynamic_cast<lark::Sprite*>(event->getCurrentTarget());
    if (sprite == nullptr || isTouching)
        return false;
    const Vec2 local = sprite->convertToNodeSpace(touch->getLocation());
    if (!lark::Rect{{0, 0}, sprite->getContentSize()}.containsPoint(local))
        return false;
    sprite->setOpacity(150);
    touchStartX = static_cast<int>(sprite->getPositionX());
    touchStartY = static_cast<int>(sprite->getPositionY());
    isTouching = true;
    return true;
}

void GameScene::onTouchMoved(lark::Touch* touch, lark::Event* event) {
    auto* sprite = event->getCurrentTarget();
    sprite->setPosition(sprite->getPosition() + touch->getDelta());
}

void GameScene::onTouchEnded(lark::Touch* /*touch*/, lark::Event* event) {
    auto* sprite = dynamic_cast<lark::Sprite*>(event->getCurrentTarget());
    if (sprite == nullptr)
        return;
    sprite->setOpacity(255);
    isTouching = false;
    if (board::isTap(touchStartX, touchStartY, sprite->getPositionX(), sprite->getPositionY())) {
        sprite->setRotation(sprite->getRotation() + 90);
        lark::Audio::getInstance().playEffect("sound/Rotate.wav", false, 1.0f, 0.0f, 1.0f);
        const auto anchor = board::anchorForRotation(sprite->getRotation());
        sprite->setAnchorPoint({anchor[0], anchor[1]});
    }
    refreshGamePosition(sprite);
}

void GameScene::endHold(lark::Sprite* sprite) {
    sprite->setOpacity(255);
    isTouching = false;
    refreshGamePosition(sprite);
}

void GameScene::refreshGamePosition(lark::Sprite* sprite) {
    const lark::Size size = sprite->getContentSize();
    const board::Position snapped =
        board::snapPosition(sprite->getPositionX(), sprite->getPositionY(), size.width, size.height,
                            sprite->getRotation());
    sprite->setPosition(static_cast<float>(snapped.x), static_cast<float>(snapped.y));
    if (!isWinCheckEx() || winPending_)
        return;
    winPending_ = true;
    runAction(lark::Sequence::create({lark::DelayTime::create(0.3), lark::CallFunc::create([this] {
                                          // The stage may have been left or reset meanwhile.
                                          if (gameStatus == GameStatus::Playing)
                                              gameStatus = GameStatus::Cleared;
                                      })}));
}

bool GameScene::isWinCheckEx() {
    std::vector<board::PieceState> pieces;
    for (int j = 0; j < pieceCount; ++j) {
        auto* cube = dynamic_cast<SpriteCube*>(getChildByTag(board::kPieceTagBase + 1 + j));
        if (cube == nullptr)
            continue;
        cube->getCubeAmount();  // reports a piece number the table does not know
        pieces.push_back(
            {cube->getCubeNo(), cube->getPositionX(), cube->getPositionY(), cube->getRotation()});
    }
    return board::isWinCheck(logicMap, pieces);
}

// ---- stage completion ----

void GameScene::gameStatusResult() {
    GameData* data = GameData::getInstance();
    lark::log("GameScene", "過關囉");
    lark::Audio::getInstance().pauseBackgroundMusic();
    lark::Audio::getInstance().playEffect("sound/ResultLayer.wav", false, 1.0f, 0.0f, 1.0f);
    const int stage = data->currentStage;
    const int lastStageOfZone = lastStageOf(data->currentZone);

    if (stage == lastStageOfZone) {
        // Not a result: the urging voices go on behind it once the stage is rebuilt.
        if (FinishLayer* finish = FinishLayer::CreateLayer([this] { toZoneSelection(); })) {
            finish->setVisible(true);
            addChild(finish, 3);
        }
    } else {
        isResultShown = true;
        if (ResultLayer* result = ResultLayer::CreateLayer(this)) {
            result->setVisible(true);
            addChild(result, 3);
        }
    }
    if (stage == kRateStage) {
        if (RateLayer* rate = RateLayer::CreateLayer()) {
            rate->setVisible(true);
            addChild(rate, 3);
        }
    }
    if (stage > 10 && (stage - 2) % 5 == 0) {
        runAction(lark::Sequence::create({lark::DelayTime::create(0.3), lark::CallFunc::create([] {
                                              lark::callHostVoid("displayInterstitial");
                                          })}));
    }
    if (stage == data->getUserStage(data->currentZone))
        data->setUserStageDiff(data->currentZone, 1);
    if (stage != lastStageOfZone)
        data->currentStage = stage + 1;

    removeFamily(board::kTargetTagBase, targetCount);
    removeFamily(board::kPieceTagBase, pieceCount);
    removeFamily(board::kHintTagBase, hintsUsed);
    removeFamily(board::kBackdropTagBase, backdropCount);
    gameStatus = GameStatus::Reset;
}

void GameScene::removeFamily(int tagBase, int count) {
    for (int i = 1; i <= count; ++i) {
        if (lark::Node* node = getChildByTag(tagBase + i))
            removeChild(node, true);
    }
}

// ---- controls ----

void GameScene::toStageSelection() {
    if (exits_.toStageSelection)
        exits_.toStageSelection();
}

void GameScene::toZoneSelection() {
    if (exits_.toZoneSelection)
        exits_.toZoneSelection();
}

void GameScene::onResultNext() {
    isResultShown = false;
}

void GameScene::onResultBack() {
    isResultShown = false;
    toStageSelection();
}

void GameScene::menuOnBtnBack(lark::Ref* /*sender*/) {
    toStageSelection();
}

void GameScene::onKeyReleased(lark::KeyCode key, lark::Event* /*event*/) {
    if (key != lark::KeyCode::Back)
        return;
    if (isBackBlocked) {
        lark::log("GameScene", "阻擋成功");
        return;
    }
    menuOnBtnBack(this);
}

void GameScene::menuOnBtnVideoAds(lark::Ref* /*sender*/) {
    isBackBlocked = true;
    runAction(lark::Sequence::create(
        {lark::DelayTime::create(0.5), lark::CallFunc::create([this] { isBackBlocked = false; })}));
    lark::callHostVoid("showUnityAds");
}

void GameScene::menuOnBtnMusic(lark::Ref* /*sender*/) {
    const bool on = flipMusicSwitch();
    setButtonPictures(musicButton, on ? "images/MusicBtnOn.png" : "images/MusicBtnOff.png");
}

void GameScene::menuOnBtnSound(lark::Ref* /*sender*/) {
    const bool on = flipSoundSwitch();
    setButtonPictures(soundButton, on ? "images/SoundBtnOn.png" : "images/SoundBtnOff.png");
}

void GameScene::menuOnBtnShopDlg(lark::Ref* /*sender*/) {
    if (exits_.openShop)
        exits_.openShop(this);
}
