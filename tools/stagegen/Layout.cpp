/*
 * Finds start places for pieces by scanning the board from the top left. place tries each position
 * against allowed, for the board and the figure, and free, for pieces placed before, then marks
 * the cells it takes, so the order of calls shapes the layout.
 */
#include "Layout.h"

#include <algorithm>

#include "game/rules/CubeShapes.h"

namespace stagegen {

namespace {

// The tens digit of a table entry counts rows, so an entry of 21 needs a height of 3.
int boxHeight(int pieceNo) {
    int height = 0;
    for (int slot = 0; slot < cubeCellCount(pieceNo); ++slot)
        height = std::max(height, kCubeShapeTable[pieceNo - 1][0][slot] / 10 + 1);
    return height;
}

}  // namespace

std::optional<board::Cell> Layout::place(int pieceNo) {
    for (const bool spaced : {true, false}) {
        for (int top = 0; top < board::kRows; ++top) {
            for (int col = 0; col < board::kColumns; ++col) {
                const board::Cell ref{top + boxHeight(pieceNo) - 1, col};
                if (!allowed(pieceNo, ref) || !free(pieceNo, ref, spaced))
                    continue;
                for (const board::Cell cell : board::pieceCells(pieceNo, 0, ref))
                    at(occupied_, cell) = 1;
                return ref;
            }
        }
    }
    return std::nullopt;
}

bool Layout::allowed(int pieceNo, board::Cell ref) const {
    if (!board::pieceFitsOnBoard(pieceNo, 0, ref))
        return false;
    // With topRow_ 8 and lastColInTop_ 6, a ref at (8,7) passes while (8,6) and (9,0) fail.
    if (ref.row > topRow_ || (ref.row == topRow_ && ref.col <= lastColInTop_))
        return false;
    for (const board::Cell cell : board::pieceCells(pieceNo, 0, ref)) {
        if (get(targets_, cell) != 0)
            return false;
    }
    return true;
}

bool Layout::free(int pieceNo, board::Cell ref, bool spaced) const {
    for (const board::Cell cell : board::pieceCells(pieceNo, 0, ref)) {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (!spaced && (dr != 0 || dc != 0))
                    continue;
                // Corners are left out, so spaced pieces may still touch diagonally.
                if (spaced && dr != 0 && dc != 0)
                    continue;
                const board::Cell near{cell.row + dr, cell.col + dc};
                if (board::isOnBoard(near) && get(occupied_, near) != 0)
                    return false;
            }
        }
    }
    return true;
}

}  // namespace stagegen
