#pragma once

/// Makes one stage from a figure: covers it with catalogue pieces whose cover is the answer
/// and leaves few other ways to win, chooses how each piece starts (turned), lays the
/// pieces out above the figure, and measures the stage as the game will read it.

#include <optional>
#include <string>
#include <vector>

#include "CoverSearch.h"
#include "Figures.h"
#include "StageMetrics.h"
#include "game/rules/BoardRules.h"

namespace stagegen {

/// How one zone's stages are made.
struct ZoneStyle {
    CoverRules cover;
    double turnWeight[4] = {1, 0, 0, 0};      ///< how often a piece starts 0-3 turns away
    double stackChance = 0;                   ///< chance that two pieces share a start cell
    int mostWays = stagecheck::kSolutionCap;  ///< a figure left with more ways is not used
};

/// One piece of a made stage.
struct MadePiece {
    int startNo = 0;  ///< the number in logicMap (unturned look at the start)
    board::Cell start;
    int answerNo = 0;  ///< the number in ansMap (the look once solved)
    board::Cell answerRef;
    int turns = 0;  ///< quarter turns from the start look to the solved look
};

/// A finished stage.
struct MadeStage {
    figures::Figure figure;
    std::vector<board::Cell> targets;
    std::vector<MadePiece> pieces;
    stagecheck::StageMetrics metrics;  ///< measured on the written stage

    /// The 12 board rows of the stage block (30 cells each, no line ends).
    std::vector<std::string> boardRows() const;
};

/// Makes a stage from the figure, or nothing when no cover with few enough ways or no
/// layout was found.
std::optional<MadeStage> makeStage(const figures::Figure& figure, const ZoneStyle& style,
                                   Random& random);

}  // namespace stagegen
