// The game scene's board input: touches, the right button, the wheel and the keys go into
// the play state, and what it answers comes back out as sprites, sounds and the win.

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/Audio.h"
#include "engine/ui/MessageBox.h"
#include "game/play/CellOutline.h"
#include "game/play/GameScene.h"
#include "game/play/WinHighlight.h"

namespace {

/// How long a covered figure stays on the board before the stage counts as cleared.
constexpr double kWinDelay = 0.3;

board::Point pointOf(lark::Vec2 v) {
    return {v.x, v.y};
}

/// Where each arrow key moves a piece, in cells (rows down, columns right).
std::optional<board::Cell> arrowStep(lark::KeyCode key) {
    switch (key) {
        case lark::KeyCode::Left:
            return board::Cell{0, -1};
        case lark::KeyCode::Right:
            return board::Cell{0, 1};
        case lark::KeyCode::Up:
            return board::Cell{-1, 0};
        case lark::KeyCode::Down:
            return board::Cell{1, 0};
        default:
            return std::nullopt;
    }
}

}  // namespace

void GameScene::listenToTheBoard() {
    // Faint for where a dragged piece would land; bold, with a dark rim, for the keys' focus.
    dropPreview_ = CellOutline::create({30, 45, 70, 150}, 4, {0, 0, 0, 0}, 0);
    focusOutline_ = CellOutline::create({255, 255, 255, 255}, 5, {20, 20, 20, 255}, 3);
    addChild(dropPreview_, 2);
    addChild(focusOutline_, 2);
    mirror_.setOutlines(dropPreview_, focusOutline_);

    auto* board = lark::Node::create();
    board->setContentSize(lark::Director::getInstance()->getVisibleSize());
    addChild(board, 2);
    auto* listener = lark::EventListenerTouchOneByOne::create();
    // A press the board takes is a piece's alone.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](lark::Touch* t, lark::Event*) { return onBoardPress(*t); };
    listener->onTouchMoved = [this](lark::Touch* t, lark::Event*) {
        if (t->getButton() != lark::PointerButton::Primary || play_.heldPiece() == 0)
            return;
        play_.drag(pointOf(t->getDelta()));
        syncBoard();
    };
    listener->onTouchEnded = [this](lark::Touch* t, lark::Event*) { onBoardRelease(*t, false); };
    // A cancelled touch (focus lost, a call) must not leave the piece held.
    listener->onTouchCancelled = [this](lark::Touch* t, lark::Event*) { onBoardRelease(*t, true); };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, board);
}

bool GameScene::onBoardPress(const lark::Touch& touch) {
    if (gameStatus != GameStatus::Playing)
        return false;
    const board::Point at = pointOf(touch.getLocation());
    switch (touch.getButton()) {
        case lark::PointerButton::Primary: {
            const int id = play_.pressAt(at);
            if (id == 0)
                return false;
            focus_ = id;
            focusShown_ = false;  // the outline is the keys'; a mouse player sees the piece
            syncBoard();
            return true;
        }
        case lark::PointerButton::Secondary:
            rightPressed_ = play_.pieceAt(at);
            return rightPressed_ != 0;
        case lark::PointerButton::Wheel:
            if (play_.pieceAt(at) == 0)
                return false;
            onWheel(touch);
            return true;
    }
    return false;
}

void GameScene::onBoardRelease(const lark::Touch& touch, bool cancelled) {
    switch (touch.getButton()) {
        case lark::PointerButton::Primary:
            if (play_.heldPiece() != 0)
                showMove(cancelled ? play_.cancel() : play_.release());
            break;
        case lark::PointerButton::Secondary: {
            // A right click turns the piece the other way, if it still lies under the pointer.
            const int id = rightPressed_;
            rightPressed_ = 0;
            if (!cancelled && id != 0 && play_.pieceAt(pointOf(touch.getLocation())) == id) {
                focus_ = id;
                focusShown_ = false;
                showMove(play_.turn(id, -1));
            }
            break;
        }
        case lark::PointerButton::Wheel:
            break;  // turned on the way in
    }
}

void GameScene::onWheel(const lark::Touch& touch) {
    const int id = play_.pieceAt(pointOf(touch.getLocation()));
    if (id != focus_)
        wheelSteps_ = 0;
    focus_ = id;
    focusShown_ = false;
    // Away from the player turns clockwise, towards anticlockwise; one turn per whole step,
    // and never more than a whole turn for one flick of the wheel.
    wheelSteps_ = std::clamp(wheelSteps_ + touch.getWheelSteps(), -4.0F, 4.0F);
    while (wheelSteps_ >= 1 || wheelSteps_ <= -1) {
        const int direction = wheelSteps_ > 0 ? 1 : -1;
        wheelSteps_ -= static_cast<float>(direction);
        showMove(play_.turn(id, direction));
    }
}

bool GameScene::takesPlayKeys() const {
    if (gameStatus != GameStatus::Playing)
        return false;
    // Dialogs are layers laid over the scene; while one shows, the keys are its own.
    for (const lark::Node* child : getChildren()) {
        if (dynamic_cast<const lark::Layer*>(child) != nullptr && child->isVisible())
            return false;
    }
    return true;
}

void GameScene::syncBoard() {
    mirror_.sync(play_, focusShown_ ? focus_ : 0);
}

void GameScene::onPlayKey(lark::KeyCode key, lark::KeyMods mods) {
    using lark::KeyCode;
    bool changed = !focusShown_;
    focusShown_ = true;
    if (mods.ctrl) {
        if (key == KeyCode::Z) {
            changed = mods.shift ? play_.redo() : play_.undo();
        } else if (key == KeyCode::Y) {
            changed = play_.redo();
        } else if (key == KeyCode::R) {
            changed = play_.reset();
        }
    } else if (key == KeyCode::Tab) {
        focus_ = play_.nextInStack(focus_, mods.shift ? -1 : 1);
        changed = true;
    } else if (key == KeyCode::Space && focus_ != 0) {
        showMove(play_.turn(focus_, mods.shift ? -1 : 1));
    } else if (const auto step = arrowStep(key); step && focus_ != 0) {
        showMove(play_.moveBy(focus_, *step));
    }
    if (changed)
        syncBoard();
}

void GameScene::showMove(const board::MoveResult& result) {
    if (result.id == 0) {
        syncBoard();
        return;
    }
    if (result.turned != 0)
        lark::Audio::getInstance().playEffect("sound/Rotate.wav", false, 1.0f, 0.0f, 1.0f);
    // Every check of the figure reports pieces the table does not know.
    for (int i = play_.unknownPieces(); i > 0; --i)
        lark::showMessageBox("取得非正常方塊", "錯誤");
    syncBoard();
    if (!result.wins)
        return;
    WinHighlight::showOn(*this, play_.targets());
    runAction(
        lark::Sequence::create({lark::DelayTime::create(kWinDelay), lark::CallFunc::create([this] {
                                    // The stage may have been left or reset meanwhile.
                                    if (gameStatus == GameStatus::Playing)
                                        gameStatus = GameStatus::Cleared;
                                })}));
}
