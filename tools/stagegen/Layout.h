#pragma once

/// Lays a stage's pieces out above its figure: each start cell after every target in the
/// order the game makes sprites, so a piece moved onto the figure is drawn above it.

#include <optional>

#include "Tiler.h"

namespace stagegen {

/// The free cells left above a figure, handed out piece by piece.
class Layout {
  public:
    /// targets marks the figure; topRow is its top row and lastColInTop the last target
    /// column on that row.
    Layout(const Grid& targets, int topRow, int lastColInTop)
        : targets_(targets), topRow_(topRow), lastColInTop_(lastColInTop) {}

    /// A free place with a clear border if possible, then a free place, else none.
    std::optional<board::Cell> place(int pieceNo);

    /// True when the piece may start at ref: on the board, off the figure, made after it.
    bool allowed(int pieceNo, board::Cell ref) const;

  private:
    bool free(int pieceNo, board::Cell ref, bool spaced) const;

    const Grid& targets_;
    Grid occupied_{};
    int topRow_;
    int lastColInTop_;
};

}  // namespace stagegen
