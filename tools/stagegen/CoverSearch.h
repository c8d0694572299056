#pragma once

/// Finds a cover of a figure whose pieces cover it in as few ways as a zone asks: the best
/// of a few random covers, then reshaped a few neighbouring pieces at a time, each change
/// kept when it leaves no more ways to win.

#include <optional>
#include <span>
#include <vector>

#include "Tiler.h"

namespace stagegen {

/// How hard to look for a cover with few ways.
struct CoverRules {
    TileRules tiles;
    int randomCovers = 1;  ///< random covers tried; the search goes on from the best
    int reshapes = 0;      ///< reshaping steps at most
    int enoughWays = 1;    ///< the search stops once the pieces cover the figure this few ways
};

/// A cover and the number of ways its pieces cover the figure (identical pieces once).
struct Cover {
    std::vector<Placed> pieces;
    int ways = 0;
};

/// Ways the pieces cover exactly the targets, counted up to cap.
int countWays(std::span<const board::Cell> targets, std::span<const Placed> pieces, int cap);

/// The cover with the fewest ways found for the figure's marked cells, or nothing when
/// none was found.
std::optional<Cover> findCover(const Grid& figure, const CoverRules& rules, Random& random);

}  // namespace stagegen
