// The committed pictures, decoded: pieces fill exactly their cells, the target cell lets a
// hint beneath it show while reading darker than the board, and a hint's outline reads
// through the target cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/content/AssetList.h"
#include "game/play/Hints.h"
#include "game/rules/CubeShapes.h"
#include "tests/tools/assetgen/PngReader.h"

namespace {

namespace fs = std::filesystem;
using lark::art::Rgba;

const fs::path kAssets = LARKSPAN_ASSET_DIR;
constexpr int kCell = 70;

// Rotation-0 cells of a piece as (column, row from the top) flags in its picture.
struct Cells {
    int columns = 1, rows = 1;
    bool filled[5][5] = {};
};

Cells cellsOf(int piece) {
    Cells cells;
    if (!cubeHasShape(piece)) {
        cells.filled[0][0] = true;
        return cells;
    }
    const int count = cubeCellCount(piece);
    for (int s = 0; s < count; ++s) {
        const int code = kCubeShapeTable[piece - 1][0][s];
        cells.rows = std::max(cells.rows, code / 10 + 1);
        cells.columns = std::max(cells.columns, code % 10 + 1);
    }
    for (int s = 0; s < count; ++s) {
        const int code = kCubeShapeTable[piece - 1][0][s];
        cells.filled[cells.rows - 1 - code / 10][code % 10] = true;
    }
    return cells;
}

int luminance(Rgba c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

void expectCellsMatch(const std::string& name, const Cells& cells, int minFilledAlpha) {
    const auto picture = larktest::readPng(kAssets / name);
    ASSERT_TRUE(picture.has_value()) << name;
    ASSERT_EQ(picture->width(), cells.columns * kCell) << name;
    ASSERT_EQ(picture->height(), cells.rows * kCell) << name;
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.columns; ++c) {
            const int x = c * kCell, y = r * kCell;
            if (cells.filled[r][c]) {
                // The middle and a point near the corner, inside the rounded outline.
                for (const int inset : {kCell / 2, 12}) {
                    EXPECT_GE(picture->at(x + inset, y + inset).a, minFilledAlpha)
                        << name << " cell " << r << "," << c;
                }
                continue;
            }
            // Nothing of the neighbours reaches into an empty cell, not even at its corners.
            const int near = 3, far = kCell - 1 - near;
            for (const auto& [u, v] : {std::pair{kCell / 2, kCell / 2},
                                       {near, near},
                                       {far, near},
                                       {near, far},
                                       {far, far}}) {
                EXPECT_EQ(picture->at(x + u, y + v).a, 0)
                    << name << " empty cell " << r << "," << c;
            }
        }
    }
}

// Where filled cells meet, inside the shape, no outline is drawn: the seam is no darker
// than a bevel, and the point where four cells meet shows no dark dot.
void expectNoOutlineInside(const std::string& name, const Cells& cells) {
    const auto picture = larktest::readPng(kAssets / name);
    ASSERT_TRUE(picture.has_value()) << name;
    auto filled = [&](int r, int c) {
        return r >= 0 && c >= 0 && r < cells.rows && c < cells.columns && cells.filled[r][c];
    };
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.columns; ++c) {
            if (!filled(r, c)) {
                continue;
            }
            const int face = luminance(picture->at(c * kCell + kCell / 2, r * kCell + kCell / 2));
            std::vector<std::pair<int, int>> inner;
            if (filled(r, c + 1)) {
                inner.emplace_back((c + 1) * kCell, r * kCell + kCell / 2);
            }
            if (filled(r + 1, c)) {
                inner.emplace_back(c * kCell + kCell / 2, (r + 1) * kCell);
            }
            if (filled(r, c + 1) && filled(r + 1, c) && filled(r + 1, c + 1)) {
                inner.emplace_back((c + 1) * kCell, (r + 1) * kCell);
            }
            for (const auto& [x, y] : inner) {
                for (const int d : {-1, 0}) {
                    EXPECT_GE(2 * luminance(picture->at(x + d, y + d)), face)
                        << name << " at " << x + d << "," << y + d;
                }
            }
        }
    }
}

TEST(ShippedPieces, AreOpaqueOnTheirCellsAndClearElsewhere) {
    for (int piece = 1; piece <= kCubeShapeRows; ++piece) {
        expectCellsMatch(lark::pieceImageName(piece), cellsOf(piece), 255);
    }
}

TEST(ShippedPieces, ShowNoOutlineWhereTheirCellsMeet) {
    for (int piece = 1; piece <= kCubeShapeRows; ++piece) {
        expectNoOutlineInside(lark::pieceImageName(piece), cellsOf(piece));
    }
}

TEST(ShippedHints, CoverTheSameCellsAsTheirPieces) {
    for (int piece = 1; piece <= kCubeShapeRows; ++piece) {
        expectCellsMatch(lark::hintImageName(piece), cellsOf(piece), 120);
    }
}

