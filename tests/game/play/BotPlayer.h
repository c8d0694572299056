#pragma once

// Plays one stage the way a player's finger would: for each piece it taps as often as the
// answer's look needs and drags it onto its answer cell, touching only where the piece is
// the first thing under the finger. It looks at the board through the node tree alone.

#include <functional>
#include <string>

#include "engine/backends/Backend.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/BotStageFile.h"

namespace bot {

/// What the bot can do: touch the screen, let frames pass, and look at the running scene.
struct Hands {
    std::function<void(lark::InputEvent::Kind, lark::Vec2)> touch;
    std::function<void(int)> frames;
    std::function<lark::Node*()> scene;
};

/// Taps from a piece's start look to an answer's look (via the "turned once" column), or -1.
int tapsBetween(int startNo, int answerNo);

/// "" when the board shows exactly the stage's pieces at their start cells, unturned, and
/// its targets; otherwise what differs.
std::string differences(const BoardView& view, const StagePlan& plan);

/// True when the pieces on the board cover every target cell of the plan.
bool covers(const BoardView& view, const StagePlan& plan);

class StagePlayer {
  public:
    explicit StagePlayer(Hands hands) : hands_(std::move(hands)) {}

    /// Plays until every target is covered. False, with the reason, when the bot is stuck.
    bool play(const StagePlan& plan, std::string& failure);

    int taps() const { return taps_; }
    int drags() const { return drags_; }
    /// Times a piece had to wait because pieces drawn above it hid all its cells.
    int waits() const { return waits_; }
    /// Grabs away from the centre of the piece's first cell, which something covered.
    int offCentreGrabs() const { return offCentreGrabs_; }
    /// Stages whose targets were covered before every piece reached its answer cell.
    int earlyClears() const { return earlyClears_; }

  private:
    void tap(lark::Vec2 at);
    void drag(lark::Vec2 from, lark::Vec2 by);

    Hands hands_;
    int taps_ = 0;
    int drags_ = 0;
    int waits_ = 0;
    int offCentreGrabs_ = 0;
    int earlyClears_ = 0;
};

}  // namespace bot
