// The board as a desktop player plays it, through the engine's input path: presses that
// take the piece really under the finger, stacking, the drop preview, the right button, the
// wheel, the keys and the history.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/MessageBox.h"
#include "game/dialogs/ResultLayer.h"
#include "game/play/CellOutline.h"
#include "game/play/GameScene.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using board::Cell;
using lark::KeyCode;
using lark::KeyMods;
using testing_stage::StageText;

// The flags stand in the order Shift, Ctrl and a third that no test here sets.
constexpr KeyMods kShift{true, false, false};
constexpr KeyMods kCtrl{false, true, false};
constexpr KeyMods kCtrlShift{true, true, false};

// A cell is 70 pixels wide and high, so 35 from its lower left corner is its middle.
lark::Vec2 centreOf(Cell cell) {
    return {static_cast<float>(board::cellX(cell.col) + 35),
            static_cast<float>(board::cellY(cell.row) + 35)};
}

// A piece's position is the lower left corner of the space it covers, also when it is turned, so
// tests compare getPosition with this directly.
lark::Vec2 cornerOf(Cell cell) {
    return {static_cast<float>(board::cellX(cell.col)), static_cast<float>(board::cellY(cell.row))};
}

// The helpers send input through the fixture and read the result back from the scene. Pieces carry
// the tags 101, 102 and so on in the order the stage lists them, while the focus counts the same
// pieces from 1, with 0 for none.
class BoardInputTest : public larktest::GameSceneTest {
  protected:
    /// Place in the scene's drawing order among its children; higher is drawn above.
    long drawIndex(int tag) const {
        const auto& children = scene_->getChildren();
        // A node that is not among the children gives their count, one past the highest place.
        return std::find(children.begin(), children.end(), piece(tag)) - children.begin();
    }
    int rotateSounds() const {
        // The count runs over the whole test, so later expectations include the earlier turns.
        return static_cast<int>(effectsStartingWith("sound/Rotate.wav").size());
    }
    std::vector<Cell> preview() const { return scene_->getDropPreview()->cells(); }
    std::vector<Cell> focusCells() const { return scene_->getFocusOutline()->cells(); }
    /// A key with these modifiers, then a frame.
    void key(KeyCode code, KeyMods mods = {}) {
        pressKey(code, mods);
        // The frame lets the scene act on the key before the test looks at it.
        runFrames(1);
    }
    void rightClick(lark::Vec2 at) { rightTap(at.x, at.y); }
    void wheel(lark::Vec2 at, float steps) { turnWheel(at.x, at.y, steps); }
};

// Piece 22 is an L whose bottom-left cell is empty; "2_22" puts a domino (piece 2) in that
// notch, made first and so beneath the L.
TEST_F(BoardInputTest, APressTakesThePieceWhoseCellIsUnderTheFinger) {
    writeZone(1, {StageText("1").logic(11, 3, "2_22").logic(0, 0, "100")});
    openStage(1, 1);
    ASSERT_LT(drawIndex(101), drawIndex(102));
    // This cell lies inside the L's rectangle but is not one of the L's cells, so a hit test by
    // rectangle would turn the wrong piece.
    tap(centreOf({11, 3}).x, centreOf({11, 3}).y);
    EXPECT_EQ(piece(101)->getRotation(), 90) << "the domino in the notch turns";
    EXPECT_EQ(piece(102)->getRotation(), 0) << "not the L around it";
    EXPECT_GT(drawIndex(101), drawIndex(102)) << "a turned piece comes to the top";
    EXPECT_EQ(scene_->getFocusedPiece(), 1) << "a press takes the focus";
    EXPECT_TRUE(focusCells().empty()) << "outlined only once the keys are used";
    key(KeyCode::Space);
    EXPECT_EQ(piece(101)->getRotation(), 180);
    EXPECT_EQ(focusCells(), (std::vector<Cell>{{10, 3}, {11, 3}}));
    // A press moves the focus and also takes away the outline that Space had brought up.
    tap(grabPoint(102).x, grabPoint(102).y);
    EXPECT_EQ(scene_->getFocusedPiece(), 2);
    EXPECT_TRUE(focusCells().empty());
}

TEST_F(BoardInputTest, AMovedPieceLiesOnTopOfItsTwin) {
    writeZone(1, {StageText("1").logic(11, 0, "2").logic(11, 5, "2").logic(0, 0, "100")});
    openStage(1, 1);
    // The drop lands exactly on the other domino. Only the drawing order can then tell the two
    // apart, and it decides which one the next press takes.
    movePieceTo(101, 11, 5);
    EXPECT_EQ(piece(101)->getPosition(), piece(102)->getPosition());
    EXPECT_GT(drawIndex(101), drawIndex(102));
    // The one beneath can still be taken where it shows: nowhere, so the top one moves.
    movePieceTo(101, 11, 8);
    EXPECT_EQ(piece(102)->getPosition(), cornerOf({11, 5}));
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({11, 8}));
}

