/*
 * Runs one stage after another on a single layer, driven by gameStatus. In Reset, update reads the
 * stage, builds the play state and its sprites and moves on to Playing; in Cleared it opens the
 * dialogs, records progress, takes the sprites away and returns to Reset. The rules live in play_,
 * while the sprites are children of the layer, found by tag for removal and by piece id through
 * mirror_. Both must be emptied together. init has to create the stage table before the first
 * update reads it.
 */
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
#include "game/play/WinHighlight.h"
#include "game/record/GameData.h"
#include "game/record/ZonePages.h"
#include "game/rules/Convert.h"
#include "game/rules/StageReader.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/PictureLabels.h"
#include "game/widgets/Placement.h"
#include "game/widgets/SceneOf.h"
#include "game/widgets/SoundSwitches.h"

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
    // onExit removes the observer too; this covers a scene destroyed without having been entered.
    GameData::getInstance()->removeCoinObserver(this);
}

GameScene* GameScene::create(GameSceneExits exits) {
    // The exits are stored only after creation has finished, so code run during creation must not
    // rely on them.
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
    // A zone without a stage file only brings a message; init still succeeds, with a table nothing
    // was read into.
    if (const char* file = zoneStageFile(data->currentZone)) {
        stageTable->openFile(file);
    } else {
        lark::showMessageBox("從csv取得題目資料錯誤", "錯誤");
    }
    buildControls();
    buildLabelsAndPictures();
    listenToTheBoard();
    data->addCoinObserver(this);

    isResultShown = false;
    isBackBlocked = false;
    // The board is not built here: the first update finds Reset and builds it.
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
    coinLabel = coinLabelAt(47, -420);  // on the coins button
    coinLabel->setString(Convert2String(data->getUserCoin()));
    addChild(coinLabel, 2);

    const std::string background = "images/GamePageBG" + Convert2String(data->currentZone) + ".png";
    if (auto* picture = lark::Sprite::create(background)) {
        picture->setPosition(fromCentre(0, 0));
        // The board under the pieces is drawn once; a background over the whole screen
        // lets its copy replace the frame's clear.
        picture->setStill(true);
        // Only an exact match in size counts as covering; a smaller picture would leave margins
        // that still need the frame's clear.
        setStillChildrenOpaque(picture->getContentSize() ==
                               lark::Director::getInstance()->getVisibleSize());
        // Backdrop cubes share z-order 0 and are added later, so they draw over this picture.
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

// Takes at most one step a frame: a cleared stage is closed in one frame and the next is built in
// a later one. Playing needs nothing here.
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
    if (!stage.refusal.empty()) {
        lark::log("GameScene", "stage " + Convert2String(stage.stageNo) + ": " + stage.refusal);
        lark::showMessageBox("關卡的方塊、目標或提示超過99個", "錯誤");
    }
    showTrainingOnce();
    setStageTitle(stage.stageNo);
    buildBoard(stage);
    for (std::size_t i = 0; i < stage.rejectedCells.size(); ++i)
        lark::showMessageBox("logicMap出現不合的編號", "錯誤");
    // Set even after the messages above; left in Reset, the stage would be rebuilt and the
    // messages repeated on the next frame.
    gameStatus = GameStatus::Playing;
}

// Replaces the play state and makes its sprites in drawing order. Expects the previous stage's
// sprites and mirror entries to be gone already, as gameStatusResult leaves them.
void GameScene::buildBoard(const board::Stage& stage) {
    play_ = board::Play(stage);
    focus_ = 0;
    focusShown_ = false;
    rightPressed_ = 0;
    backdropSprites_ = static_cast<int>(stage.backdrops.size());
    for (const auto& backdrop : stage.backdrops) {
        createCube(Convert2String(backdrop.value), board::cellX(backdrop.cell.col),
                   board::cellY(backdrop.cell.row), 0, backdrop.tag, false, 255);
    }
    // Pieces and targets share a z-order, so they are made in one scan: later ones draw on
    // top. Targets are still, so all of them lie beneath every piece anyway.
    struct Made {
        // Each entry sets just one of the two pointers; they point into stage, which outlives the
        // list.
        int scan;
        const board::StagePiece* piece;
        const board::StageTarget* target;
    };
    std::vector<Made> order;
    const auto scanOf = [](board::Cell cell) {
        // Bottom row first, left to right: column 3 of the last row gives 3, column 0 of the row
        // above gives 100. Rows stay apart as long as columns are below 100.
        return (board::kRows - 1 - cell.row) * 100 + cell.col;
    };
    for (const auto& piece : stage.pieces)
        order.push_back({scanOf(piece.start), &piece, nullptr});
    for (const auto& target : stage.targets)
        order.push_back({scanOf(target.cell), nullptr, &target});
    // Stable, so where a piece and a target share a cell the piece, pushed first, is made first.
    std::stable_sort(order.begin(), order.end(),
                     [](const Made& a, const Made& b) { return a.scan < b.scan; });
    for (const Made& made : order) {
        if (made.target != nullptr) {
            createCube("100", board::cellX(made.target->cell.col),
                       board::cellY(made.target->cell.row), 2, made.target->tag, false, 255);
            continue;
        }
        // The id ties the sprite in mirror_ to the piece in play_: a tag of kPieceTagBase + 3 is
        // piece 3.
        const int id = made.piece->tag - board::kPieceTagBase;
        SpriteCube* cube =
            createCube(Convert2String(made.piece->pieceNo), board::cellX(made.piece->start.col),
                       board::cellY(made.piece->start.row), 2, made.piece->tag, true, 255);
        if (cube == nullptr) {
            play_.removePiece(id);  // not shown, so never touched and never covering
        } else {
            mirror_.add(id, cube);
        }
    }
    // Counts the stage's entries, not the sprites that loaded: a failed picture leaves a gap in
    // the tags, and removeFamily must still reach those after it.
    targetSprites_ = static_cast<int>(stage.targets.size());
    pieceSprites_ = static_cast<int>(stage.pieces.size());
    syncBoard();
}

void GameScene::showTrainingOnce() {
    auto& store = lark::KeyValueStore::getInstance();
    if (store.getIntegerForKey("isTrainingAlready", 0) != 0)
        return;
    trainingButton = lark::MenuItemImage::create("images/Training.png", "images/Training.png",
                                                 handlerOf(this, &GameScene::menuOnBtnTraining));
    if (trainingButton != nullptr) {
        closeOnBack(trainingButton, [this] { menuOnBtnTraining(nullptr); });
        trainingButton->setPosition(fromCentre(0, 0));
        trainingButton->setVisible(true);
        auto* menu = lark::Menu::create({trainingButton});
        menu->setPosition(0, 0);
        addChild(menu, 3);
    }
    // Saved even when the picture failed to load, so the training is tried just once.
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
    // An empty prefix leaves the previous title standing.
    if (!prefix.empty() && stageTitleLabel != nullptr) {
        stageTitleLabel->setString(prefix + Convert2String(stageNo));
    }
}

// Makes a cube from a numbered picture and adds it to the layer, which owns it; the caller gets a
// pointer valid until the child is removed. Null means nothing was added.
SpriteCube* GameScene::createCube(const std::string& name, int x, int y, int z, int tag,
                                  bool touchable, int opacity) {
    int n = 0;
    convertFromString(n, name);
    // Untouchable cubes numbered 1 to 99 use the Hint folder: backdrop 7 loads Hint/7.png and
    // piece 7 LogicMap/7.png. Targets are untouchable too, but their 100 is out of that range and
    // stays in LogicMap.
    const std::string folder =
        touchable || n < 1 || n > 99 ? "images/LogicMap/" : "images/LogicMap/Hint/";
    SpriteCube* cube = SpriteCube::createSpriteCube(folder + Convert2String(n) + ".png", n);
    if (cube == nullptr)
        return nullptr;
    cube->setAnchorPoint({0, 0});
    cube->setPosition(static_cast<float>(x), static_cast<float>(y));
    // Clamped before narrowing to eight bits; 300 becomes 255 where a bare cast would give 44.
    cube->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)));
    // Backdrops, targets and hints join the board drawn once beneath the pieces.
    cube->setStill(!touchable);
    addChild(cube, z, tag);
    return cube;
}

