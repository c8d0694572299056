#pragma once

/// The figures stages are drawn from: hand-drawn pictures, letters and words kept as ASCII
/// art. The stage generator draws on them; stagecheck names a stage's figure by them.

#include <span>
#include <string>
#include <vector>

#include "game/rules/BoardRules.h"

namespace figures {

/// A figure: its name and its rows, '#' for a target cell.
struct Figure {
    std::string name;
    std::vector<std::string> rows;

    /// Number of '#' cells.
    int cells() const;
    /// Widest row.
    int width() const;
    /// Number of rows.
    int height() const { return static_cast<int>(rows.size()); }
    /// The '#' cells as (row, column) from the top-left of the rows.
    std::vector<board::Cell> cellList() const;
    /// The cells as one text, the same wherever the figure lies (see shapeKey).
    std::string key() const;
};

/// A text naming a set of cells up to where they lie: the same figure anywhere on the
/// board gives the same text, any other figure another.
std::string shapeKey(std::span<const board::Cell> cells);

/// The 5-row picture of a letter or digit, or null when there is none.
const std::vector<std::string>* glyph(char letter);

/// Letters and digits in a 3 x 5 font (some letters wider), and small pictures.
std::vector<Figure> smallFigures();

/// The letters and digits drawn twice as wide, medium pictures and two-letter words.
std::vector<Figure> mediumFigures();

/// Large pictures.
std::vector<Figure> largeFigures();

/// The name of the catalogue figure these cells draw, wherever they lie; "" when they draw
/// none of them.
std::string figureName(std::span<const board::Cell> cells);

}  // namespace figures
