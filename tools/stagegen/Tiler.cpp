/*
 * Fills a region of the board exactly with pieces by backtracking. A table built once holds the
 * shape of each usable piece number relative to its first cell in reading order. The search takes
 * the first bare cell of the region, tries the pieces there in a freshly drawn weighted order, and
 * recurses until nothing is bare or the node budget runs out. Coverage marks, placed pieces and
 * family counts change together on the way down and are undone together on the way back.
 */
#include "Tiler.h"

#include <algorithm>
#include <cmath>

#include "game/rules/CubeShapes.h"
#include "game/rules/StageSolver.h"

namespace stagegen {

namespace {

using board::Cell;

constexpr int kNodeLimit = 200000;

// One look (a piece number unturned) as offsets from its first cell in reading order.
struct Look {
    int pieceNo = 0;
    int cells = 0;
    std::vector<Cell> offsets;  // from the first cell
    Cell refOffset;             // the reference cell from the first cell
};

const std::vector<Look>& looks() {
    static const std::vector<Look> table = [] {
        std::vector<Look> out;
        for (int n = 1; n <= kCubeShapeRows; ++n) {
            if (!cubeHasShape(n))
                continue;
            std::vector<Cell> cells =
                board::pieceCells(n, 0, {4, 0});  // any ref that keeps it on the board
            std::sort(cells.begin(), cells.end(), [](Cell a, Cell b) {
                return a.row != b.row ? a.row < b.row : a.col < b.col;
            });
            // After the sort, cells[0] is the leftmost cell of the top row, so row offsets are
            // never negative but column offsets can be. With the reference at {4, 0} and a first
            // cell at {3, 1}, refOffset is {1, -1}.
            Look look{n, static_cast<int>(cells.size()), {}, {4 - cells[0].row, 0 - cells[0].col}};
            for (const Cell cell : cells)
                look.offsets.push_back({cell.row - cells[0].row, cell.col - cells[0].col});
            out.push_back(look);
        }
        return out;
    }();
    return table;
}

class Tiler {
  public:
    Tiler(const Grid& region, const TileRules& rules, std::map<int, int> uses, Random& random)
        : region_(region), rules_(rules), random_(random), uses_(std::move(uses)) {}

    std::optional<std::vector<Placed>> run() {
        Grid covered{};
        if (!search(covered))
            return std::nullopt;
        return placed_;
    }

  private:
    std::vector<const Look*> order() {
        std::vector<std::pair<double, const Look*>> keyed;
        for (const Look& look : looks()) {
            double weight = rules_.sizeWeight[look.cells];
            // A size weight of 2.0 falls to 0.8 after one use of the family and to 0.5 after two.
            weight /= 1.0 + 1.5 * uses_[board::turningFamily(look.pieceNo)];  // vary the pieces
            // Keeps the division below finite; a piece of weight 0 is still tried, but nearly
            // always last.
            if (weight <= 0)
                weight = 1e-6;
            // The logarithm is negative, so a large weight pulls the key towards zero and the
            // piece towards the front of the descending sort. The 1e-12 avoids log(0).
            keyed.emplace_back(std::log(random_.unit() + 1e-12) / weight, &look);
        }
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<const Look*> out;
        out.reserve(keyed.size());
        for (const auto& entry : keyed)
            out.push_back(entry.second);
        return out;
    }

    // Anchoring on the first bare cell loses no cover: the cells before it are taken or outside
    // the region, so whichever piece covers it must have it as its own first cell.
    bool search(Grid& covered) {
        if (++nodes_ > kNodeLimit)
            return false;
        std::optional<Cell> first;
        for (int r = 0; r < board::kRows && !first; ++r) {
            for (int c = 0; c < board::kColumns && !first; ++c) {
                if (get(region_, {r, c}) != 0 && at(covered, {r, c}) == 0)
                    first = Cell{r, c};
            }
        }
        if (!first)
            return static_cast<int>(placed_.size()) >= rules_.minPieces;
        if (static_cast<int>(placed_.size()) >= rules_.maxPieces)
            return false;
        for (const Look* look : order()) {
            if (!fits(*look, *first, covered))
                continue;
            mark(*look, *first, covered, 1);
            placed_.push_back(
                {look->pieceNo,
                 {first->row + look->refOffset.row, first->col + look->refOffset.col}});
            ++uses_[board::turningFamily(look->pieceNo)];
            if (search(covered))
                return true;
            --uses_[board::turningFamily(look->pieceNo)];
            placed_.pop_back();
            mark(*look, *first, covered, 0);
            // Without this, each level still open would go on trying its remaining pieces after
            // the budget is spent.
            if (nodes_ > kNodeLimit)
                return false;
        }
        return false;
    }

    bool fits(const Look& look, Cell first, Grid& covered) const {
        for (const Cell offset : look.offsets) {
            const Cell cell{first.row + offset.row, first.col + offset.col};
            // The board test must come first, because get and at index the grid unchecked.
            if (!board::isOnBoard(cell) || get(region_, cell) == 0 || at(covered, cell) != 0)
                return false;
        }
        return true;
    }

    static void mark(const Look& look, Cell first, Grid& covered, int value) {
        for (const Cell offset : look.offsets)
            at(covered, {first.row + offset.row, first.col + offset.col}) = value;
    }

    const Grid& region_;
    const TileRules& rules_;
    Random& random_;
    std::map<int, int> uses_;
    std::vector<Placed> placed_;
    int nodes_ = 0;
};

}  // namespace

std::optional<std::vector<Placed>> tileRegion(const Grid& region, const TileRules& rules,
                                              std::map<int, int> uses, Random& random) {
    return Tiler(region, rules, std::move(uses), random).run();
}

std::vector<board::Cell> cellsOf(const Placed& piece) {
    return board::pieceCells(piece.pieceNo, 0, piece.ref);
}

}  // namespace stagegen
