#pragma once

/// The layer on which one stage at a time is played: a view of the stage's play state
/// (board::Play) that feeds it touches and keys and mirrors it into sprites, with the state
/// machine, the controls around the board and what follows a cleared stage.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/dialogs/ResultLayer.h"
#include "game/play/PieceMirror.h"
#include "game/record/CoinObserver.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/Play.h"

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

class CellOutline;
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
    void onKeyPressed(lark::KeyCode key, lark::Event* event) override;
    void onKeyReleased(lark::KeyCode key, lark::Event* event) override;

    /// Builds stage `currentStage` of `currentZone` from the stage table.
    void gameStatusResetStage();
    /// Makes one board sprite; a picture that cannot be loaded makes nothing (null).
    SpriteCube* createCube(const std::string& name, int x, int y, int z, int tag, bool touchable,
                           int opacity);
    void menuOnBtnTraining(lark::Ref* sender);
    /// True when every target cell is covered.
    bool isWinCheckEx() const { return play_.covered(); }
    /// The stage in play.
    const board::Play& getPlay() const { return play_; }
    /// The piece the keys move (0 for none): chosen with Tab or by pressing it.
    int getFocusedPiece() const { return focus_; }
    /// A piece's sprite, or null.
    SpriteCube* pieceSprite(int id) const { return mirror_.sprite(id); }
    /// The outline of where a dragged piece would land, and of the keys' focus.
    const CellOutline* getDropPreview() const { return dropPreview_; }
    const CellOutline* getFocusOutline() const { return focusOutline_; }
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
    std::unique_ptr<HCSVFile> stageTable;
    bool isBackBlocked = false;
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
    void buildBoard(const board::Stage& stage);
    void removeFamily(int tagBase, int count);
    // The board's input (BoardInput.cpp).
    void listenToTheBoard();
    bool onBoardPress(const lark::Touch& touch);
    void onBoardRelease(const lark::Touch& touch, bool cancelled);
    void onWheel(const lark::Touch& touch);
    /// True while keys may move pieces: a stage in play with no dialog over it.
    bool takesPlayKeys() const;
    void onPlayKey(lark::KeyCode key, lark::KeyMods mods);
    /// Shows the play as it is now (the focus outline once the keys are in use).
    void syncBoard();
    /// Plays out a move's result: the turn's sound, the win's delay, the picture.
    void showMove(const board::MoveResult& result);
    void toStageSelection();
    void toZoneSelection();
    /// True while the stage is in play and not yet won: the only time a hint is sold.
    bool isInPlay() const { return gameStatus == GameStatus::Playing && !play_.isWinPending(); }

    GameSceneExits exits_;
    board::Play play_;
    PieceMirror mirror_;
    CellOutline* dropPreview_ = nullptr;
    CellOutline* focusOutline_ = nullptr;
    int focus_ = 0;
    /// The focus is outlined from the first play key until the next press of a pointer.
    bool focusShown_ = false;
    /// The piece a right-button press began on, turned when the button comes up over it.
    int rightPressed_ = 0;
    /// Wheel steps not yet turned (a touchpad sends fractions of a step).
    float wheelSteps_ = 0;
    // Sprites of the stage's families, removed by tag when it is cleared.
    int targetSprites_ = 0;
    int pieceSprites_ = 0;
    int backdropSprites_ = 0;
};
