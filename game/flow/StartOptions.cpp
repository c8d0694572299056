/*
 * Turns `--stage Z:S` into a zone and stage, and separately explains why a well-formed pick is not
 * in the game's content. readStartOptions checks only the form and range; stageOptionProblem adds
 * the content check through missingStage.
 */
#include "game/flow/StartOptions.h"

#include <charconv>

#include "engine/services/Log.h"
#include "game/content/Zones.h"
#include "game/rules/StageReader.h"

std::optional<StagePick> parseStageOption(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    StagePick pick;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto z = std::from_chars(begin, begin + colon, pick.zone);
    const auto s = std::from_chars(begin + colon + 1, end, pick.stage);
    // Both numbers must fill their side of the first colon: "2:15" passes, while "2:", "2:15x" and
    // "2:1:5" fail, as does a number too large for int.
    const bool whole =
        z.ec == std::errc() && z.ptr == begin + colon && s.ec == std::errc() && s.ptr == end;
    if (!whole || pick.zone < 1 || pick.zone > 3 || pick.stage < 1)
        return std::nullopt;
    return pick;
}

std::string missingStage(const StagePick& pick) {
    // With 20 stages a page, 3 complete pages end at stage 60: 60 passes and 61 is reported.
    const int last = readZonePageCount(pick.zone) * board::kStagesPerPage;
    if (pick.stage <= last)
        return "";
    const std::string zone = std::to_string(pick.zone);
    const std::string said =
        "--stage " + zone + ":" + std::to_string(pick.stage) + ": zone " + zone;
    if (last == 0) {
        const char* file = zoneStageFile(pick.zone);
        return said + " has no complete page of stages in " + (file != nullptr ? file : "its file");
    }
    return said + " ends at stage " + std::to_string(last);
}

std::string stageOptionProblem(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "--stage")
            continue;
        if (const auto pick = parseStageOption(arguments[i + 1])) {
            if (std::string problem = missingStage(*pick); !problem.empty())
                return problem;
        }
    }
    return "";
}

std::optional<StagePick> readStartOptions(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--stage" && i + 1 < arguments.size()) {
            if (const auto pick = parseStageOption(arguments[i + 1]))
                return pick;
        }
        // A refused value is logged again by itself on the next pass: "--stage 9:1" gives two
        // lines, the hint only on the first.
        lark::log("main", "ignored option " + arguments[i] +
                              (arguments[i] == "--stage" ? " (expected --stage ZONE:STAGE)" : ""));
    }
    return std::nullopt;
}
