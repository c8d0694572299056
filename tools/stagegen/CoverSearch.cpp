#include "CoverSearch.h"

#include <algorithm>
#include <map>

#include "StageMetrics.h"
#include "game/rules/StageSolver.h"

namespace stagegen {

namespace {

using board::Cell;

constexpr int kMostAnswersInACell = 2;  // an answer-map cell names at most two pieces

std::vector<Cell> marked(const Grid& grid) {
    std::vector<Cell> cells;
    for (int r = 0; r < board::kRows; ++r) {
        for (int c = 0; c < board::kColumns; ++c) {
            if (get(grid, {r, c}) != 0)
                cells.push_back({r, c});
        }
    }
    return cells;
}

// True when the answer map can hold the cover: no cell is the reference of three pieces.
bool fitsAnswerMap(const std::vector<Placed>& pieces) {
    std::map<std::pair<int, int>, int> refs;
    for (const Placed& piece : pieces) {
        if (++refs[{piece.ref.row, piece.ref.col}] > kMostAnswersInACell)
            return false;
    }
    return true;
}

// A piece and one or two of the pieces beside it, taken out to be covered afresh.
std::vector<std::size_t> pickRegion(const std::vector<Placed>& pieces, Random& random) {
    Grid owner{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (const Cell cell : cellsOf(pieces[i]))
            at(owner, cell) = static_cast<int>(i) + 1;
    }
    const auto first = static_cast<std::size_t>(random.below(static_cast<int>(pieces.size())));
    std::vector<std::size_t> beside;
    for (const Cell cell : cellsOf(pieces[first])) {
        const Cell around[] = {{cell.row - 1, cell.col},
                               {cell.row + 1, cell.col},
                               {cell.row, cell.col - 1},
                               {cell.row, cell.col + 1}};
        for (const Cell near : around) {
            if (!board::isOnBoard(near) || get(owner, near) == 0)
                continue;
            const auto other = static_cast<std::size_t>(get(owner, near) - 1);
            if (other != first && std::find(beside.begin(), beside.end(), other) == beside.end())
                beside.push_back(other);
        }
    }
    std::vector<std::size_t> region{first};
    const int wanted = 1 + random.below(2);
    for (int k = 0; k < wanted && !beside.empty(); ++k) {
        const auto pick = static_cast<std::size_t>(random.below(static_cast<int>(beside.size())));
        region.push_back(beside[pick]);
        beside.erase(beside.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return region;
}

// The cover with the region's pieces replaced by another cover of their cells, if one fits.
std::optional<std::vector<Placed>> reshape(const std::vector<Placed>& pieces,
                                           const TileRules& rules, Random& random) {
    const std::vector<std::size_t> region = pickRegion(pieces, random);
    Grid cells{};
    std::vector<Placed> kept;
    std::map<int, int> uses;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (std::find(region.begin(), region.end(), i) != region.end()) {
            for (const Cell cell : cellsOf(pieces[i]))
                at(cells, cell) = 1;
        } else {
            kept.push_back(pieces[i]);
            ++uses[board::turningFamily(pieces[i].pieceNo)];
        }
    }
    TileRules local = rules;
    const int keptCount = static_cast<int>(kept.size());
    local.minPieces = std::max(1, rules.minPieces - keptCount);
    local.maxPieces = rules.maxPieces - keptCount;
    if (local.maxPieces < local.minPieces)
        return std::nullopt;
    auto fresh = tileRegion(cells, local, uses, random);
    if (!fresh)
        return std::nullopt;
    kept.insert(kept.end(), fresh->begin(), fresh->end());
    return kept;
}

// Ways already counted for a figure. They depend only on which pieces cover it, turning
// families alike, so a reshaped cover of the same pieces needs no search.
class WaysCounted {
  public:
    explicit WaysCounted(std::vector<Cell> targets) : targets_(std::move(targets)) {}

    // What countWays gives: the ways up to cap.
    int count(const std::vector<Placed>& pieces, int cap) {
        std::vector<int> families;
        families.reserve(pieces.size());
        for (const Placed& piece : pieces)
            families.push_back(board::turningFamily(piece.pieceNo));
        std::sort(families.begin(), families.end());
        Counted& known = known_[families];
        // Fewer ways than the cap they were counted to are the true number.
        if (known.cap == 0 || (known.ways >= known.cap && cap > known.cap))
            known = {countWays(targets_, pieces, cap), cap};
        return std::min(known.ways, cap);
    }

  private:
    struct Counted {
        int ways = 0;
        int cap = 0;  // 0: never counted
    };
    std::vector<Cell> targets_;
    std::map<std::vector<int>, Counted> known_;
};

}  // namespace

int countWays(std::span<const Cell> targets, std::span<const Placed> pieces, int cap) {
    std::vector<int> numbers;
    numbers.reserve(pieces.size());
    for (const Placed& piece : pieces)
        numbers.push_back(piece.pieceNo);
    board::SolveLimits limits;
    limits.maxSolutions = cap;
    return board::solveStage(targets, numbers, limits).solutions;
}

std::optional<Cover> findCover(const Grid& figure, const CoverRules& rules, Random& random) {
    WaysCounted counted(marked(figure));
    std::optional<Cover> best;
    for (int k = 0; k < rules.randomCovers; ++k) {
        auto pieces = tileRegion(figure, rules.tiles, {}, random);
        if (!pieces || !fitsAnswerMap(*pieces))
            continue;
        const int cap = best ? best->ways : stagecheck::kSolutionCap;
        const int ways = counted.count(*pieces, cap);
        if (!best || ways < best->ways)
            best = Cover{std::move(*pieces), ways};
        if (best->ways <= rules.enoughWays)
            return best;
    }
    for (int step = 0; best && step < rules.reshapes && best->ways > rules.enoughWays; ++step) {
        auto pieces = reshape(best->pieces, rules.tiles, random);
        if (!pieces || !fitsAnswerMap(*pieces))
            continue;
        // Even a change that keeps the count is taken: it moves the search on.
        const int ways = counted.count(*pieces, best->ways + 1);
        if (ways <= best->ways)
            best = Cover{std::move(*pieces), ways};
    }
    return best;
}

}  // namespace stagegen