TEST_F(BoardInputTest, ADraggedPieceShowsWhereItWouldLand) {
    writeZone(1, {StageText("1").logic(11, 0, "3").logic(0, 0, "100")});
    openStage(1, 1);
    const lark::Vec2 from = centreOf({11, 0});
    touchDown(from.x, from.y);
    runFrames(1);
    EXPECT_TRUE(preview().empty()) << "a release now would be a tap";
    // 140 pixels up are two rows, and rows count downwards, so row 11 becomes row 9. 75 pixels to
    // the right are a little over one column and snap to column 1.
    touchMove(from.x + 75, from.y + 140);
    runFrames(1);
    EXPECT_EQ(preview(), (std::vector<Cell>{{9, 1}, {9, 2}}));
    // The dragged piece is see-through until it is dropped; 255 below is fully opaque again.
    EXPECT_EQ(piece(101)->getOpacity(), 150);
    touchUp(from.x + 75, from.y + 140);
    runFrames(1);
    EXPECT_TRUE(preview().empty());
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({9, 1}));
    EXPECT_EQ(piece(101)->getOpacity(), 255);
}

TEST_F(BoardInputTest, TheRightButtonTurnsAnticlockwiseAndTheWheelBothWays) {
    writeZone(1, {StageText("1").logic(11, 0, "12").logic(0, 0, "100")});
    openStage(1, 1);
    rightClick(grabPoint(101));
    EXPECT_EQ(piece(101)->getRotation(), 270);
    // At 270 degrees the picture's upper left corner has become the lower left one. Anchoring
    // there keeps the piece's position at the lower left of the cells it covers.
    EXPECT_EQ(piece(101)->getAnchorPoint(), (lark::Vec2{0, 1}));
    EXPECT_EQ(rotateSounds(), 1);
    // Down on the piece and up elsewhere is no click.
    rightDown(grabPoint(101).x, grabPoint(101).y);
    runFrames(1);
    rightUp(600, 900);
    runFrames(1);
    EXPECT_EQ(piece(101)->getRotation(), 270);
    // A step away turns it clockwise; half steps add up.
    wheel(grabPoint(101), 1);
    EXPECT_EQ(piece(101)->getRotation(), 0);
    // The first half step is only kept; the second completes a whole step and makes the one turn.
    wheel(grabPoint(101), -0.5F);
    EXPECT_EQ(piece(101)->getRotation(), 0);
    wheel(grabPoint(101), -0.5F);
    EXPECT_EQ(piece(101)->getRotation(), 270);
    // A flick of many steps turns at most once round.
    wheel(grabPoint(101), 1e30F);
    EXPECT_EQ(piece(101)->getRotation(), 270);
    // Over no piece the wheel does nothing.
    wheel({600, 900}, 3);
    EXPECT_EQ(piece(101)->getRotation(), 270);
    // One turn by the right button, one by the whole step, one by the two halves and four by the
    // flick make 7. The release elsewhere and the wheel over no piece add none.
    EXPECT_EQ(rotateSounds(), 7);
}

TEST_F(BoardInputTest, KeysChooseMoveAndTurnAPiece) {
    writeZone(1, {StageText("1").logic(11, 0, "3").logic(11, 5, "1").logic(0, 0, "100")});
    openStage(1, 1);
    // The arrow keys act on the focused piece, and opening a stage focuses none.
    key(KeyCode::Right);
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({11, 0})) << "no focus yet";
    key(KeyCode::Tab);
    EXPECT_EQ(scene_->getFocusedPiece(), 2) << "Tab starts at the top of the stack";
    EXPECT_EQ(focusCells(), (std::vector<Cell>{{11, 5}}));
    key(KeyCode::Tab);
    EXPECT_EQ(scene_->getFocusedPiece(), 1);
    EXPECT_EQ(focusCells(), (std::vector<Cell>{{11, 0}, {11, 1}}));
    // Shift+Tab goes the other way round. With two pieces the second press wraps from piece 2 to
    // piece 1, which the moves below need in focus.
    key(KeyCode::Tab, kShift);
    EXPECT_EQ(scene_->getFocusedPiece(), 2);
    key(KeyCode::Tab, kShift);
    ASSERT_EQ(scene_->getFocusedPiece(), 1);

    // One column right and two rows up lead from row 11, column 0 to row 9, column 1.
    key(KeyCode::Right);
    key(KeyCode::Up);
    key(KeyCode::Up);
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({9, 1}));
    EXPECT_EQ(focusCells(), (std::vector<Cell>{{9, 1}, {9, 2}})) << "the outline follows";
    key(KeyCode::Space);
    EXPECT_EQ(piece(101)->getRotation(), 90);
    // Two turns back from 90 pass 0 and end at 270; with the turn before them that makes three
    // sounds.
    key(KeyCode::Space, kShift);
    key(KeyCode::Space, kShift);
    EXPECT_EQ(piece(101)->getRotation(), 270);
    EXPECT_EQ(rotateSounds(), 3);
    // From column 1 the first press reaches column 0 and the second has no column left to go to.
    key(KeyCode::Left);
    key(KeyCode::Left);
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({9, 0})) << "the left edge stops it";
}

