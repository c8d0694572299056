/*
 * Plays a stage by looking, acting once and looking again. `play` pairs each answer with a piece
 * in its opening look, then repeats a round: read the scene afresh, stop if the targets are
 * covered, otherwise tap or drag one unfinished piece and check the effect in a second look.
 * Between rounds only the pairing, keyed by piece tag, and the counters survive, so positions and
 * drawing order come from the newest look. `differences` and `covers` hold such a look against the
 * plan without touching anything.
 */
#include "tests/game/play/BotPlayer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "game/rules/CubeShapes.h"
#include "game/rules/StageSolver.h"

namespace bot {

namespace {

using Kind = lark::InputEvent::Kind;

std::string cellText(board::Cell cell) {
    // Appended piece by piece: `"(" + std::string` draws a false -Wrestrict from GCC 12 at -O3.
    std::string text = "(";
    text += std::to_string(cell.row);
    text += ',';
    text += std::to_string(cell.col);
    text += ')';
    return text;
}

/// A point on one of the piece's own cells where no button and no piece drawn above it
/// would be asked first. Whole pictures of pieces above count as covering, so the bot
/// never relies on which of their cells are real.
std::optional<lark::Vec2> grabPoint(const BoardView& view, const SeenPiece& piece) {
    std::vector<PixelRect> above;
    for (const SeenPiece& other : view.pieces) {
        // The strict comparison leaves out the piece itself, whose own picture would otherwise
        // cover every point.
        if (other.drawRank > piece.drawRank)
            above.push_back(other.rect);
    }
    // Pieces do not swallow touches, so a button beneath would take the same touch too.
    for (const SeenButton& button : view.buttons)
        above.push_back(button.rect);
    // Offsets from a cell's corner. The pair (35, 35) comes first because `play` counts any other
    // point as off centre; then come (12, 35) and (58, 35), and the same three columns at heights
    // 12 and 58, nine points per cell.
    static constexpr float kOffsets[] = {35, 12, 58};
    for (const board::Cell cell : piece.cells()) {
        for (const float dy : kOffsets) {
            for (const float dx : kOffsets) {
                const lark::Vec2 point{static_cast<float>(board::cellX(cell.col)) + dx,
                                       static_cast<float>(board::cellY(cell.row)) + dy};
                const bool covered =
                    std::any_of(above.begin(), above.end(),
                                [&](const PixelRect& r) { return r.contains(point); });
                // The cells come from the piece table, so the point must also lie on the picture
                // that is really shown.
                if (!covered && piece.rect.contains(point))
                    return point;
            }
        }
    }
    // Every candidate on every cell is covered; `play` takes this as a reason to wait, not as a
    // failure.
    return std::nullopt;
}

/// Which answer each piece goes to: same family, fewest taps first.
struct Assignment {
    int tag = 0;
    PlacedNumber answer;
    // An absolute count: `play` subtracts the turns the piece already shows instead of counting
    // its own taps.
    int turnsFromStart = 0;  ///< quarter turns from the piece's start look
};

// Greedy in the order of the answers: each takes the unused piece that needs the fewest taps, and
// on a tie the one met first in `view.pieces`. A piece left without an answer is no error; it is
// simply not moved.
bool assign(const BoardView& view, const StagePlan& plan, std::vector<Assignment>& out,
            std::string& failure) {
    std::set<int> used;
    for (const PlacedNumber& answer : plan.answers) {
        const SeenPiece* best = nullptr;
        // One more than the three taps a full set of quarter turns can need, so the first fitting
        // piece is accepted.
        int bestTaps = 4;
        for (const SeenPiece& piece : view.pieces) {
            const int taps = tapsBetween(piece.pieceNo, answer.pieceNo);
            // A piece of another family gives -1, which would win as the smallest count if it were
            // not shut out here.
            if (taps >= 0 && taps < bestTaps && !used.contains(piece.tag)) {
                best = &piece;
                bestTaps = taps;
            }
        }
        if (best == nullptr) {
            failure = "answer " + std::to_string(answer.pieceNo) + " at " + cellText(answer.cell) +
                      " fits no piece left";
            return false;
        }
        used.insert(best->tag);
        out.push_back({best->tag, answer, bestTaps});
    }
    return true;
}

}  // namespace

int tapsBetween(int startNo, int answerNo) {
    return board::turnsBetween(startNo, answerNo);
}

std::string differences(const BoardView& view, const StagePlan& plan) {
    // Multisets, because two equal pieces may start on one cell and both must be there; the order
    // of the pieces does not matter.
    std::multiset<std::pair<int, std::pair<int, int>>> expected, seen;
    for (const PlacedNumber& start : plan.starts)
        expected.insert({start.pieceNo, {start.cell.row, start.cell.col}});
    std::ostringstream out;
    for (const SeenPiece& piece : view.pieces) {
        seen.insert({piece.pieceNo, {piece.ref.row, piece.ref.col}});
        // Reported separately, since the entries compared below hold only number and cell, not the
        // turn.
        if (piece.quarterTurns != 0)
            out << "piece " << piece.tag << " is turned; ";
    }
    if (seen != expected) {
        out << "pieces differ from the file (" << seen.size() << " shown, " << expected.size()
            << " in the file); ";
    }
    std::set<std::pair<int, int>> targetsSeen, targetsExpected;
    for (const board::Cell cell : view.targets)
        targetsSeen.insert({cell.row, cell.col});
    for (const board::Cell cell : plan.targets)
        targetsExpected.insert({cell.row, cell.col});
    if (targetsSeen != targetsExpected) {
        out << "targets differ from the file (" << targetsSeen.size() << " shown, "
            << targetsExpected.size() << " in the file); ";
    }
    return out.str();
}

// Asks only for the union of all shown cells, so pieces may stand elsewhere than on their answers.
// A plan without targets is covered at once.
bool covers(const BoardView& view, const StagePlan& plan) {
    std::set<std::pair<int, int>> covered;
    for (const SeenPiece& piece : view.pieces) {
        for (const board::Cell cell : piece.cells())
            covered.insert({cell.row, cell.col});
    }
    return std::all_of(plan.targets.begin(), plan.targets.end(), [&](board::Cell cell) {
        return covered.contains({cell.row, cell.col});
    });
}

// Each event gets a frame of its own, so a look taken after the call sees the board one frame past
// the release.
void StagePlayer::tap(lark::Vec2 at) {
    hands_.touch(Kind::TouchDown, at);
    hands_.frames(1);
    hands_.touch(Kind::TouchUp, at);
    hands_.frames(1);
    ++taps_;
}

// The finger moves to one third, two thirds and the whole of `by`, a frame each, so it is already
// at the end point when it lets go there.
void StagePlayer::drag(lark::Vec2 from, lark::Vec2 by) {
    static constexpr int kSteps = 3;
    hands_.touch(Kind::TouchDown, from);
    hands_.frames(1);
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        hands_.touch(Kind::TouchMove, from + by * t);
        hands_.frames(1);
    }
    hands_.touch(Kind::TouchUp, from + by);
    hands_.frames(1);
    ++drags_;
}

