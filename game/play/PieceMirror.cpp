#include "game/play/PieceMirror.h"

#include "game/play/CellOutline.h"
#include "game/play/SpriteCube.h"

namespace {

/// Opacity of the piece in the hand: the board shows through it.
constexpr std::uint8_t kHeldOpacity = 150;

}  // namespace

void PieceMirror::setOutlines(CellOutline* preview, CellOutline* focus) {
    preview_ = preview;
    focus_ = focus;
}

void PieceMirror::add(int id, SpriteCube* sprite) {
    // Sprites arrive in making order, which is the play's first stacking.
    sprites_[id] = sprite;
    stacked_.push_back(id);
    raiseOutlines();
}

void PieceMirror::raiseOutlines() {
    for (CellOutline* outline : {preview_, focus_}) {
        if (outline != nullptr)
            outline->bringToFront();
    }
}

void PieceMirror::clear() {
    sprites_.clear();
    stacked_.clear();
    if (preview_ != nullptr)
        preview_->show({});
    if (focus_ != nullptr)
        focus_->show({});
}

SpriteCube* PieceMirror::sprite(int id) const {
    const auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : it->second;
}

void PieceMirror::sync(const board::Play& play, int focusedPiece) {
    for (const board::PlayPiece& piece : play.pieces()) {
        SpriteCube* cube = sprite(piece.id);
        if (cube == nullptr)
            continue;
        const board::Point at = play.position(piece.id);
        cube->setPosition(at.x, at.y);
        // The turned picture's bottom-left corner stays at the position.
        const float degrees = static_cast<float>(piece.quarterTurns * 90);
        cube->setRotation(degrees);
        const auto anchor = board::anchorForRotation(degrees);
        cube->setAnchorPoint({anchor[0], anchor[1]});
        cube->setOpacity(piece.id == play.heldPiece() ? kHeldOpacity : 255);
    }
    restack(play.stackingOrder());
    if (preview_ != nullptr)
        preview_->show(play.dropPreview());
    if (focus_ != nullptr) {
        const board::PlayPiece* focused = play.piece(focusedPiece);
        focus_->show(
            focused == nullptr || focused->id == play.heldPiece()
                ? std::vector<board::Cell>{}
                : board::pieceCells(focused->pieceNo, focused->quarterTurns, focused->cell));
    }
}

void PieceMirror::restack(const std::vector<int>& order) {
    if (order == stacked_)
        return;
    // Raised from the bottom up, so the last raised is on top; the outlines stay above all.
    for (const int id : order) {
        if (SpriteCube* cube = sprite(id))
            cube->bringToFront();
    }
    raiseOutlines();
    stacked_ = order;
}
