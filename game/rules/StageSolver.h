#pragma once

/// Finds where a stage's pieces can go so that every target cell is covered, without
/// looking at the stage's answer. Pieces may be turned, may overlap and may lie off the
/// targets (the game's win rule), but every cell must stay on the 12 x 10 board.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/rules/BoardRules.h"

namespace board {

/// Where one piece goes: its turn (0-3), its reference cell, and the piece number whose
/// unturned look matches that turn (what an answer map writes there).
struct Placement {
    int rotation = 0;
    Cell ref;
    int answerNo = 0;
};

/// How much room a piece has: placements on the board, and those lying wholly on targets.
struct PieceFit {
    int pieceNo = 0;
    int boardPlacements = 0;
    int fittingPlacements = 0;
};

/// Bounds on one search.
struct SolveLimits {
    std::int64_t maxNodes = 20'000'000;  ///< give up after this many search nodes
    int maxSolutions = 1;                ///< stop after this many solutions
};

/// The outcome of a search.
struct SolveResult {
    enum class Status { Solved, Unsolvable, GaveUp };
    Status status = Status::Unsolvable;
    std::int64_t nodes = 0;  ///< search nodes visited
    int solutions = 0;       ///< solutions found (up to the limit; overlapping ones may repeat)
    /// For each input piece, where it goes in the first solution; none when it is not needed.
    std::vector<std::optional<Placement>> placements;
    /// For each input piece, its room on the board.
    std::vector<PieceFit> fits;
};

/// The number whose rotation 0 looks like pieceNo turned rotation times (pieceNo itself
/// when the table names no turned look).
int turnedLook(int pieceNo, int rotation);

/// Quarter turns clockwise from one look to another (0-3), or -1 when they are two pieces.
int turnsBetween(int fromNo, int toNo);

/// The smallest number among the looks of a piece: pieces with the same family are the
/// same piece turned.
int turningFamily(int pieceNo);

/// Searches for placements of pieces (numbers) covering every target.
SolveResult solveStage(std::span<const Cell> targets, std::span<const int> pieces,
                       const SolveLimits& limits = {});

}  // namespace board
