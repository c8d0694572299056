// Self-test of the piece table: every row must agree with the catalogue's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "game/rules/CubeShapes.h"

namespace {

using Offset = std::pair<int, int>;  // (rows up, columns right)

// Size column of the catalogue: columns x rows of rotation 0 (0 x 0 for the shapeless).
constexpr std::pair<int, int> kSize[kCubeShapeRows] = {
    {1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {1, 4}, {4, 1},
    {3, 2}, {2, 3}, {3, 2}, {2, 3}, {2, 3}, {3, 2}, {2, 3}, {3, 2}, {2, 3}, {3, 2}, {2, 3},
    {3, 2}, {2, 3}, {3, 2}, {2, 3}, {3, 2}, {2, 2}, {5, 1}, {1, 5}, {2, 4}, {4, 2}, {2, 4},
    {4, 2}, {2, 4}, {4, 2}, {2, 4}, {4, 2}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3},
    {3, 3}, {3, 3}, {3, 3}, {2, 3}, {3, 2}, {2, 3}, {3, 2}, {2, 3}, {3, 2}, {2, 3}, {3, 2},
    {4, 2}, {2, 4}, {4, 2}, {2, 4}, {4, 2}, {2, 4}, {4, 2}, {2, 4}, {3, 3}, {3, 3}, {3, 3},
    {3, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 3}, {3, 2}, {2, 3}, {3, 2}};

// Piece numbers start at 1 and table rows at 0. Nothing is range-checked here, so pieceNo must be
// in the table and rotation between 0 and 3. The result keeps the table's order and any
// duplicates, unlike cells().
std::vector<int> codes(int pieceNo, int rotation) {
    const int* row = kCubeShapeTable[pieceNo - 1][rotation];
    return {row, row + cubeCellCount(pieceNo)};
}

// A code holds rows up in its tens and columns right in its units: 12 is one row up, two columns
// right. The set ignores order and merges equal codes, so a duplicate shows up as a smaller size.
std::set<Offset> cells(int pieceNo, int rotation) {
    std::set<Offset> out;
    for (const int code : codes(pieceNo, rotation))
        out.insert({code / 10, code % 10});
    return out;
}

// A quarter turn clockwise on screen (y up), moved back so the box starts at (0, 0).
std::set<Offset> turnClockwise(const std::set<Offset>& shape) {
    // Each (up, right) becomes (-right, up). For the flat pair (0,0), (0,1) that gives (0,0),
    // (-1,0); subtracting the minimum of -1 from up yields (1,0), (0,0), an upright pair. Without
    // this shift the result could not equal a table row, whose codes are never negative.
    std::vector<Offset> turned;
    turned.reserve(shape.size());
    for (const auto& [up, right] : shape)
        turned.emplace_back(-right, up);
    int minUp = 99;
    int minRight = 99;
    for (const auto& [up, right] : turned) {
        minUp = std::min(minUp, up);
        minRight = std::min(minRight, right);
    }
    std::set<Offset> out;
    for (const auto& [up, right] : turned)
        out.insert({up - minUp, right - minRight});
    return out;
}

// Shapeless pieces are left out because their five equal codes would fail the distinct-cell and
// size checks.
std::vector<int> shapedPieces() {
    std::vector<int> out;
    for (int n = 1; n <= kCubeShapeRows; ++n) {
        if (cubeHasShape(n))
            out.push_back(n);
    }
    return out;
}

TEST(CubeShapes, CodesAreDistinctCellsWithSmallDigitsAndUnusedSlotsAreZero) {
    for (const int n : shapedPieces()) {
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(testing::Message() << "piece " << n << " rotation " << r);
            EXPECT_EQ(cells(n, r).size(), static_cast<std::size_t>(cubeCellCount(n)));
            for (const int code : codes(n, r)) {
                EXPECT_GE(code, 0);
                EXPECT_LE(code / 10, 4);
                EXPECT_LE(code % 10, 4);
            }
            // An unused slot holds 0, which is also the code of the reference cell, so a reader
            // must stop at cubeCellCount and cannot detect the end from the values.
            for (int slot = cubeCellCount(n); slot < 5; ++slot)
                EXPECT_EQ(kCubeShapeTable[n - 1][r][slot], 0);
        }
    }
}

