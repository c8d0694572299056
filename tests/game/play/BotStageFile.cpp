/*
 * Reads zone file text into stage plans. The constructor cuts the text into rows and cells once;
 * `stage` then picks a block of 13 rows, checks its header and turns the board rows into starts,
 * targets and answers. A board column's answer lies ten cells to the right of its logic cell. The
 * first cell that cannot be understood ends the reading with an error.
 */
#include "tests/game/play/BotStageFile.h"

#include <charconv>

namespace bot {

namespace {

// The end is capped at the text's length, so the last part needs no separator after it. With
// `keepEmpty`, "a,,b" gives three parts, "a," two and "" one; without it, empty parts vanish.
std::vector<std::string> splitAt(const std::string& text, char separator, bool keepEmpty) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (keepEmpty || end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

/// A whole cell that is a plain decimal number.
std::optional<int> number(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` stops at the first character that does not fit, so "7abc" would pass as 7
    // without the check on `end`. A minus sign is accepted; callers check the range.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// Piece numbers named by a cell: "0" or "" none, "n" one, "a_b" two; false when not so.
bool pieceNumbers(const std::string& text, std::vector<int>& out) {
    // `stage` reuses one vector for all cells, so leftovers must go first.
    out.clear();
    if (text.find('_') == std::string::npos) {
        const auto value = text.empty() ? std::optional<int>{0} : number(text);
        if (!value || *value < 0 || *value > 99)
            return false;
        if (*value != 0)
            out.push_back(*value);
        return true;
    }
    // Empty parts are kept so that "12_" fails instead of passing as a lone 12.
    for (const std::string& part : splitAt(text, '_', true)) {
        const auto value = number(part);
        // Zero means "none" only when it stands alone; "0_5" is refused.
        if (!value || *value < 1 || *value > 99)
            return false;
        out.push_back(*value);
    }
    return out.size() == 2;
}

}  // namespace

ZoneFile::ZoneFile(const std::string& text) {
    std::string body = text;
    // Left in place, the mark would stick to the first header cell and make it unreadable.
    if (body.starts_with("\xEF\xBB\xBF"))
        body.erase(0, 3);
    for (std::string line : splitAt(body, '\n', false)) {
        if (line.ends_with('\r'))
            line.pop_back();
        rows_.push_back(splitAt(line, ',', true));
    }
}

std::optional<StagePlan> ZoneFile::stage(int n, std::string& error) const {
    const std::size_t first = static_cast<std::size_t>(n - 1) * 13;
    // Stage 2 starts at row 13 and needs 26 rows. The test for `n < 1` is needed because `first`
    // is unsigned: for 0 the sum wraps round to 0 and would pass.
    if (n < 1 || first + 13 > rows_.size()) {
        error = "no block for the stage";
        return std::nullopt;
    }
    // An unreadable header gives an empty optional, which also differs from `n`.
    if (number(rows_[first].at(0)) != n) {
        error = "header reads '" + rows_[first].at(0) + "'";
        return std::nullopt;
    }
    StagePlan plan;
    plan.stage = n;
    std::vector<int> numbers;
    for (int r = 0; r < board::kRows; ++r) {
        const auto& row = rows_[first + 1 + static_cast<std::size_t>(r)];
        if (row.size() < 30) {
            error =
                "board row " + std::to_string(r) + " has " + std::to_string(row.size()) + " cells";
            return std::nullopt;
        }
        for (int c = 0; c < board::kColumns; ++c) {
            const board::Cell cell{r, c};
            const std::string& logic = row[static_cast<std::size_t>(c)];
            const std::string& answer = row[static_cast<std::size_t>(c) + 10];
            const std::string where =
                " at row " + std::to_string(r) + " column " + std::to_string(c);
            // Compared as text and before `pieceNumbers`, which would refuse 100 as too large.
            if (logic == "100") {
                plan.targets.push_back(cell);
            } else if (pieceNumbers(logic, numbers)) {
                // A cell such as "1_1" adds two starts. They are stored before the answer cell is
                // read into the same vector.
                for (int pieceNo : numbers)
                    plan.starts.push_back({pieceNo, cell});
            } else {
                error.assign("logic cell '").append(logic).append("'").append(where);
                return std::nullopt;
            }
            if (!pieceNumbers(answer, numbers)) {
                error.assign("answer cell '").append(answer).append("'").append(where);
                return std::nullopt;
            }
            for (int pieceNo : numbers)
                plan.answers.push_back({pieceNo, cell});
        }
    }
    return plan;
}

}  // namespace bot
