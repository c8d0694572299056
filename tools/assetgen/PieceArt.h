#pragma once

/// Pictures of the pieces, their hint pictures and the target cell.

#include "tools/assetgen/Canvas.h"

namespace lark::art {

/// Pixels per board cell.
inline constexpr int kCellPx = 70;

/// Cells of a piece number's rotation 0 as (column, row from the top) in its bounding box,
/// with the box size; shapeless numbers give one cell.
struct PieceCells {
    int columns = 1, rows = 1;
    bool filled[5][5] = {};
};
PieceCells pieceCells(int pieceNo);

/// The fill colour of a piece: one colour per family of pieces that turn into each other.
Rgba pieceColour(int pieceNo);

/// The movable piece picture: bevelled cells with a dark outline round the whole shape.
Canvas drawPiece(int pieceNo);
/// The hint picture: cells in the piece's colour inside a dark band and a light line, which
/// read through the target cells laid over it.
Canvas drawHint(int pieceNo);
/// The target cell: a dark, partly see-through socket with a solid rim.
Canvas drawTargetCell();

}  // namespace lark::art
