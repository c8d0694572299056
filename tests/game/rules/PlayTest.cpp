// The play state with no engine: what a finger, the keys and the history do to a stage.

#include <gtest/gtest.h>

#include "StageText.h"
#include "game/rules/Play.h"

namespace {

using board::Cell;
using board::Play;
using board::Point;
using testing_stage::StageText;

Play playOf(const StageText& text) {
    HCSVFile table(",");
    table.appendText(text.text());
    return Play(board::readStage(table, 1));
}

Point centreOf(Cell cell) {
    return {static_cast<float>(board::cellX(cell.col) + 35),
            static_cast<float>(board::cellY(cell.row) + 35)};
}

/// Presses at `from`, drags by whole cells (rows down, columns right) and lets go.
board::MoveResult dragFrom(Play& play, Point from, Cell by) {
    if (play.pressAt(from) == 0)
        return {};
    play.drag({static_cast<float>(by.col * 70), static_cast<float>(-by.row * 70)});
    return play.release();
}

board::MoveResult tapAt(Play& play, Point at) {
    if (play.pressAt(at) == 0)
        return {};
    return play.release();
}

TEST(Play, StartsWithThePiecesOnTheirCellsStackedInMakingOrder) {
    const Play play = playOf(
        StageText("1").logic(11, 0, "3").logic(0, 9, "7").logic(5, 5, "100").logic(6, 6, "0100"));
    ASSERT_EQ(play.pieces().size(), 2U);
    EXPECT_EQ(play.pieces()[0].id, 1);
    EXPECT_EQ(play.pieces()[0].pieceNo, 3);
    EXPECT_EQ(play.pieces()[1].cell, (Cell{0, 9}));
    EXPECT_EQ(play.stackingOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(play.position(1), (Point{10, 198}));
    EXPECT_FALSE(play.covered());  // only the exact "100" counts, and it is uncovered
}

// Piece 22 is an L whose bottom-left cell is empty; "1_22" puts a one-cell piece there,
// beneath the L.
TEST(Play, APressTakesTheTopmostPieceWithARealCellThere) {
    Play play = playOf(StageText("1").logic(11, 3, "1_22").logic(11, 8, "2"));
    const Cell notch{11, 3};
    EXPECT_EQ(play.pieceAt(centreOf(notch)), 1) << "the L's empty corner is not the L";
    EXPECT_EQ(play.pieceAt(centreOf({11, 4})), 2);
    EXPECT_EQ(play.pieceAt(centreOf({10, 3})), 0) << "nothing lies above the one-cell piece";
    EXPECT_EQ(play.pieceAt({5, 5}), 0);

    // Tapping the small piece turns it, not the L.
    const auto tap = tapAt(play, centreOf(notch));
    EXPECT_EQ(tap.id, 1);
    EXPECT_EQ(tap.turned, 1);
    EXPECT_EQ(play.piece(2)->quarterTurns, 0);
}

TEST(Play, AMovedOrTurnedPieceComesToTheTop) {
    // Two twins of piece 2 (one column, two rows).
    Play play = playOf(StageText("1").logic(11, 0, "2").logic(11, 5, "2"));
    EXPECT_EQ(play.stackingOrder(), (std::vector<int>{1, 2}));
    // The first is dropped onto its twin: it lies on top, so the stage still shows both.
    const auto moved = dragFrom(play, centreOf({11, 0}), {0, 5});
    EXPECT_EQ(moved.cell, (Cell{11, 5}));
    EXPECT_EQ(play.stackingOrder(), (std::vector<int>{2, 1}));
    EXPECT_EQ(play.pieceAt(centreOf({11, 5})), 1);
    // Turning the one beneath by the right button brings it up again.
    play.turn(2, -1);
    EXPECT_EQ(play.stackingOrder(), (std::vector<int>{1, 2}));
}

TEST(Play, AReleaseWithinTwentyPixelsTurnsAndFurtherOnlyMoves) {
    struct Case {
        const char* name;
        Point drag;
        int turns;
        Cell cell;
    };
    // Piece 4 (one column, three rows) from row 11 column 0; turned it spans three columns.
    const Case cases[] = {
        {"in place", {0, 0}, 1, {11, 0}},
        {"15 right, 15 down", {15, -15}, 1, {11, 0}},
        {"20 right, 20 up", {20, 20}, 1, {11, 0}},
        {"21 right", {21, 0}, 0, {11, 0}},
        {"21 up", {0, 21}, 0, {11, 0}},
        {"40 right, 40 up", {40, 40}, 0, {10, 1}},
        {"far right, turned stays on board", {2000, 0}, 0, {11, 9}},
    };
    for (const Case& c : cases) {
        Play play = playOf(StageText("1").logic(11, 0, "4"));
        ASSERT_EQ(play.pressAt(centreOf({11, 0})), 1) << c.name;
        play.drag(c.drag);
        const auto result = play.release();
        EXPECT_EQ(result.turned, c.turns) << c.name;
        EXPECT_EQ(play.piece(1)->quarterTurns, c.turns) << c.name;
        EXPECT_EQ(result.cell, c.cell) << c.name;
    }
}

TEST(Play, SnapKeepsTheTurnedLookOnTheBoard) {
    // Piece 4 at the right edge, turned clockwise: three columns wide, it moves left.
    Play play = playOf(StageText("1").logic(5, 9, "4"));
    const auto result = play.turn(1, 1);
    EXPECT_EQ(result.cell, (Cell{5, 7}));
    // Four quarter turns bring back the first look.
    for (int i = 0; i < 3; ++i)
        play.turn(1, 1);
    EXPECT_EQ(play.piece(1)->quarterTurns, 0);
    play.turn(1, -1);
    EXPECT_EQ(play.piece(1)->quarterTurns, 3);
}

TEST(Play, TheWinIsSaidOnceByTheMoveThatCoversTheFigure) {
    // Two targets on the bottom row; piece 3 (two columns) starts above them.
    Play play = playOf(
        StageText("1").logic(11, 0, "100").logic(11, 1, "100").logic(5, 0, "3").logic(3, 5, "1"));
    EXPECT_FALSE(tapAt(play, centreOf({3, 5})).wins);
    const auto win = dragFrom(play, centreOf({5, 0}), {6, 0});
    EXPECT_EQ(win.cell, (Cell{11, 0}));
    EXPECT_TRUE(win.wins);
    EXPECT_TRUE(play.isWinPending());
    // Still covered after another move, even with a piece off the figure: not said again.
    EXPECT_TRUE(play.covered());
    EXPECT_FALSE(tapAt(play, centreOf({3, 5})).wins);
}

TEST(Play, KeyMovesGoByWholeCellsAndStopAtTheEdges) {
    Play play = playOf(StageText("1").logic(11, 0, "3").logic(0, 0, "100"));
    EXPECT_EQ(play.moveBy(1, {0, 1}).cell, (Cell{11, 1}));
    EXPECT_EQ(play.moveBy(1, {-1, 0}).cell, (Cell{10, 1}));
    EXPECT_EQ(play.moveBy(1, {1, 0}).cell, (Cell{11, 1}));
    EXPECT_EQ(play.moveBy(1, {1, 0}).cell, (Cell{11, 1})) << "the bottom row is the floor";
    EXPECT_EQ(play.moveBy(1, {0, -5}).cell, (Cell{11, 0}));
    EXPECT_EQ(play.moveBy(1, {0, 20}).cell, (Cell{11, 8})) << "two columns wide";
    // Up to the top-left target: the key move that covers it wins.
    play.moveBy(1, {0, -8});
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(play.moveBy(1, {-1, 0}).wins) << i;
    EXPECT_TRUE(play.moveBy(1, {-1, 0}).wins);
    EXPECT_EQ(play.piece(1)->cell, (Cell{0, 0}));
}

TEST(Play, UndoRedoAndResetWalkTheMovesAndTurns) {
    Play play = playOf(StageText("1").logic(11, 0, "4").logic(11, 5, "1"));
    EXPECT_FALSE(play.canUndo());
    EXPECT_FALSE(play.reset()) << "already at the start";
    play.moveBy(1, {0, 2});
    play.turn(1, 1);
    dragFrom(play, centreOf({11, 5}), {-3, 0});
    ASSERT_EQ(play.piece(2)->cell, (Cell{8, 5}));

    EXPECT_TRUE(play.undo());
    EXPECT_EQ(play.piece(2)->cell, (Cell{11, 5}));
    EXPECT_TRUE(play.undo());
    EXPECT_EQ(play.piece(1)->quarterTurns, 0);
    EXPECT_EQ(play.piece(1)->cell, (Cell{11, 2}));
    EXPECT_TRUE(play.redo());
    EXPECT_EQ(play.piece(1)->quarterTurns, 1);

    // Reset is a move of its own: undone, it brings the board back.
    EXPECT_TRUE(play.reset());
    EXPECT_EQ(play.piece(1)->cell, (Cell{11, 0}));
    EXPECT_EQ(play.piece(1)->quarterTurns, 0);
    EXPECT_FALSE(play.canRedo());
    EXPECT_TRUE(play.undo());
    EXPECT_EQ(play.piece(1)->cell, (Cell{11, 2}));

    // A new move drops what could be redone.
    play.undo();
    ASSERT_TRUE(play.canRedo());
    play.moveBy(2, {0, 1});
    EXPECT_FALSE(play.canRedo());
}

TEST(Play, OnlyAChangeOfPlaceOrTurnIsAStepToUndo) {
    Play play = playOf(StageText("1").logic(11, 0, "3"));
    tapAt(play, centreOf({11, 0}));
    EXPECT_TRUE(play.canUndo()) << "a tap turns";
    ASSERT_NE(play.pressAt(centreOf({11, 0})), 0);
    play.drag({30, 0});  // not a tap, and it snaps back where it was
    play.release();
    ASSERT_TRUE(play.undo());
    EXPECT_EQ(play.piece(1)->quarterTurns, 0) << "the drag back left no step of its own";
    EXPECT_FALSE(play.canUndo());
}

TEST(Play, NothingElseMovesWhileAPieceIsHeld) {
    Play play = playOf(StageText("1").logic(11, 0, "1").logic(11, 5, "1"));
    play.moveBy(2, {0, 1});
    ASSERT_EQ(play.pressAt(centreOf({11, 0})), 1);
    EXPECT_EQ(play.pressAt(centreOf({11, 6})), 0) << "one piece at a time";
    EXPECT_FALSE(play.undo());
    EXPECT_EQ(play.turn(2, 1).id, 0);
    EXPECT_EQ(play.moveBy(2, {0, 1}).id, 0);
    // A cancelled touch snaps the piece where it is and does not turn it.
    play.drag({10, 0});
    const auto cancelled = play.cancel();
    EXPECT_EQ(cancelled.turned, 0);
    EXPECT_EQ(play.heldPiece(), 0);
    EXPECT_EQ(play.pressAt(centreOf({11, 6})), 2);
}

TEST(Play, TheDropPreviewShowsWhereTheHeldPieceWouldSnap) {
    Play play = playOf(StageText("1").logic(11, 0, "3"));
    EXPECT_TRUE(play.dropPreview().empty()) << "nothing held";
    ASSERT_EQ(play.pressAt(centreOf({11, 0})), 1);
    play.drag({10, 10});
    EXPECT_TRUE(play.dropPreview().empty()) << "a release now is a tap";
    play.drag({60, 100});  // 70 right, 110 up: one column right, two rows up
    EXPECT_EQ(play.dropPreview(), (std::vector<Cell>{{9, 1}, {9, 2}}));
    play.drag({2000, 0});
    EXPECT_EQ(play.dropPreview(), (std::vector<Cell>{{9, 8}, {9, 9}}));
    play.release();
    EXPECT_TRUE(play.dropPreview().empty());
}

TEST(Play, TabGoesDownTheStackAndShiftTabUp) {
    Play play = playOf(StageText("1").logic(11, 0, "1").logic(11, 1, "1").logic(11, 2, "1"));
    EXPECT_EQ(play.nextInStack(0, 1), 3) << "the first Tab takes the top";
    EXPECT_EQ(play.nextInStack(3, 1), 2);
    EXPECT_EQ(play.nextInStack(1, 1), 3) << "wraps";
    EXPECT_EQ(play.nextInStack(0, -1), 1) << "Shift+Tab starts at the bottom";
    EXPECT_EQ(play.nextInStack(1, -1), 2);
    play.turn(1, 1);  // now on top
    EXPECT_EQ(play.nextInStack(1, 1), 3);
    EXPECT_EQ(playOf(StageText("1")).nextInStack(0, 1), 0);
}

TEST(Play, ARemovedPieceIsNeitherTouchedNorCounted) {
    Play play = playOf(StageText("1").logic(11, 0, "1_1").logic(10, 0, "100"));
    play.moveBy(2, {-1, 0});
    ASSERT_TRUE(play.covered());
    play.removePiece(2);
    EXPECT_FALSE(play.covered());
    EXPECT_EQ(play.piece(2), nullptr);
    EXPECT_EQ(play.pieceAt(centreOf({10, 0})), 0);
    EXPECT_EQ(play.pieceAt(centreOf({11, 0})), 1);
}

TEST(Play, PiecesTheTableLacksTakeTheirOwnCellAndCoverNothing) {
    // "100_5" names piece 100 (the target's picture) beside piece 5.
    Play play = playOf(StageText("1").logic(11, 0, "100_5").logic(3, 3, "100"));
    EXPECT_EQ(play.unknownPieces(), 1);
    EXPECT_EQ(Play::shapeOffsets(100, 2), (std::vector<Cell>{{0, 0}}));
    EXPECT_EQ(play.pieceAt(centreOf({11, 0})), 2) << "piece 5 lies above";
    play.moveBy(2, {0, 5});
    EXPECT_EQ(play.pieceAt(centreOf({11, 0})), 1);
    play.moveBy(1, {-8, 3});
    EXPECT_EQ(play.piece(1)->cell, (Cell{3, 3}));
    EXPECT_FALSE(play.covered());
}

TEST(Play, HintsComeInTheAnswerListsOrder) {
    Play play = playOf(StageText("1")
                           .logic(0, 0, "7")
                           .logic(0, 1, "12")
                           .logic(0, 2, "35")
                           .answer(5, 2, "12_35")
                           .answer(8, 0, "150")
                           .answer(11, 0, "7"));
    EXPECT_EQ(play.rejectedBeforeNextHint(), 0);
    ASSERT_TRUE(play.nextHint().has_value());
    EXPECT_EQ(play.nextHint()->pieceNo, 7);
    play.hintShown();
    EXPECT_EQ(play.rejectedBeforeNextHint(), 1) << "the scan passes row 8's 150 first";
    EXPECT_EQ(play.nextHint()->pieceNo, 12);
    EXPECT_EQ(play.nextHint()->cell, (Cell{5, 2}));
    play.hintShown();
    EXPECT_EQ(play.nextHint()->pieceNo, 35);
    EXPECT_FALSE(play.allHintsGiven());
    play.hintShown();
    EXPECT_TRUE(play.allHintsGiven());
    EXPECT_FALSE(play.nextHint().has_value());
    EXPECT_EQ(play.rejectedBeforeNextHint(), 1);
}

}  // namespace
