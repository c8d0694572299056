/*
 * Carries out the moves of one stage on a list of pieces, from press, drag and release or from a
 * direct turn or step. Each move first takes a snapshot, then raises the piece, changes it and
 * ends in settle, which snaps it, records history and checks for the win. While a piece is held,
 * its cell stays at the old place and only the held corner follows the finger; turns, steps and
 * history are refused until it is let go. Undo, redo and reset swap in whole piece lists and do
 * not check for a win.
 */
#include "game/rules/Play.h"

#include <algorithm>
#include <utility>

#include "game/rules/CubeShapes.h"

namespace board {

namespace {

/// Place of a cell in the stage's scan: bottom row first, left to right within a row.
int scanIndex(Cell cell) {
    // The bottom-left cell is 0, and row 10, column 3 gives 13.
    return (kRows - 1 - cell.row) * kColumns + cell.col;
}

Point cornerOf(Cell cell) {
    return {static_cast<float>(cellX(cell.col)), static_cast<float>(cellY(cell.row))};
}

/// The unturned look's size in cells, columns by rows.
Position lookSize(int pieceNo) {
    // Offsets start at 0, so the size is the largest offset plus one, and never less than one
    // cell.
    Position size{1, 1};
    for (const Cell offset : Play::shapeOffsets(pieceNo, 0)) {
        size.x = std::max(size.x, offset.col + 1);
        size.y = std::max(size.y, offset.row + 1);
    }
    return size;
}

/// The cell a piece with its corner at `at` comes to rest on.
Cell snappedCell(const PlayPiece& piece, Point at) {
    // The size is that of the unturned look because snapPosition swaps the sides itself; a turned
    // size would be swapped twice.
    const Position size = lookSize(piece.pieceNo);
    const Position snapped = snapPosition(at.x, at.y, static_cast<float>(size.x * kCellPixels),
                                          static_cast<float>(size.y * kCellPixels),
                                          static_cast<float>(piece.quarterTurns * 90));
    return cellAtPosition(static_cast<float>(snapped.x), static_cast<float>(snapped.y));
}

int wrapTurns(int turns) {
    return ((turns % 4) + 4) % 4;
}

bool samePlaces(const std::vector<PlayPiece>& a, const std::vector<PlayPiece>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PlayPiece& x, const PlayPiece& y) {
                          // Stacking is left out on purpose of the comparison, so a move that only
                          // raises a piece counts as no change.
                          return x.cell == y.cell && x.quarterTurns == y.quarterTurns;
                      });
}

}  // namespace

Play::Play(const Stage& stage)
    : answers_(stage.answers),
      rejectedAnswers_(stage.rejectedAnswers),
      stagePieces_(static_cast<int>(stage.pieces.size())) {
    for (const StagePiece& made : stage.pieces) {
        ++topStack_;
        pieces_.push_back({made.tag - kPieceTagBase, made.pieceNo, made.start, 0, topStack_});
    }
    for (const StageTarget& target : stage.targets) {
        // Targets that are not exact are dropped here and so play no part in the win check.
        if (target.exact)
            targets_.push_back(target.cell);
    }
    start_ = pieces_;
}

void Play::removePiece(int id) {
    if (held_ == id)
        held_ = 0;
    std::erase_if(pieces_, [id](const PlayPiece& p) { return p.id == id; });
    // The start list loses the piece too, or reset would bring it back. The undo and redo
    // snapshots hold whole lists, so they are cleared for the same reason.
    std::erase_if(start_, [id](const PlayPiece& p) { return p.id == id; });
    undo_.clear();
    redo_.clear();
}

const PlayPiece* Play::piece(int id) const {
    const auto it = std::find_if(pieces_.begin(), pieces_.end(),
                                 [id](const PlayPiece& p) { return p.id == id; });
    // The pointer leads into pieces_, so it must not be kept across a removal, undo, redo or
    // reset.
    return it == pieces_.end() ? nullptr : &*it;
}

PlayPiece* Play::find(int id) {
    return const_cast<PlayPiece*>(std::as_const(*this).piece(id));
}

std::vector<int> Play::stackingOrder() const {
    std::vector<std::pair<int, int>> byStack;  // (stack, id)
    byStack.reserve(pieces_.size());
    for (const PlayPiece& p : pieces_)
        byStack.emplace_back(p.stack, p.id);
    std::sort(byStack.begin(), byStack.end());
    std::vector<int> ids;
    ids.reserve(byStack.size());
    for (const auto& entry : byStack)
        ids.push_back(entry.second);
    return ids;
}

