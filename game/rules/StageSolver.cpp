#include "game/rules/StageSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <map>

#include "game/rules/CubeShapes.h"

namespace board {

namespace {

constexpr int kCells = kRows * kColumns;

// 120 board cells as two machine words.
struct Bits {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    void set(int index) {
        if (index < 64) {
            low |= std::uint64_t{1} << index;
        } else {
            high |= std::uint64_t{1} << (index - 64);
        }
    }
    bool empty() const { return (low | high) == 0; }
    int count() const { return std::popcount(low) + std::popcount(high); }
    Bits operator&(const Bits& o) const { return {low & o.low, high & o.high}; }
    Bits without(const Bits& o) const { return {low & ~o.low, high & ~o.high}; }
};

template <typename Visit>
void forEachBit(const Bits& bits, Visit visit) {
    for (std::uint64_t w = bits.low; w != 0; w &= w - 1)
        visit(std::countr_zero(w));
    for (std::uint64_t w = bits.high; w != 0; w &= w - 1)
        visit(64 + std::countr_zero(w));
}

// A piece's look as a 5 x 5 mask of (rows up, columns right) offsets.
using ShapeMask = std::uint32_t;

ShapeMask shapeMask(int pieceNo, int rotation) {
    ShapeMask mask = 0;
    const int* codes = kCubeShapeTable[pieceNo - 1][rotation];
    for (int slot = 0; slot < cubeCellCount(pieceNo); ++slot) {
        mask |= ShapeMask{1} << ((codes[slot] / 10) * 5 + codes[slot] % 10);
    }
    return mask;
}

struct GroupPlacement {
    Bits bits;
    ShapeMask shape = 0;
    Cell ref;
};

// Pieces with the same set of looks are interchangeable in the search.
struct Group {
    int cells = 0;
    int available = 0;
    std::vector<int> members;  // input piece indices
    std::vector<ShapeMask> shapes;
    std::vector<GroupPlacement> placements;       // usable in the search
    std::array<std::vector<int>, kCells> byCell;  // usable placements per cell
    int boardPlacements = 0;
    int fittingPlacements = 0;
};

std::vector<ShapeMask> distinctLooks(int pieceNo) {
    std::vector<ShapeMask> looks;
    for (int r = 0; r < 4; ++r) {
        const ShapeMask mask = shapeMask(pieceNo, r);
        if (std::find(looks.begin(), looks.end(), mask) == looks.end())
            looks.push_back(mask);
    }
    std::sort(looks.begin(), looks.end());
    return looks;
}

// Bits of a look with its reference cell at ref, or nothing when a cell leaves the board.
std::optional<Bits> placeLook(ShapeMask shape, Cell ref) {
    Bits bits;
    for (int bit = 0; bit < 25; ++bit) {
        if ((shape >> bit & 1U) == 0)
            continue;
        const Cell cell{ref.row - bit / 5, ref.col + bit % 5};
        if (!isOnBoard(cell))
            return std::nullopt;
        bits.set(cellIndex(cell));
    }
    return bits;
}

class Search {
  public:
    Search(std::vector<Group>& groups, const SolveLimits& limits)
        : groups_(groups), limits_(limits) {}

    void run(Bits uncovered, int remainingCells) {
        visit(uncovered, uncovered.count(), remainingCells);
    }

    std::int64_t nodes = 0;
    int solutions = 0;
    bool gaveUp = false;
    std::vector<std::pair<int, int>> firstSolution;  // (group, placement)

  private:
    bool usable(const Group& group, const GroupPlacement& p, const Bits& uncovered,
                int slack) const {
        return group.cells - (p.bits & uncovered).count() <= slack;
    }

    // The uncovered target with the fewest usable placements, and that number.
    std::pair<int, int> mostConstrained(const Bits& uncovered, int slack) const {
        int bestCell = -1;
        int best = INT_MAX;
        forEachBit(uncovered, [&](int cell) {
            if (best == 0)
                return;
            int options = 0;
            for (const Group& group : groups_) {
                if (group.available == 0)
                    continue;
                for (const int index : group.byCell[static_cast<std::size_t>(cell)]) {
                    if (usable(group, group.placements[static_cast<std::size_t>(index)], uncovered,
                               slack))
                        ++options;
                    if (options >= best)
                        break;
                }
                if (options >= best)
                    break;
            }
            if (options < best) {
                best = options;
                bestCell = cell;
            }
        });
        return {bestCell, best};
    }

