#pragma once

/// Review sheets: every piece and hint on a board, and every screen's pictures side by side.

#include "tools/assetgen/Canvas.h"

namespace lark::art {

/// All pieces, their hints and the target cell, laid out on board-coloured cells.
Canvas piecesSheet();
/// The game screen as the game lays it out: a figure of targets, a hint, pieces, controls;
/// in colour and, beside it, in greyscale.
Canvas gameMock();
/// A hint of every piece colour as the board shows it: at the game's hint opacity under a
/// figure of target cells, in colour and in grey.
Canvas hintsSheet();
/// Every screen and dialog composed from its pictures at the places the game puts them.
Canvas screensSheet();
/// Every other picture, scaled into labelled tiles.
Canvas picturesSheet();

}  // namespace lark::art