Point Play::position(int id) const {
    // The test against 0 keeps id 0 from matching an empty hand; an unknown id gives (0, 0).
    if (id == held_ && held_ != 0)
        return heldAt_;
    const PlayPiece* p = piece(id);
    return p == nullptr ? Point{} : cornerOf(p->cell);
}

std::vector<Cell> Play::shapeOffsets(int pieceNo, int quarterTurns) {
    if (!cubeInTable(pieceNo))
        return {Cell{0, 0}};
    const int* codes = kCubeShapeTable[pieceNo - 1][wrapTurns(quarterTurns)];
    std::vector<Cell> offsets;
    for (int slot = 0; slot < cubeCellCount(pieceNo); ++slot) {
        const Cell offset{codes[slot] / 10, codes[slot] % 10};
        if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end())
            offsets.push_back(offset);
    }
    return offsets;
}

int Play::pieceAt(Point point) const {
    const std::vector<int> order = stackingOrder();
    // Walks from the top of the stack down. Only the shape's own cells are tested, so a press
    // through a gap in one piece reaches the piece below it.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const PlayPiece& p = *piece(*it);
        const Point corner = position(p.id);
        for (const Cell offset : shapeOffsets(p.pieceNo, p.quarterTurns)) {
            const float left = corner.x + static_cast<float>(offset.col * kCellPixels);
            const float bottom = corner.y + static_cast<float>(offset.row * kCellPixels);
            // Left and bottom edges belong to the cell, right and top edges do not, so a point on
            // a shared edge hits one cell only.
            if (point.x >= left && point.x < left + kCellPixels && point.y >= bottom &&
                point.y < bottom + kCellPixels) {
                return p.id;
            }
        }
    }
    return 0;
}

void Play::raise(PlayPiece& piece) {
    if (piece.stack != topStack_)
        piece.stack = ++topStack_;
}

int Play::pressAt(Point point) {
    if (held_ != 0)
        return 0;
    const int id = pieceAt(point);
    if (id == 0)
        return 0;
    // Taken before the raise, so undoing the move also restores the old stacking.
    beforeHold_ = snapshot();
    PlayPiece& p = *find(id);
    raise(p);
    held_ = id;
    heldAt_ = cornerOf(p.cell);
    // Cell corners are whole pixels, so the cast loses nothing; release measures the tap from
    // here.
    heldFrom_ = {static_cast<int>(heldAt_.x), static_cast<int>(heldAt_.y)};
    return id;
}

void Play::drag(Point delta) {
    if (held_ == 0)
        return;
    heldAt_.x += delta.x;
    heldAt_.y += delta.y;
}

MoveResult Play::release() {
    if (held_ == 0)
        return {};
    PlayPiece& p = *find(held_);
    held_ = 0;
    const bool tap = isTap(heldFrom_.x, heldFrom_.y, heldAt_.x, heldAt_.y);
    // The turn comes before settle so that the snap uses the turned size. A drift of up to 20
    // pixels is less than half a cell and does not change the nearest column or row.
    if (tap)
        p.quarterTurns = wrapTurns(p.quarterTurns + 1);
    return settle(p, heldAt_, tap ? 1 : 0, beforeHold_);
}

MoveResult Play::cancel() {
    if (held_ == 0)
        return {};
    PlayPiece& p = *find(held_);
    held_ = 0;
    return settle(p, heldAt_, 0, beforeHold_);
}

std::vector<Cell> Play::dropPreview() const {
    // With nothing held this looks up id 0, which no piece has, and gets null.
    const PlayPiece* p = piece(held_);
    if (p == nullptr || isTap(heldFrom_.x, heldFrom_.y, heldAt_.x, heldAt_.y))
        return {};
    return pieceCells(p->pieceNo, p->quarterTurns, snappedCell(*p, heldAt_));
}

MoveResult Play::turn(int id, int direction) {
    PlayPiece* p = find(id);
    if (p == nullptr || held_ != 0 || direction == 0)
        return {};
    const Snapshot before = snapshot();
    raise(*p);
    const int step = direction > 0 ? 1 : -1;
    p->quarterTurns = wrapTurns(p->quarterTurns + step);
    // Turning can shift a piece near the edge: one that becomes three columns wide in column 9
    // comes to rest in column 7.
    return settle(*p, cornerOf(p->cell), step, before);
}