    // Returns true when the search must stop.
    bool visit(const Bits& uncovered, int uncoveredCount, int remainingCells) {
        if (++nodes > limits_.maxNodes) {
            gaveUp = true;
            return true;
        }
        if (uncoveredCount == 0) {
            if (++solutions == 1)
                firstSolution = stack_;
            return solutions >= limits_.maxSolutions;
        }
        const int slack = remainingCells - uncoveredCount;
        if (slack < 0)
            return false;
        const auto [cell, options] = mostConstrained(uncovered, slack);
        if (options == 0)
            return false;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            Group& group = groups_[g];
            if (group.available == 0)
                continue;
            for (const int index : group.byCell[static_cast<std::size_t>(cell)]) {
                const GroupPlacement& p = group.placements[static_cast<std::size_t>(index)];
                const int gained = (p.bits & uncovered).count();
                if (group.cells - gained > slack)
                    continue;
                --group.available;
                stack_.emplace_back(static_cast<int>(g), index);
                const bool stop = visit(uncovered.without(p.bits), uncoveredCount - gained,
                                        remainingCells - group.cells);
                stack_.pop_back();
                ++group.available;
                if (stop)
                    return true;
            }
        }
        return false;
    }

    std::vector<Group>& groups_;
    const SolveLimits& limits_;
    std::vector<std::pair<int, int>> stack_;
};

std::vector<Group> makeGroups(std::span<const int> pieces) {
    std::map<std::vector<ShapeMask>, std::size_t> byLooks;
    std::vector<Group> groups;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!cubeInTable(pieces[i]))
            continue;  // covers nothing in the game either
        const std::vector<ShapeMask> looks = distinctLooks(pieces[i]);
        auto [it, added] = byLooks.try_emplace(looks, groups.size());
        if (added) {
            groups.emplace_back();
            groups.back().shapes = looks;
            groups.back().cells = std::popcount(looks.front());
        }
        Group& group = groups[it->second];
        group.members.push_back(static_cast<int>(i));
        ++group.available;
    }
    return groups;
}

void addPlacements(Group& group, const Bits& targets, int slack) {
    for (const ShapeMask shape : group.shapes) {
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                const std::optional<Bits> bits = placeLook(shape, {row, col});
                if (!bits)
                    continue;
                ++group.boardPlacements;
                const int onTargets = (*bits & targets).count();
                if (onTargets == group.cells)
                    ++group.fittingPlacements;
                if (onTargets == 0 || group.cells - onTargets > slack)
                    continue;
                const int index = static_cast<int>(group.placements.size());
                group.placements.push_back({*bits, shape, {row, col}});
                forEachBit(*bits & targets, [&](int cell) {
                    group.byCell[static_cast<std::size_t>(cell)].push_back(index);
                });
            }
        }
    }
}

Placement placementFor(int pieceNo, const GroupPlacement& p) {
    for (int r = 0; r < 4; ++r) {
        if (shapeMask(pieceNo, r) == p.shape)
            return {r, p.ref, turnedLook(pieceNo, r)};
    }
    return {0, p.ref, pieceNo};
}

}  // namespace

int turnedLook(int pieceNo, int rotation) {
    int look = pieceNo;
    for (int i = 0; i < ((rotation % 4) + 4) % 4; ++i) {
        if (!cubeInTable(look) || kCubeTurnedOnce[look - 1] == 0)
            return pieceNo;
        look = kCubeTurnedOnce[look - 1];
    }
    return look;
}

int turningFamily(int pieceNo) {
    int family = pieceNo;
    for (int r = 1; r < 4; ++r)
        family = std::min(family, turnedLook(pieceNo, r));
    return family;
}

SolveResult solveStage(std::span<const Cell> targets, std::span<const int> pieces,
                       const SolveLimits& limits) {
    SolveResult result;
    result.placements.assign(pieces.size(), std::nullopt);
    for (const int pieceNo : pieces)
        result.fits.push_back({pieceNo, 0, 0});

    Bits targetBits;
    for (const Cell cell : targets) {
        if (isOnBoard(cell))
            targetBits.set(cellIndex(cell));
    }
    std::vector<Group> groups = makeGroups(pieces);
    int totalCells = 0;
    for (const Group& group : groups)
        totalCells += group.cells * group.available;
    const int slack = totalCells - targetBits.count();
    for (Group& group : groups) {
        addPlacements(group, targetBits, slack);
        for (const int member : group.members) {
            result.fits[static_cast<std::size_t>(member)].boardPlacements = group.boardPlacements;
            result.fits[static_cast<std::size_t>(member)].fittingPlacements =
                group.fittingPlacements;
        }
    }

    Search search(groups, limits);
    search.run(targetBits, totalCells);
    result.nodes = search.nodes;
    result.solutions = search.solutions;
    if (search.solutions > 0) {
        result.status = SolveResult::Status::Solved;
    } else {
        result.status =
            search.gaveUp ? SolveResult::Status::GaveUp : SolveResult::Status::Unsolvable;
    }

    // Hand each group's chosen placements to its members in order.
    std::vector<std::size_t> nextMember(groups.size(), 0);
    for (const auto& [g, index] : search.firstSolution) {
        const Group& group = groups[static_cast<std::size_t>(g)];
        const int member = group.members[nextMember[static_cast<std::size_t>(g)]++];
        result.placements[static_cast<std::size_t>(member)] =
            placementFor(pieces[static_cast<std::size_t>(member)],
                         group.placements[static_cast<std::size_t>(index)]);
    }
    return result;
}

}  // namespace board
