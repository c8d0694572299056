/*
 * Looks for placements that cover all targets by depth-first search with backtracking. solveStage
 * puts pieces with equal sets of looks into one group, lists each group's useful placements and
 * files them under the target cells they cover. Search then takes the uncovered cell with the
 * fewest options, tries each option and recurses, while slack, the number of cells the remaining
 * pieces can waste, cuts hopeless branches. The groups' available counts and the stack change on
 * the way down and are restored on the way back. At the end, the first solution's placements are
 * dealt out to the input pieces.
 */
#include "game/rules/StageSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#include "game/rules/CubeShapes.h"

namespace board {

namespace {

constexpr int kCells = kRows * kColumns;

// Cells set in two words. The search counts at every node; on an x86 target without the
// popcount instruction std::popcount becomes a libgcc call, so count in registers there.
constexpr int countBits(std::uint64_t low, std::uint64_t high) {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__POPCNT__)
    constexpr std::uint64_t kPairs = 0x5555555555555555ULL;
    constexpr std::uint64_t kNibbles = 0x3333333333333333ULL;
    constexpr std::uint64_t kBytes = 0x0f0f0f0f0f0f0f0fULL;
    constexpr std::uint64_t kByteSum = 0x0101010101010101ULL;
    // Each pair of bits becomes its own count: 11 minus 01 leaves 10, which is 2.
    low -= (low >> 1) & kPairs;
    high -= (high >> 1) & kPairs;
    // Each nibble holds at most 4 per word, so both words fit in one before bytes are formed.
    std::uint64_t sum =
        (low & kNibbles) + ((low >> 2) & kNibbles) + (high & kNibbles) + ((high >> 2) & kNibbles);
    // A nibble may hold 8 by now and two of them make 16, so each is masked before the addition,
    // not after. The multiplication then adds all eight bytes into the top one, where the largest
    // total, 128, still fits.
    sum = (sum & kBytes) + ((sum >> 4) & kBytes);
    return static_cast<int>((sum * kByteSum) >> 56);
#else
    return std::popcount(low) + std::popcount(high);
#endif
}

static_assert(countBits(0, 0) == 0);
static_assert(countBits(~std::uint64_t{0}, ~std::uint64_t{0}) == 128);
static_assert(countBits(0x8000000000000001ULL, 0xf0ULL) == 6);

// 120 board cells as two machine words.
struct Bits {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    // index must be 0 to 127. The split is needed because shifting a 64-bit word by 64 or more is
    // undefined.
    void set(int index) {
        if (index < 64) {
            low |= std::uint64_t{1} << index;
        } else {
            high |= std::uint64_t{1} << (index - 64);
        }
    }
    int count() const { return countBits(low, high); }
    Bits operator&(const Bits& o) const { return {low & o.low, high & o.high}; }
    Bits without(const Bits& o) const { return {low & ~o.low, high & ~o.high}; }
};

// Visits indices in rising order; w &= w - 1 drops the lowest set bit. The visitor cannot end the
// walk early.
template <typename Visit>
void forEachBit(const Bits& bits, Visit visit) {
    for (std::uint64_t w = bits.low; w != 0; w &= w - 1)
        visit(std::countr_zero(w));
    for (std::uint64_t w = bits.high; w != 0; w &= w - 1)
        visit(64 + std::countr_zero(w));
}

// A piece's look as a 5 x 5 mask of (rows up, columns right) offsets.
using ShapeMask = std::uint32_t;
constexpr int kShapeSide = 5;
constexpr int kMaxLooks = 4;

// Codes hold rows up in the tens and columns right in the units: 12 sets bit 1 * 5 + 2 = 7. The
// table is indexed without a check, so pieceNo must be in it.
ShapeMask shapeMask(int pieceNo, int rotation) {
    ShapeMask mask = 0;
    const int* codes = kCubeShapeTable[pieceNo - 1][rotation];
    for (int slot = 0; slot < cubeCellCount(pieceNo); ++slot) {
        mask |= ShapeMask{1} << ((codes[slot] / 10) * kShapeSide + codes[slot] % 10);
    }
    return mask;
}

// A piece's different looks, sorted; pieces with the same looks are interchangeable.
struct Looks {
    // Unused slots stay 0, so the defaulted comparison holds for equal sets of looks.
    std::array<ShapeMask, kMaxLooks> masks{};
    int count = 0;
    friend bool operator==(const Looks&, const Looks&) = default;
};

// Inserts each turn's mask at its sorted place and drops repeats: masks 8, 3, 8, 3 end as 3, 8
// with a count of 2.
Looks distinctLooks(int pieceNo) {
    Looks looks;
    for (int r = 0; r < kMaxLooks; ++r) {
        const ShapeMask mask = shapeMask(pieceNo, r);
        int at = 0;
        while (at < looks.count && looks.masks[static_cast<std::size_t>(at)] < mask)
            ++at;
        if (at < looks.count && looks.masks[static_cast<std::size_t>(at)] == mask)
            continue;
        for (int i = looks.count; i > at; --i)
            looks.masks[static_cast<std::size_t>(i)] = looks.masks[static_cast<std::size_t>(i - 1)];
        looks.masks[static_cast<std::size_t>(at)] = mask;
        ++looks.count;
    }
    return looks;
}

// shape is kept beside the bits because members of a group may reach the same look by different
// turns; placementFor uses it to find the turn for one piece.
struct GroupPlacement {
    Bits bits;
    ShapeMask shape = 0;
    Cell ref;
    int group = 0;
};

// Pieces whose sets of looks are equal. available is the number not placed at the moment and moves
// during the search, while members stays fixed for dealing out the result.
struct Group {
    Looks looks;
    int cells = 0;
    int available = 0;
    std::vector<int> members;  // input piece indices
    int boardPlacements = 0;
    int fittingPlacements = 0;
};

// One usable placement under a target cell, with its bits kept beside it for the scans.
struct CellOption {
    Bits bits;
    int group = 0;
    int placement = 0;  // index into the placements of all groups
};

// Every group's usable placements, and for each target cell the options covering it:
// cell c's options are options[cellStart[c] .. cellStart[c + 1]), by group then placement.
struct Options {
    std::vector<GroupPlacement> placements;
    std::vector<CellOption> options;
    std::array<int, kCells + 1> cellStart{};
};

class Search {
  public:
    Search(std::vector<Group>& groups, const Options& options, const SolveLimits& limits)
        : groups_(groups), options_(options), limits_(limits) {}

