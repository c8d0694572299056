#pragma once

/// Stage selection: the zone's stages in pages of 20 on a strip the finger drags, settling on
/// the nearest page; arrows step a page and are dimmed where they cannot; stages below the
/// progress carry the cleared mark, stages past it are locked. A tap on an open stage leads
/// to the game on it; a tap on a locked one shakes its lock.

#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/ScrollView.h"
#include "game/record/CoinObserver.h"
#include "game/rules/StageReader.h"

namespace lark {
class Label;
class MenuItemImage;
class Ref;
class Sprite;
class Touch;
}  // namespace lark

/// Where the stage selection leads. The navigation gives them.
struct StageSceneExits {
    /// The Back button and the Back key; none: stay.
    std::function<void()> toZones;
    /// A tap on an open stage, with its number; the way taken stores it in `currentStage`;
    /// none: stay.
    std::function<void(int stage)> toGame;
    /// The shop button: opens the coin shop over this screen; none: nothing.
    std::function<void(lark::Node* screen)> openShop;
};

class StageScene : public lark::Layer, public lark::ScrollViewDelegate, public CoinObserver {
  public:
    ~StageScene() override;
    static StageScene* create(StageSceneExits exits = {});
    static lark::Scene* createScene(StageSceneExits exits = {});

    bool init() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyReleased(lark::KeyCode key, lark::Event* event) override;
    /// The coin label shows the balance from the moment it changes.
    void onCoinsChanged(int balance) override;

    virtual bool onTouchBegan(lark::Touch* touch, lark::Event* event, int page, int index);
    virtual void onTouchMoved(lark::Touch* touch, lark::Event* event, int page, int index);
    virtual void onTouchEnded(lark::Touch* touch, lark::Event* event, int page, int index);

    /// Gives one stage button its own touch listener, which lets the strip drag on.
    void setSpriteTouchListener(lark::Sprite* sprite, int page, int index);
    void menuToGameScene(lark::Ref* sender, int page, int index);
    /// Settles the strip on the nearest page.
    void resetScroll(lark::Node* node);
    void menuOnBtnLeftPage(lark::Ref* sender);
    void menuOnBtnRightPage(lark::Ref* sender);
    void menuOnBtnShopDlg(lark::Ref* sender);
    void menuToZoneScene(lark::Ref* sender);

    int touchStartX = 0;
    int touchStartY = 0;
    /// 0 idle, 1 the strip is being dragged, 2 a drag has just ended.
    int scrollState = 0;
    int pageCount = 0;
    lark::Sprite* stageButtons[board::kMaxPages][board::kStagesPerPage] = {};
    lark::Label* coinLabel = nullptr;
    lark::Sprite* pagePictures[board::kMaxPages] = {};
    lark::ScrollView* scrollView = nullptr;

  private:
    void buildButtons();
    void buildStrip();
    /// Dims each arrow while the strip shows the page past which it cannot step.
    void dimArrowsAtTheEnds();
    /// Rocks a locked stage's tile a few degrees back and forth.
    void shakeLock(lark::Sprite* button);
    int progress() const;
    /// True when the strip rests exactly on a page.
    bool restsOnPage(float offsetX) const;

    StageSceneExits exits_;
    lark::MenuItemImage* leftArrow_ = nullptr;
    lark::MenuItemImage* rightArrow_ = nullptr;
};

/// The page the strip settles on from a horizontal offset: the nearest one, halfway going to
/// the higher page, held to the pages there are (0 when there are none).
int nearestPage(float offsetX, int pageCount);
/// The page holding the zone's highest open stage, held to the pages there are.
int openingPage(int progress, int pageCount);