// ---- stage completion ----

void GameScene::gameStatusResult() {
    GameData* data = GameData::getInstance();
    // The finished figure has had its moment; the dialog covers the board now.
    WinHighlight::removeFrom(*this);
    lark::log("GameScene", "過關囉");
    lark::Audio::getInstance().pauseBackgroundMusic();
    lark::Audio::getInstance().playEffect("sound/ResultLayer.wav", false, 1.0f, 0.0f, 1.0f);
    const int stage = data->currentStage;
    const int lastStageOfZone = lastStageOf(data->currentZone);

    // The last stage leads to the finish dialog, and since currentStage stays put, the same stage
    // is rebuilt behind it. Other stages open the result dialog over the next stage.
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
    // True for stages 12, 17, 22 and so on: 17 - 2 = 15 divides by 5. The short delay runs as an
    // action of this layer.
    if (stage > 10 && (stage - 2) % 5 == 0) {
        runAction(lark::Sequence::create({lark::DelayTime::create(0.3), lark::CallFunc::create([] {
                                              lark::callHostVoid("displayInterstitial");
                                          })}));
    }
    // Progress grows only when the finished stage is the one the record stands at: with the record
    // at 8, clearing 8 adds one and replaying 5 adds nothing.
    if (stage == data->getUserStage(data->currentZone))
        data->setUserStageDiff(data->currentZone, 1);
    if (stage != lastStageOfZone)
        data->currentStage = stage + 1;

    // Must come before the sprites go: the mirror holds plain pointers to them. play_ is reset
    // only after the removals, since hintsUsed says how many hint sprites there are.
    mirror_.clear();
    removeFamily(board::kTargetTagBase, targetSprites_);
    removeFamily(board::kPieceTagBase, pieceSprites_);
    removeFamily(board::kHintTagBase, play_.hintsUsed());
    removeFamily(board::kBackdropTagBase, backdropSprites_);
    play_ = board::Play();
    focus_ = 0;
    gameStatus = GameStatus::Reset;
}