// The step from rotation 3 back to 0 is included, so the four looks must form a closed cycle. As
// turnClockwise returns a box starting at (0, 0), each stored rotation must start there too.
TEST(CubeShapes, EachRotationIsThePreviousTurnedClockwise) {
    for (const int n : shapedPieces()) {
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(testing::Message()
                         << "piece " << n << " rotation " << r << " -> " << (r + 1) % 4);
            EXPECT_EQ(turnClockwise(cells(n, r)), cells(n, (r + 1) % 4));
        }
    }
}

TEST(CubeShapes, RotationZeroStartsAtTheReferenceCellAndMatchesItsSize) {
    for (const int n : shapedPieces()) {
        SCOPED_TRACE(testing::Message() << "piece " << n);
        // These are the limits of the bounding box, so the box starts at the reference cell,
        // though that cell itself may be empty. Sizes are the highest offset plus one: columns 0
        // to 2 give a width of 3.
        int minUp = 99, minRight = 99, maxUp = -1, maxRight = -1;
        for (const auto& [up, right] : cells(n, 0)) {
            minUp = std::min(minUp, up);
            minRight = std::min(minRight, right);
            maxUp = std::max(maxUp, up);
            maxRight = std::max(maxRight, right);
        }
        EXPECT_EQ(minUp, 0);
        EXPECT_EQ(minRight, 0);
        EXPECT_EQ(maxRight + 1, kSize[n - 1].first);
        EXPECT_EQ(maxUp + 1, kSize[n - 1].second);
    }
}

TEST(CubeShapes, TurnedOnceNamesThePieceThatLooksLikeRotationOne) {
    for (const int n : shapedPieces()) {
        SCOPED_TRACE(testing::Message() << "piece " << n);
        const int turned = kCubeTurnedOnce[n - 1];
        // This has to stop the test before cells() runs: an entry of 0, as shapeless pieces have,
        // would index row -1 of the table.
        ASSERT_TRUE(cubeHasShape(turned)) << turned;
        EXPECT_EQ(cubeCellCount(turned), cubeCellCount(n));
        EXPECT_EQ(cells(turned, 0), cells(n, 1));
    }
}

// These rows still report five cells, but all five codes are 0 and collapse into one offset. Being
// in the table and having a shape are therefore separate questions.
TEST(CubeShapes, ShapelessPiecesCoverOnlyTheirReferenceCell) {
    for (int n = 68; n <= 83; ++n) {
        EXPECT_FALSE(cubeHasShape(n));
        EXPECT_TRUE(cubeInTable(n));
        EXPECT_EQ(cubeCellCount(n), 5);
        EXPECT_EQ(kCubeTurnedOnce[n - 1], 0);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(cells(n, r), (std::set<Offset>{{0, 0}})) << n;
    }
}

TEST(CubeShapes, CatalogueEdgeCases) {
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cells(1, r), (std::set<Offset>{{0, 0}}));
        // Comparing codes rather than cells also demands the same order in every rotation of these
        // symmetric pieces.
        EXPECT_EQ(codes(28, r), codes(28, 0));
        EXPECT_EQ(codes(43, r), codes(43, 0));
    }
    // Pieces 6, 7, 9 and 8, in that order, are successive clockwise turns of one shape.
    EXPECT_EQ(cells(6, 1), cells(7, 0));
    EXPECT_EQ(cells(6, 2), cells(9, 0));
    EXPECT_EQ(cells(6, 3), cells(8, 0));
    EXPECT_EQ(codes(30, 1), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Numbers outside the table, such as 0, 88 and -1, also give a count of 5, so a count cannot prove
// that a piece exists; cubeInTable has to be asked.
TEST(CubeShapes, CountsAndRangesOutsideTheTable) {
    const std::pair<int, int> counts[] = {{1, 1},  {2, 2},  {3, 2},  {4, 3}, {9, 3},  {10, 4},
                                          {28, 4}, {29, 5}, {87, 5}, {0, 5}, {88, 5}, {-1, 5}};
    for (const auto& [n, k] : counts)
        EXPECT_EQ(cubeCellCount(n), k) << n;
    EXPECT_FALSE(cubeInTable(0));
    EXPECT_FALSE(cubeInTable(88));
    EXPECT_TRUE(cubeInTable(87));
    EXPECT_FALSE(cubeHasShape(68));
    EXPECT_TRUE(cubeHasShape(84));
}

}  // namespace
