#pragma once

/// Hints: where each piece of a stage belongs, in the order the hint button reveals them,
/// and the answer cells whose numbers are out of range, which every scan past them reports.
/// The game scene's hint button (GameScene::menuOnBtnHint) is built on it in Hints.cpp.

#include <optional>
#include <vector>

#include "game/rules/StageReader.h"

/// Coins one hint costs.
inline constexpr int kHintPrice = 50;
/// Opacity of a hint picture: the board shows through it.
inline constexpr int kHintOpacity = 150;
/// Z-order of hint pictures: above the backdrop, below the pieces and target cells.
inline constexpr int kHintZOrder = 1;

class HintList {
  public:
    HintList() = default;
    /// The entries and the out-of-range cells of a stage as the stage reader found them.
    explicit HintList(const board::Stage& stage);

    /// The n-th entry (counting from 1), or none when the list is shorter.
    std::optional<board::StageAnswer> entry(int n) const;
    /// How many out-of-range cells a scan for the n-th entry passes: those before it in scan
    /// order, or all of them when there is no such entry.
    int rejectedBefore(int n) const;

  private:
    std::vector<board::StageAnswer> answers_;
    std::vector<board::Cell> rejected_;
};