    void run(Bits uncovered, int remainingCells) {
        visit(uncovered, uncovered.count(), remainingCells);
    }

    std::int64_t nodes = 0;
    int solutions = 0;
    bool gaveUp = false;
    std::vector<int> firstSolution;  // placement indices

  private:
    const CellOption* cellBegin(int cell) const {
        return options_.options.data() + options_.cellStart[static_cast<std::size_t>(cell)];
    }
    const CellOption* cellEnd(int cell) const { return cellBegin(cell + 1); }

    // The uncovered target with the fewest usable placements, and that number.
    std::pair<int, int> mostConstrained(const Bits& uncovered, int slack) const {
        int bestCell = -1;
        int best = INT_MAX;
        forEachBit(uncovered, [&](int cell) {
            if (best == 0)
                return;
            int options = 0;
            for (const CellOption* o = cellBegin(cell); o != cellEnd(cell); ++o) {
                const Group& group = groups_[static_cast<std::size_t>(o->group)];
                if (group.available == 0)
                    continue;
                // Cells of a placement that miss the uncovered targets are waste, and waste above
                // slack rules it out. Counting ends at best, since only a smaller count can
                // replace it; on a tie the earlier cell stays.
                if (group.cells - (o->bits & uncovered).count() <= slack && ++options >= best)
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
        // With 12 piece cells left for 10 targets, slack is 2; a 4-cell piece that gains 3 leaves
        // 8 for 7, so slack falls to 1. Each step lowers it by the waste and the loop below never
        // overspends, so it can be negative only in the first call.
        const int slack = remainingCells - uncoveredCount;
        if (slack < 0)
            return false;
        const auto [cell, options] = mostConstrained(uncovered, slack);
        if (options == 0)
            return false;
        // Any solution has to cover this cell, so trying just the options over it misses none.
        for (const CellOption* o = cellBegin(cell); o != cellEnd(cell); ++o) {
            Group& group = groups_[static_cast<std::size_t>(o->group)];
            if (group.available == 0)
                continue;
            const int gained = (o->bits & uncovered).count();
            if (group.cells - gained > slack)
                continue;
            --group.available;
            stack_.push_back(o->placement);
            const bool stop = visit(uncovered.without(o->bits), uncoveredCount - gained,
                                    remainingCells - group.cells);
            // Undone before stop is tested, so available is back at its starting value even when
            // the search ends early.
            stack_.pop_back();
            ++group.available;
            if (stop)
                return true;
        }
        return false;
    }

    std::vector<Group>& groups_;
    const Options& options_;
    const SolveLimits& limits_;
    std::vector<int> stack_;
};

std::vector<Group> makeGroups(std::span<const int> pieces) {
    std::vector<Group> groups;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!cubeInTable(pieces[i]))
            continue;  // covers nothing in the game either
        const Looks looks = distinctLooks(pieces[i]);
        auto same = std::find_if(groups.begin(), groups.end(),
                                 [&](const Group& group) { return group.looks == looks; });
        if (same == groups.end()) {
            same = groups.emplace(groups.end());
            same->looks = looks;
            // Every rotation is built from the same number of slots, so the first look's size
            // serves for the whole group.
            same->cells = countBits(looks.masks[0], 0);
        }
        same->members.push_back(static_cast<int>(i));
        ++same->available;
    }
    return groups;
}

// Cells of a look as offsets from its reference cell, and how far it reaches up and right.
struct LookCells {
    // Here row counts upwards, against the board's row numbers, so addPlacements subtracts it.
    std::array<Cell, kShapeSide * kShapeSide> offsets{};
    int count = 0;
    int up = 0;
    int right = 0;
};

LookCells lookCells(ShapeMask shape) {
    LookCells cells;
    for (int bit = 0; bit < kShapeSide * kShapeSide; ++bit) {
        if ((shape >> bit & 1U) == 0)
            continue;
        const Cell offset{bit / kShapeSide, bit % kShapeSide};
        cells.offsets[static_cast<std::size_t>(cells.count++)] = offset;
        cells.up = std::max(cells.up, offset.row);
        cells.right = std::max(cells.right, offset.col);
    }
    return cells;
}

// Adds the group's placements that keep every cell on the board and can still help cover
// the targets; counts its room on the way.
void addPlacements(Group& group, int groupIndex, const Bits& targets, int slack, Options& out) {
    for (int look = 0; look < group.looks.count; ++look) {
        const ShapeMask shape = group.looks.masks[static_cast<std::size_t>(look)];
        const LookCells cells = lookCells(shape);
        // A look that reaches 2 up and 1 right may have its reference cell in rows 2 to 11 and
        // columns 0 to 8, which keeps all its cells on the board.
        for (int row = cells.up; row < kRows; ++row) {
            for (int col = 0; col + cells.right < kColumns; ++col) {
                Bits bits;
                for (int i = 0; i < cells.count; ++i) {
                    const Cell offset = cells.offsets[static_cast<std::size_t>(i)];
                    bits.set(cellIndex({row - offset.row, col + offset.col}));
                }
                ++group.boardPlacements;
                const int onTargets = (bits & targets).count();
                if (onTargets == group.cells)
                    ++group.fittingPlacements;
                // Slack never grows during the search and covered targets only add waste, so a
                // placement too wasteful now can never become usable. The room counts above are
                // taken first and so include it.
                if (onTargets == 0 || group.cells - onTargets > slack)
                    continue;
                out.placements.push_back({bits, shape, {row, col}, groupIndex});
            }
        }
    }
}

// Files every placement under each target cell it covers, keeping group then placement order.
void indexByCell(const Bits& targets, Options& out) {
    // Counts per cell, then running totals, then the fill: counts 2, 0, 3 give starts 0, 2, 2, 5.
    std::array<int, kCells> perCell{};
    for (const GroupPlacement& p : out.placements)
        forEachBit(p.bits & targets, [&](int cell) { ++perCell[static_cast<std::size_t>(cell)]; });
    for (std::size_t cell = 0; cell < perCell.size(); ++cell)
        out.cellStart[cell + 1] = out.cellStart[cell] + perCell[cell];
    out.options.resize(static_cast<std::size_t>(out.cellStart.back()));
    // A separate cursor for each cell, because cellStart must keep the starts for the search.
    std::array<int, kCells> next{};
    std::copy(out.cellStart.begin(), out.cellStart.end() - 1, next.begin());
    for (std::size_t index = 0; index < out.placements.size(); ++index) {
        const GroupPlacement& p = out.placements[index];
        forEachBit(p.bits & targets, [&](int cell) {
            out.options[static_cast<std::size_t>(next[static_cast<std::size_t>(cell)]++)] = {
                p.bits, p.group, static_cast<int>(index)};
        });
    }
}

Placement placementFor(int pieceNo, const GroupPlacement& p) {
    // The first matching turn wins, so a piece that looks the same after a half turn gets the
    // smaller one. Members of a group share their looks, so one of the four turns matches for
    // them.
    for (int r = 0; r < 4; ++r) {
        if (shapeMask(pieceNo, r) == p.shape)
            return {r, p.ref, turnedLook(pieceNo, r)};
    }
    return {0, p.ref, pieceNo};
}

}  // namespace

int turnedLook(int pieceNo, int rotation) {
    int look = pieceNo;
    // The double modulo brings negative turns into 0 to 3, so -1 becomes 3.
    for (int i = 0; i < ((rotation % 4) + 4) % 4; ++i) {
        // A missing step at any point gives back pieceNo itself, not the look reached so far.
        if (!cubeInTable(look) || kCubeTurnedOnce[look - 1] == 0)
            return pieceNo;
        look = kCubeTurnedOnce[look - 1];
    }
    return look;
}

int turnsBetween(int fromNo, int toNo) {
    for (int turns = 0; turns < 4; ++turns) {
        if (turnedLook(fromNo, turns) == toNo)
            return turns;
    }
    return -1;
}

int turningFamily(int pieceNo) {
    int family = pieceNo;
    // If 7 turns into 9, 4 and 12, the family is 4.
    for (int r = 1; r < 4; ++r)
        family = std::min(family, turnedLook(pieceNo, r));
    return family;
}

SolveResult solveStage(std::span<const Cell> targets, std::span<const int> pieces,
                       const SolveLimits& limits) {
    SolveResult result;
    // placements and fits run parallel to pieces, so a number outside the shape table keeps its
    // slot, with no placement and zero counts.
    result.placements.assign(pieces.size(), std::nullopt);
    for (const int pieceNo : pieces)
        result.fits.push_back({pieceNo, 0, 0});

    Bits targetBits;
    for (const Cell cell : targets) {
        // Off-board targets are dropped and a repeated cell sets the same bit, so the count below
        // is of distinct cells.
        if (isOnBoard(cell))
            targetBits.set(cellIndex(cell));
    }
    std::vector<Group> groups = makeGroups(pieces);
    int totalCells = 0;
    for (const Group& group : groups)
        totalCells += group.cells * group.available;
    // Negative when the pieces have too few cells; addPlacements then keeps nothing but still
    // fills in the room counts.
    const int slack = totalCells - targetBits.count();
    Options options;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        Group& group = groups[g];
        addPlacements(group, static_cast<int>(g), targetBits, slack, options);
        for (const int member : group.members) {
            result.fits[static_cast<std::size_t>(member)].boardPlacements = group.boardPlacements;
            result.fits[static_cast<std::size_t>(member)].fittingPlacements =
                group.fittingPlacements;
        }
    }

    indexByCell(targetBits, options);

    Search search(groups, options, limits);
    search.run(targetBits, totalCells);
    result.nodes = search.nodes;
    result.solutions = search.solutions;
    // Tested before gaveUp, so a solution found before the node limit still makes the stage
    // solved.
    if (search.solutions > 0) {
        result.status = SolveResult::Status::Solved;
    } else {
        result.status =
            search.gaveUp ? SolveResult::Status::GaveUp : SolveResult::Status::Unsolvable;
    }

    // Hand each group's chosen placements to its members in order.
    std::vector<std::size_t> nextMember(groups.size(), 0);
    for (const int index : search.firstSolution) {
        const GroupPlacement& p = options.placements[static_cast<std::size_t>(index)];
        const auto g = static_cast<std::size_t>(p.group);
        // available began as the number of members, so the search cannot have used more placements
        // of a group than it has members.
        const int member = groups[g].members[nextMember[g]++];
        result.placements[static_cast<std::size_t>(member)] =
            placementFor(pieces[static_cast<std::size_t>(member)], p);
    }
    return result;
}

}  // namespace board
