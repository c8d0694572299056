#include "StageMaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "game/rules/CubeShapes.h"
#include "game/rules/StageSolver.h"

namespace stagegen {

namespace {

using board::Cell;
using Grid = std::array<std::array<int, board::kColumns>, board::kRows>;

constexpr int kTilingNodeLimit = 200000;
constexpr int kTilingTries = 12;

int& at(Grid& grid, Cell cell) {
    return grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}

int get(const Grid& grid, Cell cell) {
    return grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}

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
            Look look{n, static_cast<int>(cells.size()), {}, {4 - cells[0].row, 0 - cells[0].col}};
            for (const Cell cell : cells)
                look.offsets.push_back({cell.row - cells[0].row, cell.col - cells[0].col});
            out.push_back(look);
        }
        return out;
    }();
    return table;
}

// Covers the figure's cells with looks; a depth-first search in a random, weighted order.
class Tiler {
  public:
    Tiler(const Grid& figure, const ZoneStyle& style, Random& random)
        : figure_(figure), style_(style), random_(random) {}

    std::optional<std::vector<std::pair<int, Cell>>> run() {
        Grid covered{};
        if (!search(covered))
            return std::nullopt;
        return placed_;
    }

  private:
    std::vector<const Look*> order() {
        std::vector<std::pair<double, const Look*>> keyed;
        for (const Look& look : looks()) {
            double weight = style_.sizeWeight[look.cells];
            weight /= 1.0 + 1.5 * uses_[board::turningFamily(look.pieceNo)];  // vary the pieces
            if (weight <= 0)
                weight = 1e-6;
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

    bool search(Grid& covered) {
        if (++nodes_ > kTilingNodeLimit)
            return false;
        std::optional<Cell> first;
        for (int r = 0; r < board::kRows && !first; ++r) {
            for (int c = 0; c < board::kColumns && !first; ++c) {
                if (get(figure_, {r, c}) != 0 && at(covered, {r, c}) == 0)
                    first = Cell{r, c};
            }
        }
        if (!first)
            return static_cast<int>(placed_.size()) >= style_.minPieces;
        if (static_cast<int>(placed_.size()) >= style_.maxPieces)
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
            if (nodes_ > kTilingNodeLimit)
                return false;
        }
        return false;
    }

    bool fits(const Look& look, Cell first, Grid& covered) const {
        for (const Cell offset : look.offsets) {
            const Cell cell{first.row + offset.row, first.col + offset.col};
            if (!board::isOnBoard(cell) || get(figure_, cell) == 0 || at(covered, cell) != 0)
                return false;
        }
        return true;
    }

    static void mark(const Look& look, Cell first, Grid& covered, int value) {
        for (const Cell offset : look.offsets)
            at(covered, {first.row + offset.row, first.col + offset.col}) = value;
    }

    const Grid& figure_;
    const ZoneStyle& style_;
    Random& random_;
    std::vector<std::pair<int, Cell>> placed_;
    std::map<int, int> uses_;
    int nodes_ = 0;
};

int pickTurns(const ZoneStyle& style, Random& random) {
    double total = 0;
    for (const double w : style.turnWeight)
        total += w;
    double pick = random.unit() * total;
    for (int r = 0; r < 4; ++r) {
        pick -= style.turnWeight[r];
        if (pick < 0)
            return r;
    }
    return 0;
}

// Lays the pieces out above the figure: each start cell after every target in the order
// the game makes sprites, so a piece moved onto the figure is drawn above it.
class Layout {
  public:
    Layout(const Grid& targets, int topRow, int lastColInTop)
        : targets_(targets), topRow_(topRow), lastColInTop_(lastColInTop) {}

    // A free place with a clear border if possible, then a free place, else none.
    std::optional<Cell> place(int pieceNo) {
        for (const bool spaced : {true, false}) {
            for (int top = 0; top < board::kRows; ++top) {
                for (int col = 0; col < board::kColumns; ++col) {
                    const int height = boxHeight(pieceNo);
                    const Cell ref{top + height - 1, col};
                    if (!allowed(pieceNo, ref) || !free(pieceNo, ref, spaced))
                        continue;
                    for (const Cell cell : board::pieceCells(pieceNo, 0, ref))
                        at(occupied_, cell) = 1;
                    return ref;
                }
            }
        }
        return std::nullopt;
    }

