#pragma once

/// Hints: what one costs and how its picture lies on the board. The play state keeps the
/// list in the order the hint button reveals it; the game scene's hint button
/// (GameScene::menuOnBtnHint) sells them in Hints.cpp.

/// Coins one hint costs.
inline constexpr int kHintPrice = 50;
/// Opacity of a hint picture: the board shows through it.
inline constexpr int kHintOpacity = 150;
/// Z-order of hint pictures: above the backdrop, below the pieces and target cells.
inline constexpr int kHintZOrder = 1;
