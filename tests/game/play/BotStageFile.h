#pragma once

// The bot's own reading of a zone file: it parses the text itself, so a fault in the
// game's reader shows up as a board that differs from what the file says.

#include <optional>
#include <string>
#include <vector>

#include "game/rules/BoardRules.h"

namespace bot {

/// A piece number on a board cell (a start cell or an answer cell).
struct PlacedNumber {
    int pieceNo = 0;
    board::Cell cell;
};

/// What a player needs to know of one stage.
struct StagePlan {
    int stage = 0;
    std::vector<PlacedNumber> starts;   ///< movable pieces where they start, unturned
    std::vector<PlacedNumber> answers;  ///< where each piece belongs, in its solved look
    std::vector<board::Cell> targets;   ///< cells written exactly "100"
};

/// The rows of a zone file, split at commas.
class ZoneFile {
  public:
    /// Parses file text (an optional byte-order mark, LF or CR LF line ends).
    explicit ZoneFile(const std::string& text);
    /// Stages in the file (complete 13-row blocks).
    int stageCount() const { return static_cast<int>(rows_.size()) / 13; }
    /// Stage n (from 1), or an error text saying which cell is not understood.
    std::optional<StagePlan> stage(int n, std::string& error) const;

  private:
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace bot