// Removes the children tagged tagBase + 1 to tagBase + count and skips tags without a sprite; a
// count of 0 does nothing.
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

// Only lowers the flag: the switch to the next stage was already made in gameStatusResult.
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

void GameScene::onKeyPressed(lark::KeyCode key, lark::Event* event) {
    if (takesPlayKeys())
        onPlayKey(key, event->getKeyMods());
}

void GameScene::onKeyReleased(lark::KeyCode key, lark::Event* /*event*/) {
    if (key != lark::KeyCode::Back)
        return;
    if (isBackBlocked) {
        lark::log("GameScene", "阻擋成功");
        return;
    }
    // One Back closes at most the top dialog; only with none open does it leave the stage.
    if (!closeTopDialog(this))
        menuOnBtnBack(this);
}

void GameScene::menuOnBtnVideoAds(lark::Ref* /*sender*/) {
    // Raised before the host call so that a Back release in the next half second is swallowed by
    // onKeyReleased.
    isBackBlocked = true;
    runAction(lark::Sequence::create(
        {lark::DelayTime::create(0.5), lark::CallFunc::create([this] { isBackBlocked = false; })}));
    lark::callHostVoid("showUnityAds");
}

void GameScene::menuOnBtnMusic(lark::Ref* /*sender*/) {
    // The flip returns the new state, which picks the picture.
    const bool on = flipMusicSwitch();
    setButtonPictures(musicButton, on ? "images/MusicBtnOn.png" : "images/MusicBtnOff.png");
}

void GameScene::menuOnBtnSound(lark::Ref* /*sender*/) {
    const bool on = flipSoundSwitch();
    setButtonPictures(soundButton, on ? "images/SoundBtnOn.png" : "images/SoundBtnOff.png");
}

void GameScene::menuOnBtnShopDlg(lark::Ref* /*sender*/) {
    // Passes this layer as the screen the shop opens over; without an exit the button does
    // nothing.
    if (exits_.openShop)
        exits_.openShop(this);
}
