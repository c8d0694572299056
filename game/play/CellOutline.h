#pragma once

/// The outline around a set of board cells, drawn as thin bars along the edges the set does
/// not share with itself: the drop preview of a dragged piece and the keyboard's focus.

#include <vector>

#include "engine/core/Node.h"
#include "game/rules/BoardRules.h"

class CellOutline : public lark::Node {
  public:
    /// Bars `width` pixels wide, inside the cells' edge, over a darker rim of `rim` pixels
    /// (0 for none) so the line stands out on light and dark pieces alike.
    static CellOutline* create(lark::Color4B colour, float width, lark::Color4B rimColour,
                               float rim);
    /// Outlines these cells; none hides it.
    void show(const std::vector<board::Cell>& cells);
    const std::vector<board::Cell>& cells() const { return cells_; }

  private:
    void addBar(float x, float y, float w, float h, lark::Color4B colour);

    lark::Color4B colour_;
    lark::Color4B rimColour_;
    float width_ = 0;
    float rim_ = 0;
    std::vector<board::Cell> cells_;
};
