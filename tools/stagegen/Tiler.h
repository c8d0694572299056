#pragma once

/// Covers a set of board cells with catalogue pieces: a depth-first search that tries the
/// pieces in a random order weighted by the zone's taste for piece sizes.

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "Shapes.h"
#include "game/rules/BoardRules.h"

namespace stagegen {

/// A mark per board cell (non-zero where a figure or a piece lies).
using Grid = std::array<std::array<int, board::kColumns>, board::kRows>;

/// The mark of one cell.
inline int& at(Grid& grid, board::Cell cell) {
    return grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}
/// The mark of one cell.
inline int get(const Grid& grid, board::Cell cell) {
    return grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}

/// A piece lying in a cover: its number (the look it shows) and its reference cell.
struct Placed {
    int pieceNo = 0;
    board::Cell ref;
    friend bool operator==(const Placed&, const Placed&) = default;
};

/// What a cover may be made of.
struct TileRules {
    double sizeWeight[6] = {0, 1, 1, 1, 1, 1};  ///< preference for pieces of 1-5 cells
    int minPieces = 1;
    int maxPieces = 4;
};

/// Covers every marked cell of region exactly with minPieces to maxPieces pieces; uses
/// counts the pieces of each turning family already in the stage, so the cover prefers
/// others. Nothing when no cover was found within the search's budget.
std::optional<std::vector<Placed>> tileRegion(const Grid& region, const TileRules& rules,
                                              std::map<int, int> uses, Random& random);

/// The board cells a placed piece covers.
std::vector<board::Cell> cellsOf(const Placed& piece);

}  // namespace stagegen