    // True when the piece may start at ref: on the board, off the figure, made after it.
    bool allowed(int pieceNo, Cell ref) const {
        if (!board::pieceFitsOnBoard(pieceNo, 0, ref))
            return false;
        if (ref.row > topRow_ || (ref.row == topRow_ && ref.col <= lastColInTop_))
            return false;
        for (const Cell cell : board::pieceCells(pieceNo, 0, ref)) {
            if (get(targets_, cell) != 0)
                return false;
        }
        return true;
    }

  private:
    static int boxHeight(int pieceNo) {
        int height = 0;
        for (int slot = 0; slot < cubeCellCount(pieceNo); ++slot)
            height = std::max(height, kCubeShapeTable[pieceNo - 1][0][slot] / 10 + 1);
        return height;
    }

    bool free(int pieceNo, Cell ref, bool spaced) const {
        for (const Cell cell : board::pieceCells(pieceNo, 0, ref)) {
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    if (!spaced && (dr != 0 || dc != 0))
                        continue;
                    if (spaced && dr != 0 && dc != 0)
                        continue;
                    const Cell near{cell.row + dr, cell.col + dc};
                    if (board::isOnBoard(near) && get(occupied_, near) != 0)
                        return false;
                }
            }
        }
        return true;
    }

    const Grid& targets_;
    Grid occupied_{};
    int topRow_;
    int lastColInTop_;
};

StageMeasures measure(const MadeStage& stage) {
    StageMeasures m;
    m.targets = static_cast<int>(stage.targets.size());
    m.pieces = static_cast<int>(stage.pieces.size());
    std::vector<int> numbers;
    for (const MadePiece& piece : stage.pieces) {
        numbers.push_back(piece.startNo);
        m.pieceCells += cubeCellCount(piece.startNo);
        m.turns += piece.turns;
    }
    const board::SolveResult first = board::solveStage(stage.targets, numbers);
    m.nodes = first.nodes;
    for (const board::PieceFit& fit : first.fits)
        m.fittingPlacements += fit.fittingPlacements;
    board::SolveLimits limits;
    limits.maxSolutions = 1000;
    limits.maxNodes = 2'000'000;
    m.solutions = board::solveStage(stage.targets, numbers, limits).solutions;
    // Each piece's room on the figure counts as choices; search effort and turning add to it.
    double choices = 0;
    for (const board::PieceFit& fit : first.fits)
        choices += std::log2(1.0 + fit.fittingPlacements);
    m.difficulty = choices + 0.6 * std::log2(1.0 + static_cast<double>(m.nodes)) + 0.35 * m.turns +
                   0.15 * m.pieceCells;
    return m;
}

// Strings are appended piece by piece here and below: `"_" + std::string` draws a false
// -Wrestrict from GCC 12 at -O3.
std::string cellText(const std::vector<int>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i)
            out += '_';
        out += std::to_string(numbers[i]);
    }
    return out;
}

}  // namespace

std::vector<std::string> MadeStage::boardRows() const {
    std::array<std::array<std::vector<int>, board::kColumns>, board::kRows> logic;
    std::array<std::array<std::vector<int>, board::kColumns>, board::kRows> answer;
    for (const MadePiece& piece : pieces) {
        logic[static_cast<std::size_t>(piece.start.row)][static_cast<std::size_t>(piece.start.col)]
            .push_back(piece.startNo);
        answer[static_cast<std::size_t>(piece.answerRef.row)]
              [static_cast<std::size_t>(piece.answerRef.col)]
                  .push_back(piece.answerNo);
    }
    std::array<std::array<bool, board::kColumns>, board::kRows> target{};
    for (const Cell cell : targets)
        target[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)] = true;
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < board::kRows; ++r) {
        std::string row;
        for (std::size_t c = 0; c < board::kColumns; ++c) {
            row += c == 0 ? "" : ",";
            row += target[r][c] ? "100" : logic[r][c].empty() ? "0" : cellText(logic[r][c]);
        }
        for (std::size_t c = 0; c < board::kColumns; ++c) {
            row += ',';
            row += answer[r][c].empty() ? "0" : cellText(answer[r][c]);
        }
        for (std::size_t c = 0; c < board::kColumns; ++c)
            row += ",0";
        rows.push_back(row);
    }
    return rows;
}

