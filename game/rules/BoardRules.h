#pragma once

/// The board's rules as plain functions over plain data: geometry, the cells a piece
/// covers, the snap on release and the win check. The game scene, stagecheck, the stage
/// generator and the bot all call these; nothing here knows about sprites.

#include <array>
#include <span>
#include <string>
#include <vector>

namespace board {

/// Board rows (counted from the top) and columns (counted from the left).
inline constexpr int kRows = 12;
inline constexpr int kColumns = 10;
/// Size of one cell in screen pixels.
inline constexpr int kCellPixels = 70;

/// Left edge x of each column: 10 + 70 c.
inline constexpr std::array<int, kColumns> kColumnX = {10,  80,  150, 220, 290,
                                                       360, 430, 500, 570, 640};
/// Bottom edge y of row index k counted from the bottom: 198 + 70 k.
inline constexpr std::array<int, kRows> kRowY = {198, 268, 338, 408, 478, 548,
                                                 618, 688, 758, 828, 898, 968};

/// A board cell: row from the top (0-11), column from the left (0-9).
struct Cell {
    int row = 0;
    int col = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

/// True when the cell lies on the 12 x 10 board.
constexpr bool isOnBoard(Cell cell) {
    return cell.row >= 0 && cell.row < kRows && cell.col >= 0 && cell.col < kColumns;
}

/// Index 0-119 of a board cell, row-major from the top-left.
constexpr int cellIndex(Cell cell) {
    return cell.row * kColumns + cell.col;
}

/// Screen x of a column's left edge (the column must be on the board).
constexpr int cellX(int col) {
    return kColumnX[static_cast<std::size_t>(col)];
}
/// Screen y of a row's bottom edge, the row counted from the top (must be on the board).
constexpr int cellY(int row) {
    return kRowY[static_cast<std::size_t>(kRows - 1 - row)];
}

/// Rotation index 0-3 of a turn angle in degrees, as the win check takes it.
int quarterTurns(float degrees);

/// Cells a piece covers with its reference cell at ref. Cells off the board are left out;
/// a piece number outside 1-87 covers nothing. Each cell appears once.
std::vector<Cell> pieceCells(int pieceNo, int rotation, Cell ref);

/// True when the piece has a row in the table and every one of its cells is on the board.
bool pieceFitsOnBoard(int pieceNo, int rotation, Cell ref);

/// The cell under a piece's position (bottom-left corner of its reference cell), computed
/// exactly as the win check does; it may lie off the board.
Cell cellAtPosition(float x, float y);

/// A position in whole screen pixels.
struct Position {
    int x = 0;
    int y = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

/// Where a released piece snaps: the nearest column and row, then moved left and down so
/// its turned bounding box stays on the board.
Position snapPosition(float x, float y, float imageWidth, float imageHeight, float rotation);

/// Anchor point (fractions of the image) that keeps the turned image's bottom-left corner
/// at the position: (0,0), (1,0), (1,1), (0,1) for quarter turns 0-3.
std::array<float, 2> anchorForRotation(float rotation);

/// True when a release counts as a tap: the piece moved at most 20 pixels on both axes.
bool isTap(int touchStartX, int touchStartY, float x, float y);

/// Twelve rows of ten texts, as logicMap and ansMap are kept.
using TextGrid = std::array<std::array<std::string, kColumns>, kRows>;

/// One piece as the win check sees it: its number, position and turn angle.
struct PieceState {
    int pieceNo = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
};

/// True when no logicMap cell whose text is exactly "100" is left uncovered by the pieces.
/// Overlaps and cells off the targets are allowed; cells off the board are ignored.
bool isWinCheck(const TextGrid& logicMap, std::span<const PieceState> pieces);

}  // namespace board
