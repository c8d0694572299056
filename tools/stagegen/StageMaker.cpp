/*
 * Turns a figure into a playable stage. makeStage sets the figure at the foot of the board and
 * gets one cover from findCover; then turnedPieces draws start looks and layOut seeks start cells,
 * both repeated until a layout works or the tries run out. The finished stage is written out by
 * boardRows and read back to be measured. Random draws are shared by every step, so their order
 * decides what a seed gives.
 */
#include "StageMaker.h"

#include <algorithm>
#include <array>
#include <map>

#include "Layout.h"
#include "game/rules/CubeShapes.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"
#include "game/rules/StageSolver.h"

namespace stagegen {

namespace {

using board::Cell;

constexpr int kLayoutTries = 12;

// Picks 0 to 3 with a chance in proportion to its weight. With weights 1, 1, 2, 0 and a draw of
// 0.6, pick starts at 2.4, falls to 1.4, 0.4 and then -1.6, which gives 2.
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
    // Reached when the weights are all zero, as pick then never falls below 0.
    return 0;
}

// Strings are appended piece by piece here and below: `"_" + std::string` draws a false
// -Wrestrict from GCC 12 at -O3.
std::string cellText(const std::vector<int>& numbers) {
    // Two pieces in one cell are joined by an underscore: 5 and 12 give "5_12".
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i)
            out += '_';
        out += std::to_string(numbers[i]);
    }
    return out;
}

// The pieces of the cover, each turned away from its answer look as the zone likes.
std::vector<MadePiece> turnedPieces(const Cover& cover, const ZoneStyle& style, Random& random) {
    std::vector<MadePiece> pieces;
    for (const Placed& placed : cover.pieces) {
        MadePiece piece;
        piece.answerNo = placed.pieceNo;
        piece.answerRef = placed.ref;
        // Turns the answer look on by the rest of a full circle, so that the drawn number of turns
        // leads back to it: 1 drawn means 3 turns here, and 0 stays 0.
        piece.startNo = board::turnedLook(placed.pieceNo, (4 - pickTurns(style, random)) % 4);
        // Taps the player needs: the fewest turns from the start look to the answer.
        piece.turns = board::turnsBetween(piece.startNo, placed.pieceNo);
        pieces.push_back(piece);
    }
    return pieces;
}

// Start cells for every piece, larger pieces first; false when the board has no room.
bool layOut(std::vector<MadePiece>& pieces, const Grid& figure, const ZoneStyle& style,
            Random& random) {
    int topRow = board::kRows;
    int lastColInTop = -1;
    // Stops after the first row that holds a target, while the inner loop runs on to the end of
    // that row to find its last target.
    for (int r = 0; r < board::kRows && lastColInTop < 0; ++r) {
        for (int c = 0; c < board::kColumns; ++c) {
            if (get(figure, {r, c}) != 0) {
                topRow = r;
                lastColInTop = c;
            }
        }
    }
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort keeps pieces of equal size in cover order, so the same seed gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return cubeCellCount(pieces[a].startNo) > cubeCellCount(pieces[b].startNo);
    });
    Layout layout(figure, topRow, lastColInTop);
    // The chance is drawn only for three or more pieces. The piece stacked is the last in order,
    // hence one of the smallest.
    const bool stackOne = pieces.size() >= 3 && random.unit() < style.stackChance;
    for (std::size_t k = 0; k < order.size(); ++k) {
        MadePiece& piece = pieces[order[k]];
        const bool wantStack = stackOne && k + 1 == order.size();
        std::optional<Cell> ref = wantStack ? std::nullopt : layout.place(piece.startNo);
        // Else share the start cell of a piece placed earlier.
        for (std::size_t j = 0; j < k && !ref; ++j) {
            const Cell other = pieces[order[j]].start;
            // Tests allowed but not whether the cells are free, since sharing a start cell means
            // lying over the other piece.
            if (layout.allowed(piece.startNo, other))
                ref = other;
        }
        if (!ref)
            return false;
        piece.start = *ref;
    }
    std::map<std::pair<int, int>, int> startsAt;
    for (const MadePiece& piece : pieces) {
        // The search above takes the first start that is allowed, so a third piece can land on the
        // same cell; the whole attempt is then given up.
        if (++startsAt[{piece.start.row, piece.start.col}] > 2)
            return false;
    }
    return true;
}

// The stage measured as the game reads it back from its block.
stagecheck::StageMetrics measureWritten(const MadeStage& stage) {
    // The block has the form of a stage file: a header row with the stage number, then the board
    // rows.
    std::string block = "1\n";
    for (const std::string& row : stage.boardRows())
        block += row + "\n";
    HCSVFile table(",");
    table.appendText(block);
    return stagecheck::measureStage(board::readStage(table, 1));
}

}  // namespace

// Each row holds three maps side by side: starts, answers and a backdrop of zeros. Two pieces with
// the same cell keep the order they have in pieces.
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
            // A target hides any start number in its cell. Nothing is lost, because
            // Layout::allowed keeps start cells off the targets.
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

std::optional<MadeStage> makeStage(const figures::Figure& figure, const ZoneStyle& style,
                                   Random& random) {
    // Leaves at least two rows free above the figure for the pieces.
    if (figure.width() > board::kColumns || figure.height() > board::kRows - 2)
        return std::nullopt;
    MadeStage stage;
    stage.figure = figure;
    Grid grid{};
    // At the foot of the board, in the middle; the pieces start above it.
    const int top = board::kRows - figure.height();
    // On a board of 12 rows and 10 columns, a figure 4 wide and 5 high gets top 7 and left 3. An
    // odd spare column falls on the right.
    const int left = (board::kColumns - figure.width()) / 2;
    for (const Cell cell : figure.cellList()) {
        stage.targets.push_back({top + cell.row, left + cell.col});
        at(grid, stage.targets.back()) = 1;
    }
    if (stage.targets.empty())
        return std::nullopt;
    const std::optional<Cover> cover = findCover(grid, style.cover, random);
    // findCover returns the best it found, which may still allow more ways to win than the zone
    // accepts.
    if (!cover || cover->ways > style.mostWays)
        return std::nullopt;
    for (int attempt = 0; attempt < kLayoutTries; ++attempt) {
        // Each attempt draws new turns for the same cover, since other start looks may fit where
        // the last ones did not.
        stage.pieces = turnedPieces(*cover, style, random);
        if (!layOut(stage.pieces, grid, style, random))
            continue;
        stage.metrics = measureWritten(stage);
        return stage;
    }
    return std::nullopt;
}

}  // namespace stagegen
