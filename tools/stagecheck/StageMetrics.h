#pragma once

/// How hard each stage of a file is for a person, measured on the stage exactly as the
/// game reads it: the solver's effort, the number of ways to win, the pieces' size, the
/// turning they need and the room they have. The stage generator orders stages by it and
/// stagecheck writes it out, so the figures always belong to the shipped files.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/StageReader.h"

namespace stagecheck {

/// Ways to win are counted up to this many; a stage at the cap has this many or more.
inline constexpr int kSolutionCap = 1000;

/// The measures of one stage.
struct StageMetrics {
    std::string figure;  ///< the catalogue figure the targets draw, or "shape"
    int targets = 0;
    int pieces = 0;
    int pieceCells = 0;
    int turns = 0;              ///< fewest taps that turn every piece to its look in the answer
    int fittingPlacements = 0;  ///< placements, over all pieces, lying wholly on the targets
    long long nodes = 0;        ///< most-constrained-first search nodes through every cover
    int solutions = 0;          ///< covers up to the cap, identical pieces counted once
    double difficulty = 0;      ///< one figure combining the above
};

/// Measures one stage, counting its covers up to cap.
StageMetrics measureStage(const board::Stage& stage, int cap = kSolutionCap);

/// The measures of every stage the file offers (its complete pages).
std::vector<StageMetrics> measureStageFile(std::string_view bytes, int cap = kSolutionCap);

/// The zone a stage file holds, by its name: "StageDataHard.csv" is "hard"; another name
/// is its stem.
std::string zoneOfFile(std::string_view path);

/// The heading of the metrics table.
std::string metricsHeading();

/// One zone's rows of the metrics table, one a stage.
std::string metricsRows(std::string_view zone, std::span<const StageMetrics> stages);

/// Spearman's rank correlation of two equally long series (ties share their mean rank);
/// 0 when either has no spread.
double spearman(std::span<const double> a, std::span<const double> b);

/// How many ways to win a zone's stages have, and how its difficulty follows the stage
/// number, as one line.
std::string solutionSummary(std::span<const StageMetrics> stages, int cap = kSolutionCap);

}  // namespace stagecheck
