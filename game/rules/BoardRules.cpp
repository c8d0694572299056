/*
 * Converts between pixel positions and board cells and works out what the pieces cover. Positions
 * are bottom-left corners with y growing upwards, while Cell rows count from the top, so rows are
 * flipped where the two meet. The win check reads each piece's cell from its corner, expands it
 * through the shape table and marks a grid. No state is kept between calls.
 */
#include "game/rules/BoardRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/rules/CubeShapes.h"

namespace board {

namespace {

// Column or row index of the first limit (midpoint between two edges) above value.
template <std::size_t N>
int nearestEdge(const std::array<int, N>& edges, float value) {
    // The edges must ascend. A value on a midpoint takes the higher edge: between columns 10 and
    // 80 the limit is 45, so 44.9 gives 0 and 45 gives 1.
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const int midpoint = (edges[i] + edges[i + 1]) / 2;  // whole points, as the board rounds
        if (value < static_cast<float>(midpoint))
            return static_cast<int>(i);
    }
    return static_cast<int>(N) - 1;
}

int wrapRotation(int rotation) {
    // The remainder keeps the sign of the left operand, so -1 stays -1 until 4 is added, giving 3.
    return ((rotation % 4) + 4) % 4;
}

}  // namespace

int quarterTurns(float degrees) {
    return wrapRotation(static_cast<int>(static_cast<double>(degrees) / 90.0));
}

std::vector<Cell> pieceCells(int pieceNo, int rotation, Cell ref) {
    std::vector<Cell> cells;
    if (!cubeInTable(pieceNo))
        return cells;
    const int* codes = kCubeShapeTable[pieceNo - 1][wrapRotation(rotation)];
    for (int slot = 0; slot < cubeCellCount(pieceNo); ++slot) {
        // Codes count rows upwards, hence the subtraction: code 12 at row 11, column 0 gives row
        // 10, column 2.
        const Cell cell{ref.row - codes[slot] / 10, ref.col + codes[slot] % 10};
        if (isOnBoard(cell) && std::find(cells.begin(), cells.end(), cell) == cells.end()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

bool pieceFitsOnBoard(int pieceNo, int rotation, Cell ref) {
    if (!cubeInTable(pieceNo))
        return false;
    const int* codes = kCubeShapeTable[pieceNo - 1][wrapRotation(rotation)];
    for (int slot = 0; slot < cubeCellCount(pieceNo); ++slot) {
        if (!isOnBoard({ref.row - codes[slot] / 10, ref.col + codes[slot] % 10}))
            return false;
    }
    return true;
}

Cell cellAtPosition(float x, float y) {
    // The cast truncates towards zero, so an x between -60 and 10 still gives column 0, not -1.
    const int col = static_cast<int>((static_cast<double>(x) - 10.0) / 70.0);
    const int row = static_cast<int>(11.0 - (static_cast<double>(y) - 198.0) / 70.0);
    return {row, col};
}

Position snapPosition(float x, float y, float imageWidth, float imageHeight, float rotation) {
    // An odd quarter turn swaps the sides: a 140 by 70 image at 90 degrees spans 1 column and 2
    // rows.
    const bool turned = static_cast<int>(rotation) % 180 != 0;
    const int width = static_cast<int>(imageWidth) / kCellPixels;
    const int height = static_cast<int>(imageHeight) / kCellPixels;
    // An image narrower than a cell still spans one column; none spans more than the board.
    const int columnsSpanned = std::clamp(turned ? height : width, 1, kColumns);
    const int rowsSpanned = std::clamp(turned ? width : height, 1, kRows);

    int col = nearestEdge(kColumnX, x);
    // The position is the left edge, so a piece three columns wide can start no further right than
    // column 7.
    col = std::min(col, kColumns - columnsSpanned);
    int rowIndex = nearestEdge(kRowY, y);
    rowIndex = std::min(rowIndex, kRows - rowsSpanned);
    return {kColumnX[static_cast<std::size_t>(col)], kRowY[static_cast<std::size_t>(rowIndex)]};
}

std::array<float, 2> anchorForRotation(float rotation) {
    switch (wrapRotation(static_cast<int>(rotation) / 90)) {
        case 1:
            return {1.0F, 0.0F};
        case 2:
            return {1.0F, 1.0F};
        case 3:
            return {0.0F, 1.0F};
        default:
            return {0.0F, 0.0F};
    }
}

bool isTap(int touchStartX, int touchStartY, float x, float y) {
    return std::fabs(static_cast<float>(touchStartX) - x) <= 20.0F &&
           std::fabs(static_cast<float>(touchStartY) - y) <= 20.0F;
}

bool isWinCheck(const TextGrid& logicMap, std::span<const PieceState> pieces) {
    std::array<std::array<bool, kColumns>, kRows> covered{};
    for (const PieceState& piece : pieces) {
        const Cell ref = cellAtPosition(piece.x, piece.y);
        for (const Cell cell : pieceCells(piece.pieceNo, quarterTurns(piece.rotation), ref)) {
            // pieceCells has already dropped cells off the board, so both indexes are in range.
            covered[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)] = true;
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const auto rr = static_cast<std::size_t>(r);
            const auto cc = static_cast<std::size_t>(c);
            if (logicMap[rr][cc] == "100" && !covered[rr][cc])
                return false;
        }
    }
    return true;
}

}  // namespace board
