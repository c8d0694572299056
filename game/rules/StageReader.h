#pragma once

/// A stage as the game builds it from a stage table: the three grids and the sprites the
/// setup would make, with their tags, in the setup's scan order (bottom row first, then
/// left to right). Plain data, so tools and tests see exactly what the game would.

#include <string>
#include <vector>

#include "game/rules/BoardRules.h"
#include "game/rules/HCSVFile.h"

namespace board {

/// Rows one stage block takes in a stage file: a header row and twelve board rows.
inline constexpr int kStageBlockRows = 13;
/// Stages on one page of the stage selection.
inline constexpr int kStagesPerPage = 20;
/// Pages the stage selection holds per zone; stages past them are never offered.
inline constexpr int kMaxPages = 25;
/// First tag of each sprite family.
inline constexpr int kPieceTagBase = 100;
inline constexpr int kTargetTagBase = 200;
inline constexpr int kHintTagBase = 300;
inline constexpr int kBackdropTagBase = 400;
/// Most sprites of one family a stage may make: tags are blocks of 100, so a 100th piece
/// would take the first target's tag.
inline constexpr int kMaxPerFamily = 99;

/// Integer grid, as backdropMap is kept.
using IntGrid = std::array<std::array<int, kColumns>, kRows>;

/// A movable piece: its tag, number (as the sprite gets it) and start cell.
struct StagePiece {
    int tag = 0;
    int pieceNo = 0;
    Cell start;
};

/// A target cell sprite; exact is false when its text reads as 100 but is not "100",
/// so the win check never looks at it.
struct StageTarget {
    int tag = 0;
    Cell cell;
    bool exact = true;
};

/// A fixed backdrop picture.
struct StageBackdrop {
    int tag = 0;
    Cell cell;
    int value = 0;
};

/// One entry of the hint list: the piece number shown unturned with its reference cell here.
struct StageAnswer {
    int pieceNo = 0;
    Cell cell;
};

/// One stage as the setup reads it.
struct Stage {
    int requested = 0;  ///< the stage asked for
    int stageNo = 0;    ///< what its header cell reads as (0 when empty)
    TextGrid logicMap;
    TextGrid ansMap;
    IntGrid backdropMap{};
    std::vector<StageBackdrop> backdrops;  ///< tags 401, 402, ...
    std::vector<StagePiece> pieces;        ///< tags 101, 102, ...
    std::vector<StageTarget> targets;      ///< tags 201, 202, ...
    std::vector<Cell> rejectedCells;       ///< logicMap numbers above 100 (skipped)
    std::vector<StageAnswer> answers;      ///< the hint list, in hint order
    std::vector<Cell> rejectedAnswers;     ///< ansMap numbers outside 0-99 (skipped)
    /// Why nothing of the stage may be built (more of a family than tags allow); "" if none.
    /// A refused stage keeps its grids but makes no pictures, pieces, targets or hints.
    std::string refusal;

    /// True when the header names the stage asked for.
    bool headerMatches() const { return stageNo == requested; }
};

/// Table row of the header of a stage (13 (n - 1)).
long long stageHeaderRow(int stageNumber);

/// A cell of the table at any row number; "" outside it.
const char* tableCell(const HCSVFile& table, long long row, int col);

/// Reads stage stageNumber as the game's stage setup does (the header decides the block).
Stage readStage(const HCSVFile& table, int stageNumber);

/// Reads the block of stage blockNumber whatever its header says (stageNo still reads the
/// header); what the setup builds when the header names this block.
Stage readStageBlock(const HCSVFile& table, int blockNumber);

/// Pieces named by a cell "a_b": the first two non-empty parts, each its first word.
/// A part without a word names no piece. Numbers convert from 0.
std::vector<int> underscorePieces(const std::string& text);

/// Complete 20-stage pages, counted as the zone screen counts them, at most kMaxPages.
int countPages(const HCSVFile& table);
/// True for the rows countPages reads (each page's last header): a table read for its page
/// count alone needs no others.
bool isPageCountRow(int row);

/// True when every logicMap target is covered with the pieces at their start cells.
bool isWonAtStart(const Stage& stage);

}  // namespace board
