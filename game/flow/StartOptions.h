#pragma once

/// The game's own command-line options.

#include <optional>
#include <string>
#include <vector>

/// A zone and a stage within it.
struct StagePick {
    int zone = 0;
    int stage = 0;
};

/// "Z:S" with Z in 1..3 and S at least 1; nothing for any other text.
std::optional<StagePick> parseStageOption(const std::string& text);

/// Why the game's content has no stage `pick`, naming the zone's last stage (20 times the
/// complete pages of its stage file, counted as the zone screen counts them); "" when it has.
std::string missingStage(const StagePick& pick);

/// The first well-formed `--stage` value naming a stage the content lacks, with why; ""
/// when there is none. Malformed values are the parser's to refuse.
std::string stageOptionProblem(const std::vector<std::string>& arguments);

/// The stage `--stage Z:S` asks to open first; nothing without a valid one. Every other
/// argument, and a `--stage` without a valid value, is logged as ignored.
std::optional<StagePick> readStartOptions(const std::vector<std::string>& arguments);