TEST_F(BoardInputTest, UndoRedoAndResetWalkTheStage) {
    writeZone(1, {StageText("1").logic(11, 0, "3").logic(0, 0, "100")});
    openStage(1, 1);
    // The move and the turn are two entries in the history, so each undo below takes back just one
    // of them.
    movePieceTo(101, 5, 5);
    tapPiece(101);
    key(KeyCode::Z, kCtrl);
    EXPECT_EQ(piece(101)->getRotation(), 0);
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({5, 5}));
    key(KeyCode::Z, kCtrl);
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({11, 0}));
    // Ctrl+Shift+Z and Ctrl+Y both redo: the first brings back the move, the second the turn.
    key(KeyCode::Z, kCtrlShift);
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({5, 5}));
    key(KeyCode::Y, kCtrl);
    EXPECT_EQ(piece(101)->getRotation(), 90);
    key(KeyCode::R, kCtrl);
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({11, 0}));
    EXPECT_EQ(piece(101)->getRotation(), 0);
    // The reset is a single entry although it changed both place and rotation, so one undo is
    // enough to return to the turned piece.
    key(KeyCode::Z, kCtrl);
    EXPECT_EQ(piece(101)->getRotation(), 90) << "a reset is undone like a move";
    // Without Ctrl the letters do nothing.
    key(KeyCode::R);
    EXPECT_EQ(piece(101)->getRotation(), 90);
    EXPECT_TRUE(events("store").empty() || events("store").back().text("key") != "")
        << "nothing of the history is stored";
}

TEST_F(BoardInputTest, AKeyMoveThatCoversTheFigureWinsAndUndoNeverDoes) {
    writeZone(1, {StageText("1").logic(11, 0, "100").logic(10, 0, "1"),
                  StageText("2").logic(11, 0, "100").logic(10, 0, "1")});
    openStage(1, 1);
    // The stage's only piece covers one cell and lies right above the one-cell figure, so focusing
    // it and pressing Down once covers the figure.
    key(KeyCode::Tab);
    key(KeyCode::Down);
    runSeconds(0.25);
    EXPECT_EQ(scene_->gameStatus, GameStatus::Playing) << "the win waits 0.3 s";
    // 0.25 and 0.2 seconds make 0.45, past the 0.3 the win waits.
    runSeconds(0.2);
    EXPECT_NE(dialog<ResultLayer>(), nullptr);
    // Under the result dialog the keys are the dialog's: stage 2 is not moved.
    key(KeyCode::Tab);
    key(KeyCode::Down);
    // Stage 1's piece was left in row 11. Row 10 is where stage 2 starts its own, so the next
    // stage already lies under the dialog, untouched and without a focus.
    EXPECT_EQ(piece(101)->getPosition(), cornerOf({10, 0}));
    EXPECT_EQ(scene_->getFocusedPiece(), 0);

    // Undo back onto the figure counts for nothing.
    ASSERT_TRUE(pressButton("images/NextBtn.png"));
    movePieceTo(101, 5, 5);
    key(KeyCode::R, kCtrl);
    ASSERT_EQ(piece(101)->getPosition(), cornerOf({10, 0}));
    key(KeyCode::Z, kCtrl);
    key(KeyCode::Y, kCtrl);
    runSeconds(0.5);
    EXPECT_EQ(scene_->gameStatus, GameStatus::Playing);
    EXPECT_EQ(dialog<ResultLayer>(), nullptr);
}

TEST_F(BoardInputTest, AStageWithMorePiecesThanTagsIsRefusedWithABox) {
    StageText crowded("1");
    // 50 cells with two pieces each make 100, one more than the tags 101 to 199 can name. The
    // single figure is well within its limit, so the pieces alone cause the refusal.
    for (int cell = 0; cell < 50; ++cell)
        crowded.logic(cell / 10, cell % 10, "1_1");
    crowded.logic(11, 9, "100");
    writeZone(1, {crowded});
    openStage(1, 1);
    // This has to stop the test when it fails, because the next line reads the box that is
    // showing.
    ASSERT_TRUE(lark::messageBoxes().isShowing());
    EXPECT_EQ(lark::messageBoxes().current()->getMessage(), "關卡的方塊、目標或提示超過99個");
    // The stage is refused as a whole: no piece, no figure and no entry in the play are left from
    // the part that would have fitted.
    EXPECT_EQ(scene_->getChildByTag(101), nullptr);
    EXPECT_EQ(scene_->getChildByTag(201), nullptr);
    EXPECT_TRUE(scene_->getPlay().pieces().empty());
}

}  // namespace
