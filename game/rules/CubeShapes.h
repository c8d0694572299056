#pragma once

/// The piece catalogue: cell codes of every piece number in its four rotations.

/// Rows in the table: piece numbers 1 to 87 (index = number - 1).
inline constexpr int kCubeShapeRows = 87;

/// Cell codes [piece - 1][rotation][slot]; code = 10 * rows up + columns right.
extern const int kCubeShapeTable[kCubeShapeRows][4][5];

/// For each piece, the piece whose rotation 0 equals this piece's rotation 1 (0 when shapeless).
extern const int kCubeTurnedOnce[kCubeShapeRows];

/// Cell count of a piece number by the catalogue's rule; 5 for numbers outside 1 to 87.
constexpr int cubeCellCount(int pieceNo) {
    if (pieceNo == 1)
        return 1;
    if (pieceNo >= 2 && pieceNo <= 3)
        return 2;
    if (pieceNo >= 4 && pieceNo <= 9)
        return 3;
    if (pieceNo >= 10 && pieceNo <= 28)
        return 4;
    return 5;
}

/// True for the numbers that have a row in the table (1 to 87).
constexpr bool cubeInTable(int pieceNo) {
    return pieceNo >= 1 && pieceNo <= kCubeShapeRows;
}

/// True for the pieces that have a real shape: 1 to 67 and 84 to 87.
constexpr bool cubeHasShape(int pieceNo) {
    return (pieceNo >= 1 && pieceNo <= 67) || (pieceNo >= 84 && pieceNo <= 87);
}
