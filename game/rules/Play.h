#pragma once

/// The state of one stage in play as a plain value: where each piece lies, how it is turned
/// and stacked, the piece held by the finger, the hints bought, the undo history and a win
/// waiting to be shown. Every way of playing (touch, mouse, keys, the bot, the tools) goes
/// through its moves; the game scene only mirrors it into sprites.

#include <optional>
#include <vector>

#include "game/rules/BoardRules.h"
#include "game/rules/StageReader.h"

namespace board {

/// A point in screen pixels (design space, y up).
struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// One movable piece.
struct PlayPiece {
    int id = 0;            ///< 1-based, in the order the stage makes pieces; its tag is 100 + id
    int pieceNo = 0;       ///< as the stage names it
    Cell cell;             ///< its reference cell while it rests
    int quarterTurns = 0;  ///< clockwise from the look it starts with, 0-3
    int stack = 0;         ///< stacking order: higher lies above
    friend bool operator==(const PlayPiece&, const PlayPiece&) = default;
};

/// What a release, a turn or a key move did.
struct MoveResult {
    int id = 0;         ///< the piece; 0 when nothing was moved
    int turned = 0;     ///< +1 a quarter turn clockwise, -1 anticlockwise, 0 none
    Cell cell;          ///< where it came to rest
    bool wins = false;  ///< this move covered the figure; said once a stage
};

class Play {
  public:
    Play() = default;
    /// The stage at its start: pieces unturned on their start cells, stacked in making order.
    explicit Play(const Stage& stage);

    /// Takes a piece out of play (its picture could not be shown): it is never touched and
    /// never counted as covering.
    void removePiece(int id);

    /// The pieces in id order.
    const std::vector<PlayPiece>& pieces() const { return pieces_; }
    const PlayPiece* piece(int id) const;
    /// Piece ids from the bottom of the stack to its top.
    std::vector<int> stackingOrder() const;
    /// Where a piece's reference corner is drawn: its rest cell, or under the finger.
    Point position(int id) const;
    /// The cells a piece's shape takes, as codes (rows up, columns right) of its turned look;
    /// a number the table lacks takes its reference cell only.
    static std::vector<Cell> shapeOffsets(int pieceNo, int quarterTurns);

    // ---- the finger ----
    /// The topmost piece with one of its own cells under the point (0 for none).
    int pieceAt(Point point) const;
    /// Takes the topmost piece under the point into the hand and raises it to the top;
    /// 0 when there is none or a piece is already held.
    int pressAt(Point point);
    /// Moves the held piece with the finger.
    void drag(Point delta);
    /// Lets go: a piece moved at most 20 pixels each way turns a quarter clockwise; then it
    /// snaps to the board.
    MoveResult release();
    /// The touch was taken away: the piece snaps where it is, unturned.
    MoveResult cancel();
    int heldPiece() const { return held_; }
    /// Cells the held piece would snap to if let go now; empty when that would be a tap.
    std::vector<Cell> dropPreview() const;

    // ---- keys, the right button and the wheel ----
    /// Turns a resting piece a quarter (+1 clockwise, -1 anticlockwise) and snaps it.
    MoveResult turn(int id, int direction);
    /// Moves a resting piece by whole cells (rows down, columns right) and snaps it.
    MoveResult moveBy(int id, Cell delta);
    /// The next piece after `id` going down the stack (`step` +1) or up it (-1), wrapping;
    /// from 0, the top (down) or the bottom (up). 0 when there are no pieces.
    int nextInStack(int id, int step) const;

    // ---- history: moves and turns only; nothing is stored ----
    bool undo();
    bool redo();
    /// Every piece back to its start; undone like any move. False when already there.
    bool reset();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    /// True when every target cell is covered now.
    bool covered() const;
    /// The figure: the target cells the win check counts.
    const std::vector<Cell>& targets() const { return targets_; }
    /// True once a move has covered the figure.
    bool isWinPending() const { return winPending_; }
    /// Pieces whose numbers the table lacks; each win check reports them.
    int unknownPieces() const;

    // ---- hints ----
    int hintsUsed() const { return hintsUsed_; }
    /// True when as many hints were given as the stage makes pieces.
    bool allHintsGiven() const { return hintsUsed_ >= stagePieces_; }
    /// The answer the next hint shows, or none when the list ends first.
    std::optional<StageAnswer> nextHint() const;
    /// Out-of-range answer cells the scan for the next hint passes.
    int rejectedBeforeNextHint() const;
    /// The next hint was shown.
    void hintShown() { ++hintsUsed_; }

  private:
    struct Snapshot {
        std::vector<PlayPiece> pieces;
        int topStack = 0;
    };
    PlayPiece* find(int id);
    void raise(PlayPiece& piece);
    /// Rests a piece whose corner is at `at`: snapped, recorded, checked for the win.
    MoveResult settle(PlayPiece& piece, Point at, int turned, const Snapshot& before);
    Snapshot snapshot() const { return {pieces_, topStack_}; }
    void restore(const Snapshot& snapshot);

    std::vector<PlayPiece> pieces_;
    std::vector<PlayPiece> start_;
    std::vector<Cell> targets_;
    std::vector<StageAnswer> answers_;
    std::vector<Cell> rejectedAnswers_;
    int stagePieces_ = 0;
    int topStack_ = 0;
    int held_ = 0;
    Point heldAt_;
    Position heldFrom_;
    Snapshot beforeHold_;
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
    int hintsUsed_ = 0;
    bool winPending_ = false;
};

}  // namespace board
