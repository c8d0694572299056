/*
 * Draws the contour of a group of board cells as child rectangles. show compares the new group
 * with the stored one, drops the old bars and, for each cell side without a neighbour in the
 * group, has addBar place a rectangle inside that side. Colours and widths are set once by create.
 */
#include "game/play/CellOutline.h"

#include <algorithm>

#include "engine/ui/ColorRect.h"

CellOutline* CellOutline::create(lark::Color4B colour, float width, lark::Color4B rimColour,
                                 float rim) {
    auto* outline = lark::createAutoreleased<CellOutline>();
    if (outline == nullptr)
        return nullptr;
    outline->colour_ = colour;
    outline->rimColour_ = rimColour;
    outline->width_ = width;
    outline->rim_ = rim;
    return outline;
}

void CellOutline::show(const std::vector<board::Cell>& cells) {
    // An unchanged list costs nothing; the same cells in another order count as a change and are
    // redrawn.
    if (cells == cells_)
        return;
    cells_ = cells;
    removeAllChildren();
    const auto has = [&cells](board::Cell cell) {
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    constexpr auto kCell = static_cast<float>(board::kCellPixels);
    // The rim first, the line over it; each pass draws the open edges of every cell.
    for (const bool rim : {true, false}) {
        // With width 4 and rim 2 the first pass draws 6-pixel bars and the second covers their
        // outer 4, leaving 2 pixels of rim inward.
        const float w = rim ? width_ + rim_ : width_;
        if (rim && rim_ <= 0)
            continue;
        const lark::Color4B colour = rim ? rimColour_ : colour_;
        for (const board::Cell cell : cells) {
            const auto x = static_cast<float>(board::cellX(cell.col));
            const auto y = static_cast<float>(board::cellY(cell.row));
            if (!has({cell.row - 1, cell.col}))
                addBar(x, y + kCell - w, kCell, w, colour);
            if (!has({cell.row + 1, cell.col}))
                addBar(x, y, kCell, w, colour);
            if (!has({cell.row, cell.col - 1}))
                addBar(x, y, w, kCell, colour);
            if (!has({cell.row, cell.col + 1}))
                addBar(x + kCell - w, y, w, kCell, colour);
        }
    }
}

void CellOutline::addBar(float x, float y, float w, float h, lark::Color4B colour) {
    auto* bar = lark::ColorRect::create(colour, {w, h});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(x, y);
    addChild(bar);
}