bool StagePlayer::play(const StagePlan& plan, std::string& failure) {
    std::vector<Assignment> plan_;
    // The pairing is made once; later rounds find the same pieces again by tag.
    if (!assign(look(hands_.scene()), plan, plan_, failure))
        return false;
    // Every action is a tap or a drag; more than this means the bot goes round in circles.
    const int limit = 8 * static_cast<int>(plan_.size()) + 4;
    // A round acts exactly once or returns. A piece needs at most three taps and a drag, so three
    // pieces need about 12 rounds and are allowed 8 * 3 + 4 = 28.
    for (int step = 0; step < limit; ++step) {
        const BoardView view = look(hands_.scene());
        // Asked before `covers`, so a dialog is reported even when the board beneath it is
        // covered.
        if (view.hasOverlay("ResultLayer")) {
            failure = "the stage cleared before its targets were covered";
            return false;
        }
        if (covers(view, plan)) {
            // Adds at most one per stage, however many pieces are still away from their answer
            // cells.
            earlyClears_ += std::any_of(plan_.begin(), plan_.end(), [&](const Assignment& a) {
                const SeenPiece* piece = view.piece(a.tag);
                return piece == nullptr || !(piece->ref == a.answer.cell);
            });
            return true;
        }
        // Lower pieces first: a piece drawn above never waits for one beneath it.
        std::vector<const Assignment*> order;
        order.reserve(plan_.size());
        for (const Assignment& a : plan_) {
            // All tags are checked before the sort, whose comparison dereferences the pieces it
            // looks up.
            if (view.piece(a.tag) == nullptr) {
                failure = "piece " + std::to_string(a.tag) + " left the board";
                return false;
            }
            order.push_back(&a);
        }
        std::sort(order.begin(), order.end(), [&](const Assignment* a, const Assignment* b) {
            return view.piece(a->tag)->drawRank < view.piece(b->tag)->drawRank;
        });
        bool acted = false;
        std::string blocked;
        for (const Assignment* a : order) {
            const SeenPiece& piece = *view.piece(a->tag);
            // Taps turn one way only, so an overshoot goes on round: wanted 1, shown 3 gives (1 -
            // 3 + 4) % 4 = 2 taps. Adding 4 keeps the remainder from going negative.
            const int tapsLeft = (a->turnsFromStart - piece.quarterTurns + 4) % 4;
            if (tapsLeft == 0 && piece.ref == a->answer.cell)
                continue;
            const auto at = grabPoint(view, piece);
            if (!at) {
                blocked += " " + std::to_string(piece.tag);
                // Counts waiting rounds, not pieces: one piece hidden for three rounds adds three.
                ++waits_;
                continue;
            }
            // There is a first cell here, because `grabPoint` finds a point only on one of the
            // piece's cells.
            const board::Cell first = piece.cells().front();
            offCentreGrabs_ += *at != lark::Vec2{static_cast<float>(board::cellX(first.col)) + 35,
                                                 static_cast<float>(board::cellY(first.row)) + 35};
            if (tapsLeft > 0) {
                tap(*at);
                const BoardView seen = look(hands_.scene());
                const SeenPiece* after = seen.piece(a->tag);
                // One tap must give exactly one clockwise turn, with 3 going back to 0.
                if (after == nullptr || after->quarterTurns != (piece.quarterTurns + 1) % 4) {
                    failure = "a tap on piece " + std::to_string(a->tag) + " did not turn it";
                    return false;
                }
            } else {
                // Measured from the picture's bottom-left corner to that of the answer cell, not
                // from the finger, so the drag is right wherever the piece was grabbed.
                const lark::Vec2 by{
                    static_cast<float>(board::cellX(a->answer.cell.col) - piece.rect.left),
                    static_cast<float>(board::cellY(a->answer.cell.row) - piece.rect.bottom)};
                drag(*at, by);
                const BoardView seen = look(hands_.scene());
                const SeenPiece* after = seen.piece(a->tag);
                if (after == nullptr || !(after->ref == a->answer.cell) ||
                    after->quarterTurns != piece.quarterTurns) {
                    failure = "piece " + std::to_string(a->tag) + " dragged to " +
                              cellText(a->answer.cell) + " landed at " +
                              (after ? cellText(after->ref) : "nowhere");
                    return false;
                }
            }
            acted = true;
            // One action a round: the move may have changed what covers what, so the next piece is
            // chosen from a new look.
            break;
        }
        if (!acted) {
            // With nothing blocked, each paired piece was skipped as finished, so the answers
            // themselves leave a target open.
            failure = blocked.empty() ? "every piece is on its answer cell, targets still open"
                                      : "no free point to take piece(s)" + blocked;
            return false;
        }
    }
    failure = "gave up after too many moves";
    return false;
}

}  // namespace bot
