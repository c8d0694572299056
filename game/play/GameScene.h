#pragma once

/// The layer on which one stage at a time is played: the board, its state machine, the
/// pieces' touch handling, the controls around the board and what follows a cleared stage.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/dialogs/ResultLayer.h"
#include "game/play/Hints.h"
#include "game/record/CoinObserver.h"
#include "game/rules/BoardRules.h"
#include "game/rules/HCSVFile.h"

namespace lark {
class Label;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
class Touch;
}  // namespace lark

/// The states of the scene's per-frame machine, with the values the stage logic counts in.
enum class GameStatus {
    NotStarted = 0,  ///< before the initialisation
    Reset = 1,       ///< the next frame builds stage `currentStage`
    Playing = 2,     ///< the stage is on the board
    Cleared = 3,     ///< the next frame runs the stage completion
};

/// Where the game scene leads. The navigation gives them, so the scene knows no other scene.
struct GameSceneExits {
    /// The game's Back button, the Back key and the result dialog's Back; none: stay.
    std::function<void()> toStageSelection;
    /// The finish dialog's button; none: the dialog only closes.
    std::function<void()> toZoneSelection;
    /// The shop button: opens the coin shop over this scene; none: nothing.
    std::function<void(lark::Node* screen)> openShop;
};

class SpriteCube;

class GameScene : public lark::Layer, public ResultListener, public CoinObserver {
  public:
    GameScene() = default;
    ~GameScene() override;

    static GameScene* create(GameSceneExits exits = {});
    static lark::Scene* createScene(GameSceneExits exits = {});
    /// The game scene initialised most recently, or null.
    static GameScene* getInstance();
    /// The zone's stage file as this scene read it.
    const HCSVFile& getStageTable() const { return *stageTable; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    virtual bool onTouchBegan(lark::Touch* touch, lark::Event* event);
    virtual void onTouchMoved(lark::Touch* touch, lark::Event* event);
    virtual void onTouchEnded(lark::Touch* touch, lark::Event* event);
    void onKeyReleased(lark::KeyCode key, lark::Event* event) override;

    /// Builds stage `currentStage` of `currentZone` from the stage table.
    void gameStatusResetStage();
    /// Makes one board sprite; a picture that cannot be loaded makes nothing (null).
    SpriteCube* createCube(const std::string& name, int x, int y, int z, int tag, bool touchable,
                           int opacity);
    void menuOnBtnTraining(lark::Ref* sender);
    /// Lets the player drag and turn a piece.
    void setSpriteTouchListener(lark::Sprite* sprite);
    /// Snaps a released piece to the board and checks for the win.
    void refreshGamePosition(lark::Sprite* sprite);
    /// True when every target cell is covered.
    bool isWinCheckEx();
    /// Closes a cleared stage: dialogs, progress, next stage.
    void gameStatusResult();

    void menuOnBtnBack(lark::Ref* sender);
    /// Sells the next hint: its picture on the board for 50 coins, with a hint line.
    /// (Hints.cpp)
    void menuOnBtnHint(lark::Ref* sender);
    void menuOnBtnVideoAds(lark::Ref* sender);
    void menuOnBtnMusic(lark::Ref* sender);
    void menuOnBtnSound(lark::Ref* sender);
    void menuOnBtnShopDlg(lark::Ref* sender);

    /// A hint line with the speaker's head in the upper left. (Voices.cpp)
    void voiceHint();
    /// The 25-second timer: an urging line on the lower-right head while a stage is in play.
    void voiceHurry(float elapsed);
    /// The answer to urging line `index`, 2.5 s after it; nothing for a line without one.
    void voiceHurry2(lark::Node* node, int index);

    void onResultNext() override;
    void onResultBack() override;

    bool isResultShown = false;
    GameStatus gameStatus = GameStatus::NotStarted;
    int touchStartX = 0;
    int touchStartY = 0;
    bool isTouching = false;
    std::unique_ptr<HCSVFile> stageTable;
    bool isBackBlocked = false;
    int pieceCount = 0;
    int targetCount = 0;
    int hintsUsed = 0;
    int backdropCount = 0;
    board::TextGrid logicMap;
    board::TextGrid ansMap;
    int backdropMap[board::kRows][board::kColumns] = {};
    lark::Sprite* hurryHead = nullptr;
    lark::Sprite* hintHead = nullptr;
    lark::Label* stageTitleLabel = nullptr;
    lark::MenuItemImage* trainingButton = nullptr;
    lark::MenuItemImage* musicButton = nullptr;
    lark::MenuItemImage* soundButton = nullptr;
    lark::Label* coinLabel = nullptr;

  private:
    void buildControls();
    void buildLabelsAndPictures();
    void setStageTitle(int stageNo);
    void showTrainingOnce();
    void onCoinsChanged(int balance) override;
    void endHold(lark::Sprite* sprite);
    void removeFamily(int tagBase, int count);
    void toStageSelection();
    void toZoneSelection();
    /// True while the stage is in play and not yet won: the only time a hint is sold.
    bool isInPlay() const { return gameStatus == GameStatus::Playing && !winPending_; }

    GameSceneExits exits_;
    HintList hintList_;
    /// A win found by a release waits 0.3 s; a second winning release must not queue another.
    bool winPending_ = false;
};
