#pragma once

/// Makes one stage from a figure: covers it with catalogue pieces (the answer), chooses
/// how each piece starts (turned), lays the pieces out above the figure, and measures how
/// hard the result is with the solver.

#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "game/rules/BoardRules.h"

namespace stagegen {

/// How one zone's stages are made.
struct ZoneStyle {
    double sizeWeight[6] = {0, 1, 1, 1, 1, 1};  ///< preference for pieces of 1-5 cells
    double turnWeight[4] = {1, 0, 0, 0};        ///< how often a piece starts 0-3 turns away
    int minPieces = 2;
    int maxPieces = 4;
    double stackChance = 0;  ///< chance that two pieces share a start cell
};

/// One piece of a made stage.
struct MadePiece {
    int startNo = 0;  ///< the number in logicMap (unturned look at the start)
    board::Cell start;
    int answerNo = 0;  ///< the number in ansMap (the look once solved)
    board::Cell answerRef;
    int turns = 0;  ///< quarter turns from the start look to the solved look
};

/// How hard a stage is, as the solver sees it.
struct StageMeasures {
    int targets = 0;
    int pieces = 0;
    int pieceCells = 0;
    int turns = 0;              ///< quarter turns needed in all
    int fittingPlacements = 0;  ///< placements, over all pieces, lying wholly on the figure
    long long nodes = 0;        ///< solver nodes to the first cover
    int solutions = 0;          ///< covers found, up to a limit
    double difficulty = 0;      ///< one figure combining the above
};

/// A finished stage.
struct MadeStage {
    Figure figure;
    std::vector<board::Cell> targets;
    std::vector<MadePiece> pieces;
    StageMeasures measures;

    /// The 12 board rows of the stage block (30 cells each, no line ends).
    std::vector<std::string> boardRows() const;
};

/// Makes a stage from the figure, or nothing when no fitting cover or layout was found.
std::optional<MadeStage> makeStage(const Figure& figure, const ZoneStyle& style, Random& random);

}  // namespace stagegen
