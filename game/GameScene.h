#pragma once

/// The layer on which one stage at a time is played: the board, its state machine, the
/// pieces' touch handling, the controls around the board and what follows a cleared stage.

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/BoardRules.h"
#include "game/HCSVFile.h"

namespace lark {
class Label;
class MenuItemImage;
class Ref;
class Sprite;
class Touch;
}  // namespace lark

class GameScene : public lark::Layer {
  public:
    GameScene();
    ~GameScene() override;

    static GameScene* create();
    static lark::Scene* createScene();
    /// The game scene initialised most recently, or null.
    static GameScene* getInstance();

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
    /// Makes one board sprite; a picture that cannot be loaded makes nothing.
    void createCube(const std::string& name, int x, int y, int z, int tag, bool touchable,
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
    void menuOnBtnHint(lark::Ref* sender);
    void menuOnBtnVideoAds(lark::Ref* sender);
    void menuOnBtnMusic(lark::Ref* sender);
    void menuOnBtnSound(lark::Ref* sender);
    void menuOnBtnShopDlg(lark::Ref* sender);

    void voiceHint();
    void voiceHurry(float elapsed);

    bool isResultShown = false;
    int gameStatus = 0;
    int touchStartX = 0;
    int touchStartY = 0;
    bool isTouching = false;
    std::unique_ptr<HCSVFile> stageTable;
    bool isBackBlocked = false;
    int columnX[board::kColumns] = {};
    int rowY[board::kRows] = {};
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
    int cubeShapes[87][4][5] = {};

  private:
    void buildControls();
    void buildLabelsAndPictures();
    void setStageTitle(int stageNo);
    void showTrainingOnce();
    void refreshCoinLabel();
    void endHold(lark::Sprite* sprite);
    void removeFamily(int tagBase, int count);
    void toStageSelection();

    /// A win found by a release waits 0.3 s; a second winning release must not queue another.
    bool winPending_ = false;
};