Rgba over(Rgba top, Rgba under) {
    auto ch = [&](int t, int u) {
        return static_cast<std::uint8_t>((t * top.a + u * (255 - top.a)) / 255);
    };
    return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), 255};
}

TEST(ShippedTargetCell, ShowsWhatLiesBeneathAndReadsDarkInGrey) {
    const auto target = larktest::readPng(kAssets / lark::pieceImageName(100));
    ASSERT_TRUE(target.has_value());
    const Rgba middle = target->at(kCell / 2, kCell / 2);
    EXPECT_GT(middle.a, 40);
    EXPECT_LT(middle.a, 210) << "a hint under the target would not show";
    // On a white board cell the target is clearly darker, even without colour.
    const Rgba boardCell{248, 250, 255, 255};
    EXPECT_GT(luminance(boardCell) - luminance(over(middle, boardCell)), 60);
    // A hint beneath changes what the target shows.
    const Rgba hintColour{255, 99, 88, 150};
    EXPECT_NE(over(middle, over(hintColour, boardCell)).r, over(middle, boardCell).r);
}

// A hint lies under the target cells at the hint opacity. Walking in from each outer edge of
// its cells, past the target's nearly opaque rim, the board shows a band far darker than an
// empty target cell, and inside it a line much lighter than the band: an outline, whatever
// the piece's colour, in grey too.
TEST(ShippedHints, OutlineReadsThroughTheTargetInEveryColour) {
    const auto target = larktest::readPng(kAssets / lark::pieceImageName(100));
    ASSERT_TRUE(target.has_value());
    const Rgba boardCell{248, 250, 255, 255};
    int pastRim = 0;
    while (pastRim < kCell / 2 && target->at(pastRim, kCell / 2).a < 200)
        ++pastRim;  // the gap between cells
    while (pastRim < kCell / 2 && target->at(pastRim, kCell / 2).a >= 200)
        ++pastRim;
    ASSERT_LT(pastRim, 12) << "the target's rim hides most of the cell";
    for (int piece = 1; piece <= kCubeShapeRows; ++piece) {
        const auto hint = larktest::readPng(kAssets / lark::hintImageName(piece));
        ASSERT_TRUE(hint.has_value()) << piece;
        const Cells cells = cellsOf(piece);
        const auto shown = [&](int x, int y, int u, int v) {
            Rgba h = hint->at(x, y);
            h.a = static_cast<std::uint8_t>(h.a * kHintOpacity / 255);
            return luminance(over(target->at(u, v), over(h, boardCell)));
        };
        for (int r = 0; r < cells.rows; ++r) {
            for (int c = 0; c < cells.columns; ++c) {
                const bool leftOpen = c == 0 || !cells.filled[r][c - 1];
                const bool topOpen = r == 0 || !cells.filled[r - 1][c];
                for (const bool fromLeft : {true, false}) {
                    if (!cells.filled[r][c] || !(fromLeft ? leftOpen : topOpen))
                        continue;
                    // Luminance of the board against an empty target along the walk.
                    int darkest = 0;
                    std::size_t darkestAt = 0;
                    std::vector<int> difference;
                    for (int d = pastRim; d < kCell / 2; ++d) {
                        const int u = fromLeft ? d : kCell / 2, v = fromLeft ? kCell / 2 : d;
                        const int empty = luminance(over(target->at(u, v), boardCell));
                        difference.push_back(shown(c * kCell + u, r * kCell + v, u, v) - empty);
                        if (difference.back() < darkest) {
                            darkest = difference.back();
                            darkestAt = difference.size() - 1;
                        }
                    }
                    const int lightest = *std::max_element(
                        difference.begin() + static_cast<long>(darkestAt), difference.end());
                    EXPECT_LE(darkest, -55) << "hint " << piece << " cell " << r << "," << c
                                            << (fromLeft ? " from the left" : " from the top");
                    EXPECT_GE(lightest - darkest, 50)
                        << "hint " << piece << " cell " << r << "," << c
                        << (fromLeft ? " from the left" : " from the top");
                }
            }
        }
    }
}

// The how-to-play picture is a dialog: outside its dark rim only its soft shadow shows.
TEST(ShippedTraining, DrawsNothingPastItsDialogsRim) {
    const auto training = larktest::readPng(kAssets / "images/Training.png");
    ASSERT_TRUE(training.has_value());
    // The panel lies at least 6 pixels in from each side.
    constexpr int kInset = 6;
    int past = 0;
    for (int y = 0; y < training->height(); ++y) {
        for (int x = 0; x < training->width(); ++x) {
            const bool outside = x < kInset || y < kInset || x >= training->width() - kInset ||
                                 y >= training->height() - kInset;
            past += outside && training->at(x, y).a > 100 ? 1 : 0;
        }
    }
    EXPECT_EQ(past, 0);
}

}  // namespace
