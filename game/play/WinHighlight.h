#pragma once

/// The moment between the winning move and the result: the covered figure outlined in gold
/// above the pieces, its cells brightened for a moment, so the finished figure is seen
/// before a dialog covers it.

#include <vector>

#include "engine/core/Node.h"
#include "game/rules/BoardRules.h"

class WinHighlight : public lark::Node {
  public:
    /// Lays the highlight of `figure` over the scene's board, in place of any shown.
    static void showOn(lark::Node& scene, const std::vector<board::Cell>& figure);
    /// Takes the scene's highlight away; nothing when none shows.
    static void removeFrom(lark::Node& scene);
    /// The scene's highlight, or null.
    static WinHighlight* of(const lark::Node& scene);
    /// The cells it outlines.
    const std::vector<board::Cell>& cells() const { return cells_; }

  private:
    std::vector<board::Cell> cells_;
};