std::optional<MadeStage> makeStage(const Figure& figure, const ZoneStyle& style, Random& random) {
    if (figure.width() > board::kColumns || figure.height() > board::kRows - 2)
        return std::nullopt;
    MadeStage stage;
    stage.figure = figure;
    Grid grid{};
    const int top = board::kRows - figure.height();
    const int left = (board::kColumns - figure.width()) / 2;
    for (int r = 0; r < figure.height(); ++r) {
        const std::string& row = figure.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            if (row[static_cast<std::size_t>(c)] != '#')
                continue;
            const Cell cell{top + r, left + c};
            at(grid, cell) = 1;
            stage.targets.push_back(cell);
        }
    }
    if (stage.targets.empty())
        return std::nullopt;
    int topRow = board::kRows;
    for (const Cell cell : stage.targets)
        topRow = std::min(topRow, cell.row);
    int lastColInTop = -1;
    for (const Cell cell : stage.targets) {
        if (cell.row == topRow)
            lastColInTop = std::max(lastColInTop, cell.col);
    }

    for (int attempt = 0; attempt < kTilingTries; ++attempt) {
        const auto tiling = Tiler(grid, style, random).run();
        if (!tiling)
            continue;
        std::map<std::pair<int, int>, int> answersAt;
        bool crowded = false;
        stage.pieces.clear();
        for (const auto& [answerNo, ref] : *tiling) {
            if (++answersAt[{ref.row, ref.col}] > 2)
                crowded = true;
            MadePiece piece;
            piece.answerNo = answerNo;
            piece.answerRef = ref;
            piece.turns = pickTurns(style, random);
            piece.startNo = board::turnedLook(answerNo, (4 - piece.turns) % 4);
            // Taps the player needs: the fewest turns from the start look to the answer.
            piece.turns = 0;
            while (piece.turns < 4 && board::turnedLook(piece.startNo, piece.turns) != answerNo)
                ++piece.turns;
            stage.pieces.push_back(piece);
        }
        if (crowded)
            continue;

        // Larger pieces are laid out first; the order of the answer stays as tiled.
        std::vector<std::size_t> order(stage.pieces.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return cubeCellCount(stage.pieces[a].startNo) > cubeCellCount(stage.pieces[b].startNo);
        });
        Layout layout(grid, topRow, lastColInTop);
        bool placedAll = true;
        const bool stackOne = stage.pieces.size() >= 3 && random.unit() < style.stackChance;
        for (std::size_t k = 0; k < order.size() && placedAll; ++k) {
            MadePiece& piece = stage.pieces[order[k]];
            const bool wantStack = stackOne && k + 1 == order.size();
            std::optional<Cell> ref = wantStack ? std::nullopt : layout.place(piece.startNo);
            if (!ref) {
                // Share the start cell of a piece placed earlier.
                for (std::size_t j = 0; j < k && !ref; ++j) {
                    const Cell other = stage.pieces[order[j]].start;
                    if (layout.allowed(piece.startNo, other))
                        ref = other;
                }
            }
            if (ref) {
                piece.start = *ref;
            } else {
                placedAll = false;
            }
        }
        if (!placedAll)
            continue;
        std::map<std::pair<int, int>, int> startsAt;
        for (const MadePiece& piece : stage.pieces) {
            if (++startsAt[{piece.start.row, piece.start.col}] > 2)
                placedAll = false;
        }
        if (!placedAll)
            continue;
        stage.measures = measure(stage);
        return stage;
    }
    return std::nullopt;
}

}  // namespace stagegen