MoveResult Play::moveBy(int id, Cell delta) {
    PlayPiece* p = find(id);
    if (p == nullptr || held_ != 0)
        return {};
    const Snapshot before = snapshot();
    raise(*p);
    const Point corner = cornerOf(p->cell);
    const auto along = [](int cells) { return static_cast<float>(cells * kCellPixels); };
    // Rows count downwards and y upwards, so the row step is subtracted. A step left from column 0
    // snaps back to column 0 and leaves no history entry.
    return settle(*p, {corner.x + along(delta.col), corner.y - along(delta.row)}, 0, before);
}

int Play::nextInStack(int id, int step) const {
    const std::vector<int> order = stackingOrder();
    if (order.empty())
        return 0;
    const auto size = static_cast<int>(order.size());
    const auto it = std::find(order.begin(), order.end(), id);
    if (it == order.end())
        return step > 0 ? order.back() : order.front();
    // Down the stack is towards the front of `order`.
    const int at = static_cast<int>(it - order.begin());
    // With order 2, 5, 3 from the bottom, going down from 2 gives index -1, which wraps to 2, the
    // top piece 3. Any step of 0 or less goes up.
    const int next = ((at - (step > 0 ? 1 : -1)) % size + size) % size;
    return order[static_cast<std::size_t>(next)];
}

MoveResult Play::settle(PlayPiece& piece, Point at, int turned, const Snapshot& before) {
    piece.cell = snappedCell(piece, at);
    // The piece belongs to pieces_, so its new cell must be set before this comparison. A real
    // change makes the old redo steps invalid.
    if (!samePlaces(before.pieces, pieces_)) {
        undo_.push_back(before);
        redo_.clear();
    }
    MoveResult result{piece.id, turned, piece.cell, false};
    // The flag is not part of a snapshot, so undoing the winning move and repeating it does not
    // report a second win.
    if (!winPending_ && covered()) {
        winPending_ = true;
        result.wins = true;
    }
    return result;
}

void Play::restore(const Snapshot& snapshot) {
    pieces_ = snapshot.pieces;
    topStack_ = snapshot.topStack;
}

bool Play::undo() {
    if (held_ != 0 || undo_.empty())
        return false;
    // The current state must be saved before restore overwrites it, and the entry popped only
    // after restore has copied it.
    redo_.push_back(snapshot());
    restore(undo_.back());
    undo_.pop_back();
    return true;
}

bool Play::redo() {
    if (held_ != 0 || redo_.empty())
        return false;
    undo_.push_back(snapshot());
    restore(redo_.back());
    redo_.pop_back();
    return true;
}

bool Play::reset() {
    // This comparison includes stacking, so pieces on their start cells but in another stacking
    // order can still be reset.
    if (held_ != 0 || pieces_ == start_)
        return false;
    undo_.push_back(snapshot());
    redo_.clear();
    // The start's stacking, under a top that keeps growing, so later raises stay above.
    Snapshot start{start_, topStack_};
    restore(start);
    return true;
}

bool Play::covered() const {
    std::vector<bool> covered(static_cast<std::size_t>(kRows * kColumns), false);
    for (const PlayPiece& p : pieces_) {
        for (const Cell cell : pieceCells(p.pieceNo, p.quarterTurns, p.cell))
            covered[static_cast<std::size_t>(cellIndex(cell))] = true;
    }
    // Overlaps and cells outside the figure do not matter. With no targets the answer is true.
    return std::all_of(targets_.begin(), targets_.end(), [&covered](Cell cell) {
        return covered[static_cast<std::size_t>(cellIndex(cell))];
    });
}

int Play::unknownPieces() const {
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const PlayPiece& p) {
        return !cubeInTable(p.pieceNo);
    }));
}

std::optional<StageAnswer> Play::nextHint() const {
    // Reading a hint does not use it up; the same answer returns until hintShown moves the count
    // on.
    if (static_cast<std::size_t>(hintsUsed_) >= answers_.size())
        return std::nullopt;
    return answers_[static_cast<std::size_t>(hintsUsed_)];
}

int Play::rejectedBeforeNextHint() const {
    const auto next = nextHint();
    if (!next)
        return static_cast<int>(rejectedAnswers_.size());
    const int stop = scanIndex(next->cell);
    // Counts from the start of the scan, not from the previous hint. If the next hint is at 13, a
    // rejected cell at 9 counts and one at 14 does not.
    return static_cast<int>(std::count_if(rejectedAnswers_.begin(), rejectedAnswers_.end(),
                                          [stop](Cell c) { return scanIndex(c) < stop; }));
}

}  // namespace board
